/*
 * Runs the engine thread behind CFTBaseSockIf, which owns the wait, connect and listen threads,
 * the map of links by key and the connects still waiting out their delay. A finished set-up
 * arrives as SOCKMSG_ADD_LINK and becomes a link thread in the map; one timer passes ended links
 * to the wait thread and another starts connects that are due. Callers on other threads look links
 * up under the map's read lock, while the engine's handlers add and remove them under its write
 * lock. The schedule has a lock of its own.
 */
#include "link/FTMtSockImpl.h"

#include "link/FTBaseSockIf.h"
#include "link/FTMtSockConn.h"
#include "link/FTMtSockListen.h"
#include "link/FTMtSockOneLinkThrd.h"
#include "link/FTMtSockSendThrd.h"
#include "link/FTMtSockWaitThrd.h"
#include "link/SockFuncs.h"
#include "link/SockMsg.h"

CFTMtSockImpl::CFTMtSockImpl(CFTBaseSockIf* owner, int deliveryMode, int heartbeatFlag,
                             const stuSockTimes& times)
    : CFTMtSockThread(owner), m_times(times), m_nDeliveryMode(deliveryMode), m_nHeartbeatViaIf(heartbeatFlag) {
  m_pWait = new CFTMtSockWaitThrd(owner);
  m_pConn = new CFTMtSockConn(owner);
  m_pListen = new CFTMtSockListen(owner);
  Name.Set("CFTMtSockImpl");
  SetTimer(TIMER_LINK_HANDOVER, m_times.handOverMs);
  SetTimer(TIMER_CONNECT_SCHEDULE, m_times.scheduleMs);
}

CFTMtSockImpl::~CFTMtSockImpl() {
  delete m_pListen;
  delete m_pConn;
  delete m_pWait;
  // The link threads were joined when this thread ended.
  for (auto& [key, link] : m_links) link->CloseLinkSocket();
}

int CFTMtSockImpl::OnEnterThread() {
  CFTMsgQ::OnEnterThread();
  m_pWait->Start(0);
  m_pConn->Start(0);
  m_pListen->Start(0);
  return 0;
}

void CFTMtSockImpl::OnExitThread() {
  // Quit messages, not stops: an engine stopped right after its start may
  // reach here before these threads have entered their loops.
  m_pListen->PostMsg(QUEUEMSG_QUIT, "", 1);
  // The listen and connect threads end first, so no new connections are being set up while the
  // links are brought down.
  m_pListen->Join();
  m_pConn->PostMsg(QUEUEMSG_QUIT, "", 1);
  m_pConn->Join();
  // A quit message rather than a stop: the ended links already handed to the
  // wait thread are queued before it, so it reaps them all before it ends.
  m_pWait->PostMsg(QUEUEMSG_QUIT, "", 1);
  m_pWait->Join();
  // Stopped and joined outside the map lock: a link's send thread may be
  // waiting for that lock in SendPkg while its receive thread joins it.
  std::vector<LinkThreadPtr> links;
  {
    CFTAutoLock lock(&m_mapLock, CFTRwLock::kRead);
    for (auto& [key, link] : m_links) links.push_back(link);
  }
  // Every link is told to stop before the first is joined, so they wind down side by side and not
  // one after another.
  for (const LinkThreadPtr& link : links) link->StopForEngineExit();
  for (const LinkThreadPtr& link : links) link->Join();
  // Hand-overs still in the queue are dropped here without becoming links.
  CFTMsgQ::OnExitThread();
}

void CFTMtSockImpl::OnMsg(stuQueueMsg* msg) {
  switch (msg->kind) {
    case SOCKMSG_ADD_LINK:
      if (stuLinkHandOver* handOver = msg->pa.Get<stuLinkHandOver>()) OnAddLink(*handOver);
      return;
    case SOCKMSG_CLOSE_LINK:
      if (const std::string* key = msg->pa.Get<std::string>()) OnCloseLink(*key, msg->b);
      return;
    case QUEUEMSG_TIMER:
      if (msg->id == TIMER_LINK_HANDOVER) {
        HandOverEndedLinks();
        // Timers fire once, so this one is set again after the work; the next interval counts from
        // the end of the sweep.
        SetTimer(TIMER_LINK_HANDOVER, m_times.handOverMs);
        return;
      }
      if (msg->id == TIMER_CONNECT_SCHEDULE) {
        StartScheduledConnects();
        SetTimer(TIMER_CONNECT_SCHEDULE, m_times.scheduleMs);
        return;
      }
      break;
  }
  OnUnhandledMsg(msg->kind, msg->id);
}

