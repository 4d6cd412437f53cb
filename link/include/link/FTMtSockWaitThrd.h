#pragma once
// The engine's wait thread: takes link threads that have ended, and after a
// grace time joins them, closes their sockets and deletes them.

#include <map>
#include <memory>
#include <string>

#include "link/FTMtSockThread.h"

class CFTMtSockOneLinkThrd;

// An ended link thread on its way to the wait thread; should the message be
// dropped (the wait thread was stopping), it still joins, closes and deletes
// the link instead of leaking a thread and a descriptor.
struct stuReapLink {
  CFTMtSockOneLinkThrd* link;
  explicit stuReapLink(CFTMtSockOneLinkThrd* l) : link(l) {}
  ~stuReapLink();
  stuReapLink(const stuReapLink&) = delete;
  stuReapLink& operator=(const stuReapLink&) = delete;
};

// Joins the ended link thread, closes its socket and deletes it.
void ReapLinkThread(CFTMtSockOneLinkThrd* link);

class CFTMtSockWaitThrd : public CFTMtSockThread {
 public:
  explicit CFTMtSockWaitThrd(CFTBaseSockIf* owner);
  ~CFTMtSockWaitThrd() override;

 protected:
  int OnEnterThread() override;
  void OnExitThread() override;
  void OnMsg(stuQueueMsg* msg) override;

 private:
  void OnReapLink(CFTMtSockOneLinkThrd* link);
  // Joins, closes and deletes every ended link more than graceMs past its end.
  void ReapEndedLinks(int graceMs);

  std::map<std::string, CFTMtSockOneLinkThrd*> m_links;
};
