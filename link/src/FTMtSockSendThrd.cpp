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
  for (CFTByteBuf* buf : m_spares) FreeByteBuf(buf);
}

void CFTMtSockSendThrd::ReleaseItem(stuSendItem* item) {
  Engine()->PendingSend.Add(-item->buf->Size());
  if (item->spare)
    FreeByteBuf(item->buf);
  else if (item->release)
    item->release(item->buf);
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
  const stuTickTime now = GetTickTime();
  CFTAutoLock lock(&m_queueLock);
  const stuAdmitted admitted = AdmitAndWrite(buf->Data(), buf->Size(), force, now);
  if (admitted.result != E_QueueResult::Queued) return admitted.result;
  buf->Consume(admitted.written);
  if (buf->Size() == 0) {
    if (release) release(buf);
    return E_QueueResult::Queued;
  }
  Enqueue(new stuSendItem{buf, release}, priority, admitted);
  return E_QueueResult::Queued;
}

E_QueueResult CFTMtSockSendThrd::QueueBytes(const char* data, int len, int force, int priority,
                                            const stuTickTime& now) {
  CFTAutoLock lock(&m_queueLock);
  const stuAdmitted admitted = AdmitAndWrite(data, len, force, now);
  if (admitted.result != E_QueueResult::Queued) return admitted.result;
  if (admitted.written == len) return E_QueueResult::Queued;
  CFTByteBuf* buf = TakeSpare(len - admitted.written);
  buf->Append(data + admitted.written, len - admitted.written);
  Enqueue(new stuSendItem{buf, nullptr, true}, priority, admitted);
  return E_QueueResult::Queued;
}

CFTMtSockSendThrd::stuAdmitted CFTMtSockSendThrd::AdmitAndWrite(const char* data, int len, int force,
                                                                const stuTickTime& now) {
  stuAdmitted admitted;
  if (!m_pLink->Alive.Get()) {
    admitted.result = E_QueueResult::NoLink;
    return admitted;
  }
  admitted.wasEmpty = IsQueueEmpty();
  if (admitted.wasEmpty) m_nQueuedBytes = 0;
  if (force == 0 && !m_lists.empty() && int64_t(m_nQueuedBytes) + len > Cap.Get()) {
    admitted.result = E_QueueResult::OverCap;
    return admitted;
  }
  if (admitted.wasEmpty) admitted.written = WriteNow(data, len, now, &admitted.begun);
  // Only what stays behind is pending: bytes that went out at once never count.
  if (admitted.written < len) Engine()->PendingSend.Add(len - admitted.written);
  return admitted;
}

void CFTMtSockSendThrd::Enqueue(stuSendItem* item, int priority, const stuAdmitted& admitted) {
  // A packet begun on the line is finished before any other, whatever its priority.
  m_lists[admitted.begun ? kBegunPriority : priority].push_back(item);
  m_nQueuedBytes += item->buf->Size();
  if (admitted.wasEmpty) m_queueEvent.Set();
}

CFTByteBuf* CFTMtSockSendThrd::TakeSpare(int len) {
  if (m_spares.empty()) return new CFTByteBuf(len);
  CFTByteBuf* buf = m_spares.back();
  m_spares.pop_back();
  // Appending grows it when the bytes need more room than it has.
  buf->Reset();
  return buf;
}

void CFTMtSockSendThrd::ReturnSpare(CFTByteBuf* buf) {
  if (int(m_spares.size()) < kSpareCount && buf->Capacity() <= kSpareBytes)
    m_spares.push_back(buf);
  else
    FreeByteBuf(buf);
}

// Called with the queue lock held, nothing queued and the link found alive:
// the send thread is not writing and starts no batch until the lock is free,
// so the bytes go out from the caller's thread exactly as the send thread would write them next,
// without waking that thread. What the socket does not take now (or a write
// that fails, which the send thread then meets and reports) stays for the queue.
int CFTMtSockSendThrd::WriteNow(const char* data, int len, const stuTickTime& now, bool* begun) {
  *begun = false;
  if (CloseWhenDrained.Get() || !IsRunning()) return 0;
  m_lastActivity = now;
  int written = 0;
  while (written < len) {
    const int chunk = std::min(len - written, kChunkBytes);
    int tlsErr = 0;
    const int n =
        SocketSend(m_pLink->Sock(), m_pLink->Ssl(), m_pLink->TlsLock(), data + written, chunk, &tlsErr);
    // A TLS write the socket did not take keeps its record for the retry,
    // which must offer the same bytes before any others.
    if (n == 0 && m_pLink->Ssl() != nullptr) *begun = true;
    if (n <= 0) break;
    written += n;
    *begun = true;
    if (n < chunk) break;
  }
  return written;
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
    const stuTickTime now = GetTickTime();
    {
      CFTAutoLock lock(&m_queueLock);
      m_lastActivity = now;
    }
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
    const bool sent = item->buf->Size() == 0;
    const stuTickTime now = GetTickTime();
    {
      CFTAutoLock lock(&m_queueLock);
      m_lastActivity = now;
      m_nQueuedBytes -= n;
      if (sent) {
        m_batch.pop_front();
        if (item->spare) ReturnSpare(item->buf);
      }
    }
    if (sent) {
      if (!item->spare && item->release) item->release(item->buf);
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
  stuTickTime lastActivity;
  {
    CFTAutoLock lock(&m_queueLock);
    if (!IsQueueEmpty()) return;
    lastActivity = m_lastActivity;
  }
  if (CloseWhenDrained.Get()) {
    CloseDrained();
    return;
  }
  const stuTickTime now = GetTickTime();
  if (HeartbeatEnabled.Get() &&
      TickDiffMs(now, lastActivity) >= int64_t(m_pOwner->HeartbeatIdleS.Get()) * 1000) {
    PostMsg(SOCKMSG_HEARTBEAT_DUE, "", 1);
    CFTAutoLock lock(&m_queueLock);
    m_lastActivity = now;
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
