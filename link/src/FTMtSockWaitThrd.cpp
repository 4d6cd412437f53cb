#include "link/FTMtSockWaitThrd.h"

#include "link/FTBaseSockIf.h"
#include "link/FTMtSockImpl.h"
#include "link/FTMtSockOneLinkThrd.h"
#include "link/SockMsg.h"

void ReapLinkThread(CFTMtSockOneLinkThrd* link) {
  link->Join();
  // Both threads of the link have ended: nothing uses the socket any more.
  link->CloseLinkSocket();
  delete link;
}

stuReapLink::~stuReapLink() {
  if (link) ReapLinkThread(link);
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
      OnReapLink(reap->link);
      reap->link = nullptr;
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

void CFTMtSockWaitThrd::OnReapLink(CFTMtSockOneLinkThrd* link) {
  auto [it, added] = m_links.emplace(link->Link().key, link);
  if (added) return;
  // Keys are unique; an older thread under the same key is finished first.
  ReapLinkThread(it->second);
  it->second = link;
}

void CFTMtSockWaitThrd::ReapEndedLinks(int graceMs) {
  const stuTickTime now = GetTickTime();
  for (auto it = m_links.begin(); it != m_links.end();) {
    CFTMtSockOneLinkThrd* link = it->second;
    if (!link->HasEnded() || TickDiffMs(now, link->EndTime()) <= graceMs) {
      ++it;
      continue;
    }
    it = m_links.erase(it);
    ReapLinkThread(link);
  }
}

void CFTMtSockWaitThrd::OnExitThread() {
  ReapEndedLinks(-1);
  CFTMsgQ::OnExitThread();
}
