#include "link/FTMtSockSendThrd.h"

#include <algorithm>

#include "link/FTBaseSockIf.h"
#include "link/FTMtSockImpl.h"
#include "link/FTMtSockOneLinkThrd.h"
#include "link/SockFuncs.h"
#include "link/SockMsg.h"

CFTMtSockSendThrd::CFTMtSockSendThrd(CFTBaseSockIf* owner, CFTMtSockOneLinkThrd* link)
    : CFTMtSockThread(owner), m_pLink(link), m_lastActivity(GetTickTime()) {
  Name.Set("CFTMtSockSendThrd");
  // The pass waits on the send queue's own event; a wait on the message
  // queue first would hold a packet queued right after the link came up
  // for the whole wait, since queuing a packet does not wake that queue.
  SetIdleWait(0);
  SetTimer(TIMER_HEARTBEAT_CHECK, Engine()->Times().heartbeatCheckMs);
}

CFTMtSockSendThrd::~CFTMtSockSendThrd() {
  for (auto& [priority, items] : m_lists)
    for (stuSendItem* item : items) ReleaseItem(item);
  for (stuSendItem* item : m_batch) ReleaseItem(item);
}

void CFTMtSockSendThrd::ReleaseItem(stuSendItem* item) {
  Engine()->PendingSend.Add(-item->buf->Size());
  if (item->release) item->release(item->buf);
  delete item;
}

void CFTMtSockSendThrd::Stop() {
  CFTMsgQ::Stop();
  m_queueEvent.Set();
}

bool CFTMtSockSendThrd::IsQueueEmpty() const {
  if (!m_batch.empty()) return false;
  return std::all_of(m_lists.begin(), m_lists.end(), [](const auto& l) { return l.second.empty(); });
}

E_QueueResult CFTMtSockSendThrd::QueuePkg(CFTByteBuf* buf, PFN_ReleaseBuf release, int force, int priority) {
  const int size = buf->Size();
  CFTAutoLock lock(&m_queueLock);
  const bool wasEmpty = IsQueueEmpty();
  if (wasEmpty) m_nQueuedBytes = 0;
  if (force == 0 && !m_lists.empty() && int64_t(m_nQueuedBytes) + size > Cap.Get()) return E_QueueResult::OverCap;
  Engine()->PendingSend.Add(size);
  if (wasEmpty && WriteNow(buf)) {
    if (release) release(buf);
    return E_QueueResult::Queued;
  }
  // A packet begun on the line is finished before any other, whatever its priority.
  if (buf->Size() < size) priority = kBegunPriority;
  m_lists[priority].push_back(new stuSendItem{buf, release, GetTickTime()});
  m_nQueuedBytes += buf->Size();
  if (wasEmpty) m_queueEvent.Set();
  return E_QueueResult::Queued;
}

// Called with the queue lock held and nothing queued: the send thread is not
// writing and starts no batch until the lock is free, so the packet goes out
// from the caller's thread exactly as the send thread would write it next,
// without waking that thread. What the socket does not take now (or a write
// that fails, which the send thread then meets and reports) stays for the queue.
bool CFTMtSockSendThrd::WriteNow(CFTByteBuf* buf) {
  if (!m_pLink->Alive.Get() || CloseWhenDrained.Get() || !IsRunning()) return false;
  m_lastActivity.Set(GetTickTime());
  while (buf->Size() > 0) {
    const int chunk = std::min(buf->Size(), kChunkBytes);
    int tlsErr = 0;
    const int n = SocketSend(m_pLink->Sock(), m_pLink->Ssl(), m_pLink->TlsLock(), buf->Data(), chunk, &tlsErr);
    if (n <= 0) return false;
    Engine()->PendingSend.Add(-n);
    buf->Consume(n);
    if (n < chunk) return buf->Size() == 0;
  }
  return true;
}

// Called with the queue lock held. Lower priority numbers first; a batch
// holds about kBatchBytes, so the lock is held only while moving pointers.
void CFTMtSockSendThrd::FillBatch() {
  int64_t bytes = 0;
  bool first = true;
  for (auto& [priority, items] : m_lists) {
    if (items.empty()) continue;
    while (!items.empty()) {
      stuSendItem* item = items.front();
      // One oversized item is sent alone when it leads the walk.
      if (item->buf->Size() >= kBatchBytes && !first) return;
      m_batch.push_back(item);
      items.pop_front();
      bytes += item->buf->Size();
      first = false;
      if (bytes >= kBatchBytes) return;
    }
  }
}

