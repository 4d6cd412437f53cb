/*
 * Holds link threads that are being taken down, then joins them and closes their sockets. Links
 * arrive by message and wait in m_links under their key; a timer reaps those that ended longer ago
 * than the grace time, and the destructor joins whatever is left.
 */
#include "link/FTMtSockWaitThrd.h"

#include "link/FTBaseSockIf.h"
#include "link/FTMtSockImpl.h"
#include "link/FTMtSockOneLinkThrd.h"
#include "link/SockMsg.h"

void ReapLinkThread(LinkThreadPtr link) {
  link->Join();
  // Both threads of the link have ended; a sender that still holds the link
  // finds it down and no longer touches the socket.
  link->CloseLinkSocket();
}

// Covers a reap message destroyed unhandled; OnReapLink moves the pointer out, which leaves
// nothing to do here.
stuReapLink::~stuReapLink() {
  if (link) ReapLinkThread(std::move(link));
}

CFTMtSockWaitThrd::CFTMtSockWaitThrd(CFTBaseSockIf* owner) : CFTMtSockThread(owner) {
  Name.Set("CFTMtSockWaitThrd");
}

CFTMtSockWaitThrd::~CFTMtSockWaitThrd() {
  for (auto& [key, link] : m_links) ReapLinkThread(link);
}

int CFTMtSockWaitThrd::OnEnterThread() {
  SetTimer(TIMER_REAP, Engine()->Times().reapTickMs);
  return CFTMsgQ::OnEnterThread();
}

void CFTMtSockWaitThrd::OnMsg(stuQueueMsg* msg) {
  if (msg->kind == SOCKMSG_REAP_LINK) {
    if (stuReapLink* reap = msg->pa.Get<stuReapLink>()) {
      OnReapLink(std::move(reap->link));
    }
    return;
  }
  if (msg->kind == QUEUEMSG_TIMER && msg->id == TIMER_REAP) {
    ReapEndedLinks(Engine()->Times().reapGraceMs);
    SetTimer(TIMER_REAP, Engine()->Times().reapTickMs);
    return;
  }
  OnUnhandledMsg(msg->kind, msg->id);
}

void CFTMtSockWaitThrd::OnReapLink(LinkThreadPtr link) {
  // The map gets a copy of the pointer, so link is still valid below when the key was taken.
  auto [it, added] = m_links.emplace(link->Link().key, link);
  if (added) return;
  // Keys are unique; an older thread under the same key is finished first.
  ReapLinkThread(std::move(it->second));
  it->second = std::move(link);
}

void CFTMtSockWaitThrd::ReapEndedLinks(int graceMs) {
  const stuTickTime now = GetTickTime();
  for (auto it = m_links.begin(); it != m_links.end();) {
    CFTMtSockOneLinkThrd& link = *it->second;
    if (!link.HasEnded() || TickDiffMs(now, link.EndTime()) <= graceMs) {
      ++it;
      continue;
    }
    LinkThreadPtr ended = std::move(it->second);
    it = m_links.erase(it);
    ReapLinkThread(std::move(ended));
  }
}

void CFTMtSockWaitThrd::OnExitThread() {
  // With a grace of -1 even a link that ended in this very tick passes, since 0 <= -1 is false;
  // links still running stay for the destructor.
  ReapEndedLinks(-1);
  CFTMsgQ::OnExitThread();
}
