// One client link: a thread that keeps one outgoing connection to one of a
// list of server addresses, tries them in turn, reconnects after a loss,
// leaves a server that stops answering, cuts packets by the 5-byte head and
// reports connection events and packets to its sink.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "link/FTBaseSockIf.h"
#include "link/LinkEvent.h"

class CFTMtSockOneLinkThrd;

struct stuNetAddr {
  std::string ip;  // dotted IPv4 text
  int port = 0;
};

class CClientCommThread : public CFTBaseSockIf {
 public:
  enum {
    TIMER_RECONNECT = 2003,    // one-shot, after a loss or a failed connect
    TIMER_LINK_SWITCH = 2004,  // periodic, from the first connect on
  };
  static constexpr int kConnectTimeoutS = 1;
  // Bytes read and not yet handed to the sink, in units of 1,000,000, at
  // which the link stops reading: a flooding server is held back by TCP.
  static constexpr int kRecvThrottleMb = 4;

  // The intervals (reconnect, link switch, pauses) come from times.
  explicit CClientCommThread(const stuSockTimes& times = stuSockTimes());
  ~CClientCommThread() override;

  // Set before the thread starts.
  void SetSink(CDateTrans* sink) { m_pSink = sink; }
  void SetLinkId(unsigned id) { m_nLinkId = id; }
  unsigned LinkId() const { return m_nLinkId; }
  void ClearAddresses();
  // Appends an address; refuses a port outside 1..65535 or an ip that is no
  // dotted IPv4 address. Only before the thread starts.
  bool AddAddress(const char* ip, int port);
  int AddressCount();

  // Queues a copy of len bytes on the current connection; false when nothing
  // was queued. Callable from any thread.
  bool SendData(const char* data, unsigned len);
  int IsOnLine();
  // Closes the current connection; it is reported down and the reconnect
  // timer runs as after any loss. Callable from any thread.
  void DropConnection();
  // Seconds of the tick clock at the last send still waiting for an answer; 0 when none.
  int32_t LastSendTime() const { return m_lastSend.load(); }
  const stuSockTimes& Times() const { return m_times; }
  // The peer certificate texts of the current connection; empty when none.
  std::map<std::string, std::string> PeerCertInfo();

  // Connects to the address at the round-robin index.
  virtual void Connect();

  int VGetOnePkgLen(const char* data, int len, const stuLinkInfo* link) override;
  CFTByteBuf* MakeHeartbeat(const stuLinkInfo* link, PFN_ReleaseBuf* release) override;

 protected:
  int OnEnterThread() override;
  void OnExitThread() override;
  void OnMsg(stuQueueMsg* msg) override;
  void OnLinkDown(const stuLinkInfo* link, int reason) override;
  void OnRecvPkg(const stuLinkInfo* link, CFTByteBuf* pkg, int* keep) override;
  bool TakeRecvPkg(const stuLinkInfo* link, const char* data, int len) override;
  void OnConnectFail(const stuLinkInfo* link) override;
  void OnConnected(const stuLinkInfo* link) override;

  // Connect with this TLS context (null: plain TCP).
  void ConnectWith(SSL_CTX* sslCtx);
  // One line to the debugger output in the text of this link's kind; the
  // management link writes only the lines that have a management text.
  void LinkTrace(const char* trade, const char* quote, const char* manage, ...);

  CFTLocked<std::string> m_key;  // the current connection; empty when none was started

 private:
  void RaiseEvent(int kind, const char* data = nullptr, int length = 0);
  // The same with m_sinkLock held.
  void RaiseLocked(int kind, const char* data = nullptr, int length = 0);
  void OnReconnectTimer();
  void OnLinkSwitchTimer();

  CFTRwLock m_addrLock;
  std::vector<stuNetAddr> m_addrs;
  int m_index = 0;
  const stuSockTimes m_times;
  std::atomic<int32_t> m_lastSend{0};
  unsigned m_nLinkId = 0;
  CDateTrans* m_pSink = nullptr;

  // The sink is called under this lock, from this thread or from the receive
  // thread of the current connection, so its calls never overlap and each
  // one sees the order the events happened in.
  CFTLock m_sinkLock;
  bool m_bSinkOpen = true;  // cleared when the thread ends: no event after that
  // The connection whose EConnect the sink has had; its packets go to the
  // sink from its receive thread while none of them waits in this thread's
  // queue. Empty when no connection is up.
  std::string m_upKey;
  int m_nPostedPkgs = 0;  // packets of the current connection posted to this thread, not yet raised

  // The current connection's link from its EConnect to its loss: a send
  // writes to it as it is, without looking it up by key. Only this thread
  // sets it, as it does m_key.
  CFTLocked<std::shared_ptr<CFTMtSockOneLinkThrd>> m_upLink;
};
