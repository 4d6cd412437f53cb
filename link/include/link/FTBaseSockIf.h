#pragma once
// The user-facing side of the socket engine: a message-queue thread that owns
// one engine, starts outgoing connections on it, queues packets, closes
// connections and turns the engine's reports into calls of its virtual event
// operations. A concrete link derives from it and defines the packet-length
// rule and the events it cares about.

#include <string>

#include "link/FTMsgQ.h"
#include "link/LinkInfo.h"
#include "link/SockTimes.h"
#include "link/mytoolkit.h"

class CFTMtSockImpl;
class CFTMtSockOneLinkThrd;

class CFTBaseSockIf : public CFTMsgQ {
 public:
  static constexpr int kDefaultConnectTimeoutS = 10;
  static constexpr int kDefaultMaxPkgLen = 0x500000;
  static constexpr int kDefaultHeartbeatIdleS = 15;

  // deliveryMode 1: the engine posts its reports to this thread's queue;
  // 0: its threads call the event operations themselves. heartbeatFlag (with
  // mode 1): a due heartbeat is handed to this thread instead of being built
  // on the link's send thread.
  CFTBaseSockIf(int deliveryMode, int heartbeatFlag, const stuSockTimes& times = stuSockTimes());
  ~CFTBaseSockIf() override;

  // Starts an outgoing connection and returns its key at once (empty while
  // this thread is not running); the outcome arrives as OnConnected or
  // OnConnectFail. A delay of 1 s or more schedules the connect.
  std::string BeginConnect(std::string& key, SSL_CTX* sslCtx, const char* ip, int port, int b, int c,
                           const char* localIp, int localPort, int delaySeconds);
  // Queues one packet. 0 queued (the send side releases it after sending);
  // -1 no buffer, empty buffer, or no live link of that key; -10 this thread
  // is not running; 1 over the send limit (only when force is 0). Every
  // refused buffer is released exactly once when owns is set.
  int SendPkg(const std::string& key, CFTByteBuf* buf, PFN_ReleaseBuf release, int force, int owns,
              int priority);
  // Queues a copy of len bytes on a link of this interface that the caller
  // holds (CFTMtSockImpl::LinkOf) rather than names by key: the bytes are
  // written from the caller's memory when nothing is queued and copied only
  // when they must wait. Results as SendPkg; now stamps the link's activity.
  int SendBytes(CFTMtSockOneLinkThrd& link, const char* data, int len, int force, int priority,
                const stuTickTime& now);
  // Closes the connection at once (graceful 0) or once its queue has drained;
  // either way it is reported down with reason 6.
  void CloseLink(const std::string& key, int graceful);
  int IsLinkUp(const std::string& key);

  virtual std::string NewLinkKey();
  // Length of the first whole packet in data (head included), 0 when more
  // bytes are needed, negative when they cannot be a packet. Runs on the
  // link's receive thread.
  virtual int VGetOnePkgLen(const char* data, int len, const stuLinkInfo* link) = 0;
  // A new heartbeat packet, or null for none. Runs on the link's send thread.
  virtual CFTByteBuf* MakeHeartbeat(const stuLinkInfo* link, PFN_ReleaseBuf* release);
  virtual void OnLinkDown(const stuLinkInfo* link, int reason);
  // The handler sets *keep to take the packet; otherwise it is freed after the call.
  virtual void OnRecvPkg(const stuLinkInfo* link, CFTByteBuf* pkg, int* keep);
  // Offered every whole packet on the link's receive thread before it is
  // posted to this thread (delivery mode 1): true when the interface took
  // it there, and it is not posted. The bytes are valid for the call only.
  virtual bool TakeRecvPkg(const stuLinkInfo* link, const char* data, int len);
  virtual void OnConnectFail(const stuLinkInfo* link);
  virtual void OnConnected(const stuLinkInfo* link);
  virtual void OnAccepted(const stuLinkInfo* link, const stuLinkInfo* listener);
  virtual void OnSslFail(const stuLinkSetup* setup, const stuLinkInfo* listener);
  virtual void OnLinkNotify(const stuLinkInfo* link, int freeBytes, int cap);
  // Summarises the peer's certificate after a finished handshake. Runs on
  // the engine's connect thread.
  virtual void GetPeerCertInfo(stuLinkSetup* setup, SSL* ssl, std::map<std::string, std::string>* out);

  CFTMtSockImpl* Engine() const { return m_pEngine; }

  CFTLocked<int> ConnectTimeoutS{kDefaultConnectTimeoutS};
  CFTLocked<int> MaxPkgLen{kDefaultMaxPkgLen};
  CFTLocked<int> HeartbeatIdleS{kDefaultHeartbeatIdleS};

 protected:
  int OnEnterThread() override;
  void OnExitThread() override;
  void OnMsg(stuQueueMsg* msg) override;

 private:
  void OnPacketMsg(stuQueueMsg* msg);
  // Unforced sends wait while all links together hold more than the engine's send limit.
  bool OverSendLimit(int force) const;

  CFTMtSockImpl* m_pEngine;
  CFTLocked<uint32_t> m_linkKeyCounter{0};
};
