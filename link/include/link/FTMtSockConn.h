#pragma once
// The engine's connect thread: turns connect requests into connected sockets
// without blocking, enforces the interface's connect time-out and hands each
// finished connection to the engine thread. Second stop of a close request.

#include <list>
#include <memory>
#include <string>

#include "link/FTMtSockThread.h"
#include "link/LinkInfo.h"
#include "link/LinkResults.h"


class CFTMtSockConn : public CFTMtSockThread {
 public:
  explicit CFTMtSockConn(CFTBaseSockIf* owner);
  // Closes the socket of every set-up still pending.
  ~CFTMtSockConn() override;

 protected:
  int OnEnterThread() override;
  void OnExitThread() override;
  void OnMsg(stuQueueMsg* msg) override;
  void OnIdle() override;

 private:
  void BeginConnect(const stuLinkInfo& link);
  void OnTlsAccept(std::unique_ptr<stuLinkHandOver> handOver);
  void OnCloseLink(std::unique_ptr<std::string> key, int graceful);
  // The connect of this set-up completed; hand it on or report it failed.
  void OnConnectDone(stuLinkSetup* setup);
  void StepSetups();
  void StepSetup(stuLinkSetup* setup);
  void RemoveDoneSetups();
  void FailSetup(stuLinkSetup* setup);
  // Marks the set-up done and posts the connection to the engine thread.
  void HandOver(stuLinkSetup* setup);
  void PostTlsFailed(const stuLinkSetup* setup);
  void TraceTlsFailure(const char* format, const stuLinkSetup* setup, unsigned port);
  // A new TLS session on the socket and its first step; a finished client
  // handshake is handed over.
  E_TlsStep TrySSLConnect(stuLinkSetup* setup);
  E_TlsStep TrySSLAccept(stuLinkSetup* setup);
  E_TlsStep ClientStep(stuLinkSetup* setup, bool first);
  E_TlsStep ServerStep(stuLinkSetup* setup);

  std::list<stuLinkSetup*> m_setups;
};
