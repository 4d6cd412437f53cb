#pragma once
// The engine's accept thread: serves the listening sockets handed to it and
// turns each accepted connection into a new connection record. First stop of
// a close request.

#include <list>
#include <memory>
#include <string>

#include "link/FTMtSockThread.h"
#include "link/LinkInfo.h"


class CFTMtSockListen : public CFTMtSockThread {
 public:
  explicit CFTMtSockListen(CFTBaseSockIf* owner);
  ~CFTMtSockListen() override;

 protected:
  int OnEnterThread() override;
  void OnExitThread() override;
  void OnMsg(stuQueueMsg* msg) override;
  void OnIdle() override;

 private:
  void AcceptOn(stuLinkSetup* listener);
  void OnCloseLink(std::unique_ptr<std::string> key, int graceful);

  std::list<stuLinkSetup*> m_listeners;
};