void CFTMtSockSendThrd::OnIdle() {
  const stuSockTimes& times = Engine()->Times();
  if (!m_pLink->Alive.Get()) {
    SetIdleWait(times.sendWaitMs);
    Stop();
    return;
  }
  SetIdleWait(0);
  if (m_nWouldBlock) {
    m_lastActivity.Set(GetTickTime());
    if (!WaitWritable(m_pLink->Sock(), times.sendWaitMs)) return;
  }
  if (m_batch.empty()) {
    CFTAutoLock lock(&m_queueLock);
    if (IsQueueEmpty()) {
      m_nQueuedBytes = 0;
      m_nWouldBlock = 0;
      if (IsRunning()) m_queueEvent.WaitUnlocked(m_queueLock, times.sendWaitMs);
    }
    if (!IsQueueEmpty()) FillBatch();
  }
  if (!m_batch.empty()) SendBatch();
  if (CloseWhenDrained.Get()) {
    bool empty;
    {
      CFTAutoLock lock(&m_queueLock);
      empty = IsQueueEmpty();
    }
    if (empty) {
      CloseDrained();
      return;
    }
  }
  NotifyRoom();
}

void CFTMtSockSendThrd::SendBatch() {
  while (m_pLink->Alive.Get() && !m_batch.empty()) {
    stuSendItem* item = m_batch.front();
    m_lastActivity.Set(GetTickTime());
    const int chunk = std::min(item->buf->Size(), kChunkBytes);
    int tlsErr = 0;
    const int n = SocketSend(m_pLink->Sock(), m_pLink->Ssl(), m_pLink->TlsLock(), item->buf->Data(), chunk, &tlsErr);
    if (n < 0) {
      if (m_pLink->EndLink(LINKDOWN_WRITE))
        SOCK_TRACE(this, -1, "Link down with[%s]: Send error, SslErrCode[%d]\n", m_pLink->Link().peerIp.c_str(),
                   tlsErr);
      m_pLink->ShutdownLink();
      Stop();
      return;
    }
    if (n == 0) {
      m_nWouldBlock = 1;
      return;
    }
    Engine()->PendingSend.Add(-n);
    item->buf->Consume(n);
    m_nWouldBlock = n < chunk ? 1 : 0;
    {
      CFTAutoLock lock(&m_queueLock);
      m_nQueuedBytes -= n;
      if (item->buf->Size() == 0) m_batch.pop_front();
    }
    if (item->buf->Size() == 0) {
      if (item->release) item->release(item->buf);
      delete item;
    }
    if (m_nWouldBlock) return;
  }
}

void CFTMtSockSendThrd::CloseDrained() {
  if (m_pLink->EndLink(LINKDOWN_CLOSED))
    SOCK_TRACE(this, -1, "Link down with[%s]: I close it.\n", m_pLink->Link().peerIp.c_str());
  SetIdleWait(Engine()->Times().sendWaitMs);
  m_pLink->ShutdownLink();
  Stop();
}

void CFTMtSockSendThrd::NotifyRoom() {
  const int cap = Cap.Get();
  int queued;
  {
    CFTAutoLock lock(&m_queueLock);
    queued = m_nQueuedBytes;
  }
  if (queued >= int(int64_t(cap) * 4 / 5) || !m_pLink->Alive.Get()) return;
  const stuLinkInfo& link = m_pLink->Link();
  if (Engine()->DeliveryMode() == 1) {
    m_pOwner->PostMsg(SOCKMSG_NOTIFY, link.key, link.priority, 0, cap - queued, cap, 0, MakePayload(link));
  } else {
    const stuLinkInfo copy = link;
    m_pOwner->OnLinkNotify(&copy, cap - queued, cap);
  }
}

void CFTMtSockSendThrd::CheckHeartbeat() {
  if (!m_pLink->Alive.Get()) {
    Stop();
    return;
  }
  {
    CFTAutoLock lock(&m_queueLock);
    if (!IsQueueEmpty()) return;
  }
  if (CloseWhenDrained.Get()) {
    CloseDrained();
    return;
  }
  if (HeartbeatEnabled.Get() &&
      TickDiffMs(GetTickTime(), m_lastActivity.Get()) >= int64_t(m_pOwner->HeartbeatIdleS.Get()) * 1000) {
    PostMsg(SOCKMSG_HEARTBEAT_DUE, "", 1);
    m_lastActivity.Set(GetTickTime());
  }
}

void CFTMtSockSendThrd::SendHeartbeat() {
  const stuLinkInfo& link = m_pLink->Link();
  if (Engine()->DeliveryMode() == 1 && Engine()->HeartbeatViaInterface()) {
    m_pOwner->PostMsg(SOCKMSG_HEARTBEAT_DUE, link.key, link.priority, 0, 0, 0, 0, MakePayload(link));
    return;
  }
  PFN_ReleaseBuf release = nullptr;
  if (CFTByteBuf* hb = m_pOwner->MakeHeartbeat(&link, &release)) m_pOwner->SendPkg(link.key, hb, release, 1, 1, 3);
}

void CFTMtSockSendThrd::OnMsg(stuQueueMsg* msg) {
  if (msg->kind == SOCKMSG_HEARTBEAT_DUE) {
    SendHeartbeat();
    return;
  }
  if (msg->kind == QUEUEMSG_TIMER && msg->id == TIMER_HEARTBEAT_CHECK) {
    CheckHeartbeat();
    SetTimer(TIMER_HEARTBEAT_CHECK, Engine()->Times().heartbeatCheckMs);
    return;
  }
  OnUnhandledMsg(msg->kind, msg->id);
}