void CFTMtSockImpl::OnAddLink(stuLinkHandOver& handOver) {
  stuLinkSetup& setup = handOver.setup;
  auto link = std::make_shared<CFTMtSockOneLinkThrd>(m_pOwner, setup);
  // The link thread owns the connection from here on.
  setup.link.sock = -1;
  setup.ssl = nullptr;
  LinkThreadPtr replaced;
  {
    CFTAutoLock lock(&m_mapLock, CFTRwLock::kWrite);
    // Entered before the thread starts, so that the key can already be found when the link begins
    // to run.
    auto [it, added] = m_links.emplace(link->Link().key, link);
    if (!added) {
      replaced = std::move(it->second);
      it->second = link;
    }
  }
  // Keys are unique, so this does not happen; were it to, the older link is
  // ended and reaped rather than lost.
  if (replaced) {
    replaced->EndLink(LINKDOWN_CLOSED);
    replaced->Stop();
    m_pWait->PostMsg(SOCKMSG_REAP_LINK, "", 1, 0, 0, 0, 0,
                     CQueuePayload::Own(std::make_unique<stuReapLink>(std::move(replaced))));
  }
  if (link->Start(0) == 0) return;
  SOCK_TRACE(m_pOwner, -1, "Create thread error: current threads[%d]. One Connection[%s] has closed now\n",
             ThreadCount(), LinkDisplayName(link->Link()).c_str());
  // Only an outgoing link is reported as failed: its opener holds a key from BeginConnect and is
  // waiting for the outcome.
  if (link->Link().direction == 1)
    m_pOwner->PostMsg(SOCKMSG_CONNECT_FAILED, "", 1, 0, 0, 0, 0, MakePayload(link->Link()));
  {
    CFTAutoLock lock(&m_mapLock, CFTRwLock::kWrite);
    auto it = m_links.find(link->Link().key);
    // The entry is removed only if it still holds this very link, not another one under the same
    // key.
    if (it != m_links.end() && it->second == link) m_links.erase(it);
  }
  link->CloseLinkSocket();
}

// Looks first among the scheduled connects and then among the links. A connect cancelled before it
// began is reported as failed, so its opener still hears an outcome; the report is posted after
// the schedule lock is released.
void CFTMtSockImpl::OnCloseLink(const std::string& key, int graceful) {
  std::unique_ptr<stuLinkInfo> scheduled;
  {
    CFTAutoLock lock(&m_scheduleLock);
    auto it = m_scheduled.find(key);
    if (it != m_scheduled.end()) {
      scheduled = std::move(it->second.link);
      m_scheduled.erase(it);
    }
  }
  if (scheduled) {
    m_pOwner->PostMsg(SOCKMSG_CONNECT_FAILED, "", 1, 0, 0, 0, 0, CQueuePayload::Own(std::move(scheduled)));
    return;
  }
  CFTAutoLock lock(&m_mapLock, CFTRwLock::kRead);
  auto it = m_links.find(key);
  // An unknown key or a link that is already down needs nothing more.
  if (it == m_links.end() || !it->second->Alive.Get()) return;
  CFTMtSockOneLinkThrd* link = it->second.get();
  if (graceful) {
    // A graceful close only sets a flag for the send thread; the link is neither shut down nor
    // stopped here.
    link->SendThread()->CloseWhenDrained.Set(1);
    return;
  }
  if (link->EndLink(LINKDOWN_CLOSED)) {
    SOCK_TRACE(m_pOwner, -1, "Link down with[%s]: I close it.\n", link->Link().peerIp.c_str());
    // Wakes the receive thread from its wait at once.
    link->ShutdownLink();
    link->Stop();
  }
}

