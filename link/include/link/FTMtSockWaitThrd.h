#pragma once
// The engine's wait thread: takes link threads that have ended, and after a
// grace time joins them, closes their sockets and lets them go (a sender
// still holding a link frees it when it lets go).

#include <map>
#include <memory>
#include <string>

#include "link/FTMtSockOneLinkThrd.h"
#include "link/FTMtSockThread.h"

// An ended link thread on its way to the wait thread; should the message be
// dropped (the wait thread was stopping), it still joins and closes the link
// instead of leaking a thread and a descriptor.
struct stuReapLink {
  LinkThreadPtr link;
  explicit stuReapLink(LinkThreadPtr l) : link(std::move(l)) {}
  ~stuReapLink();
  stuReapLink(const stuReapLink&) = delete;
  stuReapLink& operator=(const stuReapLink&) = delete;
};

// Joins the ended link thread, closes its socket and lets it go.
void ReapLinkThread(LinkThreadPtr link);

class CFTMtSockWaitThrd : public CFTMtSockThread {
 public:
  explicit CFTMtSockWaitThrd(CFTBaseSockIf* owner);
  ~CFTMtSockWaitThrd() override;

 protected:
  int OnEnterThread() override;
  void OnExitThread() override;
  void OnMsg(stuQueueMsg* msg) override;

 private:
  void OnReapLink(LinkThreadPtr link);
  // Joins, closes and lets go every ended link more than graceMs past its end.
  void ReapEndedLinks(int graceMs);

  std::map<std::string, LinkThreadPtr> m_links;
};
