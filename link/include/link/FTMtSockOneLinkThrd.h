#pragma once
// The thread that owns one live connection: it starts the link's send
// thread, announces the link, reads the socket, cuts the stream into packets
// and hands them up in order, and when the link ends reports why and stamps
// its end time so that the engine hands it to the wait thread.

#include <map>
#include <memory>
#include <string>

#include "link/FTMtSockThread.h"
#include "link/LinkInfo.h"
#include "link/PacketCutter.h"

class CFTMtSockSendThrd;

class CFTMtSockOneLinkThrd : public CFTMtSockThread {
 public:
  // Takes the set-up's socket and TLS session.
  CFTMtSockOneLinkThrd(CFTBaseSockIf* owner, const stuLinkSetup& setup);
  // Neither stops nor closes: whoever lets the thread go last finds it joined
  // and the link closed (CloseLinkSocket) by the engine.
  ~CFTMtSockOneLinkThrd() override;

  const stuLinkInfo& Link() const { return m_link; }
  // Fixed when the link is made, so it may be read from any thread.
  const std::map<std::string, std::string>& PeerCert() const { return m_peerCert; }
  CFTMtSockSendThrd* SendThread() const { return m_pSend; }
  int Sock() const { return m_link.sock; }
  SSL* Ssl() const { return m_pSsl; }
  CFTLock* TlsLock() { return &m_tlsLock; }

  CFTLocked<int> Alive{1};
  CFTLocked<int> Reason{0};

  // Marks the link down with a reason unless it is down already; true when
  // this call ended it.
  bool EndLink(int reason);
  // Zero until the thread has ended.
  stuTickTime EndTime();
  bool HasEnded();

  // Says goodbye on the connection without giving up the descriptor, so the
  // other thread of the link can still fail on it safely.
  void ShutdownLink();
  // Frees the TLS session and closes the socket, once; only after both
  // threads of the link have ended. A sender writing from its own thread
  // holds the send queue's lock, so the close waits for its write.
  void CloseLinkSocket();
  // Ends the link because its engine is stopping, waking the receive thread
  // from its wait at once rather than when the wait runs out.
  void StopForEngineExit();

 protected:
  int OnEnterThread() override;
  void OnExitThread() override;
  void OnMsg(stuQueueMsg* msg) override;
  void OnIdle() override;

 private:
  // Cuts and hands on the whole packets received; false when the stream broke.
  bool ReceivePackets();
  void DeliverPacket(const char* data, int len);
  void OnWatchdog();
  void StopBoth();
  void SetEndTime();

  stuLinkInfo m_link;
  stuLinkInfo m_listener;
  const std::map<std::string, std::string> m_peerCert;
  CFTLock m_tlsLock;
  SSL* m_pSsl;
  int m_nReadable = 1;
  int m_nSendStarted = 0;
  CFTPacketCutter m_cutter;
  CFTPacketCutter::PkgLenFn m_pkgLen;
  CFTMtSockSendThrd* m_pSend;

  CFTLock m_endLock;
  stuTickTime m_endTime{};
};

// The engine, its wait thread and a sender that holds the link to write to it
// share the link thread; the engine joins it and closes it, whoever lets it go
// last frees it.
using LinkThreadPtr = std::shared_ptr<CFTMtSockOneLinkThrd>;