void CFTMtSockImpl::HandOverEndedLinks() {
  CFTAutoLock lock(&m_mapLock, CFTRwLock::kWrite);
  for (auto it = m_links.begin(); it != m_links.end();) {
    if (!it->second->HasEnded()) {
      ++it;
      continue;
    }
    // The message takes over the map's reference, so the link object lives on until the wait
    // thread has dealt with it. Anyone holding a pointer from LinkOf keeps it alive as well.
    m_pWait->PostMsg(SOCKMSG_REAP_LINK, "", 1, 0, 0, 0, 0,
                     CQueuePayload::Own(std::make_unique<stuReapLink>(std::move(it->second))));
    it = m_links.erase(it);
  }
}

void CFTMtSockImpl::ScheduleConnect(std::unique_ptr<stuLinkInfo> link, int delaySeconds) {
  // Copied because the link that holds the key is moved away in the statement that uses it.
  const std::string key = link->key;
  CFTAutoLock lock(&m_scheduleLock);
  m_scheduled[key] = stuScheduled{std::move(link), GetTickTime(), delaySeconds};
}

void CFTMtSockImpl::StartScheduledConnects() {
  // Each round takes at most one due connect out under the lock and posts it after the lock is
  // released. Leaving the inner loop right after the erase also means the invalid iterator is not
  // used again.
  for (;;) {
    std::unique_ptr<stuLinkInfo> due;
    {
      CFTAutoLock lock(&m_scheduleLock);
      const stuTickTime now = GetTickTime();
      for (auto it = m_scheduled.begin(); it != m_scheduled.end(); ++it) {
        // A delay of 3 is due once 3000 ms have passed, but is noticed only at the next schedule
        // timer, so the connect may start somewhat later.
        if (TickDiffMs(now, it->second.start) >= it->second.delaySeconds * 1000) {
          due = std::move(it->second.link);
          m_scheduled.erase(it);
          break;
        }
      }
    }
    if (!due) return;
    m_pConn->PostMsg(SOCKMSG_CONNECT, "", 1, 0, 0, 0, 0, CQueuePayload::Own(std::move(due)));
  }
}

// Runs on the sender's thread. The read lock is held until the send thread has answered, so the
// link cannot be taken out of the map in the meantime.
E_QueueResult CFTMtSockImpl::QueuePkg(const std::string& key, CFTByteBuf* buf, PFN_ReleaseBuf release, int force,
                                      int priority) {
  CFTAutoLock lock(&m_mapLock, CFTRwLock::kRead);
  auto it = m_links.find(key);
  if (it == m_links.end()) return E_QueueResult::NoLink;
  return it->second->SendThread()->QueuePkg(buf, release, force, priority);
}

int CFTMtSockImpl::IsLinkUp(const std::string& key) {
  CFTAutoLock lock(&m_mapLock, CFTRwLock::kRead);
  auto it = m_links.find(key);
  // A link that has gone down can stay in the map until the next sweep, so being found is not
  // enough to count as up.
  return it != m_links.end() && it->second->Alive.Get() ? 1 : 0;
}

// The shared pointer keeps the link object valid after the lock is released, even if the engine
// drops it from the map; an unknown key gives null.
LinkThreadPtr CFTMtSockImpl::LinkOf(const std::string& key) {
  CFTAutoLock lock(&m_mapLock, CFTRwLock::kRead);
  auto it = m_links.find(key);
  return it != m_links.end() ? it->second : nullptr;
}

// Copies the certificate fields out under the lock; for an unknown key the output is left as it
// was.
bool CFTMtSockImpl::PeerCertOf(const std::string& key, std::map<std::string, std::string>* out) {
  CFTAutoLock lock(&m_mapLock, CFTRwLock::kRead);
  auto it = m_links.find(key);
  if (it == m_links.end()) return false;
  *out = it->second->PeerCert();
  return true;
}

// Includes links that have ended but have not yet been passed to the wait thread.
int CFTMtSockImpl::LinkCount() {
  CFTAutoLock lock(&m_mapLock, CFTRwLock::kRead);
  return int(m_links.size());
}
