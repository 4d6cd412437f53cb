/*
 * Gives a thread a queue of messages in weighted channels, together with one-shot timers. Any
 * thread may post; each RunOnce gathers due timers and queued messages into a batch and handles
 * them through OnMsg with neither the queue nor the timer lock held, so handlers may post and set
 * timers themselves. A quit message waits its turn in the queue before it clears m_run, but
 * PauseUnlessQuitting sees it as soon as it is posted.
 */
#include "link/FTMsgQ.h"

#include <algorithm>
#include <utility>

CFTMsgQ::CFTMsgQ() {
  stuTickTime now = GetTickTime();
  m_lastTimerScan = now;
  m_lastPurge = now;
}

CFTMsgQ::~CFTMsgQ() { m_run.Set(0); }

void CFTMsgQ::PostMsg(int kind, const std::string& channel, int weight, int a, int b, int c, int d,
                      CQueuePayload pa, CQueuePayload pb) {
  stuQueueMsg msg;
  msg.kind = kind;
  msg.a = a;
  msg.b = b;
  msg.c = c;
  msg.d = d;
  msg.pa = std::move(pa);
  msg.pb = std::move(pb);
  weight = std::clamp(weight, 1, 10);
  {
    CFTAutoLock lock(&m_queueLock);
    stuQueueChannel& ch = m_channels[channel];
    // The latest message sets the weight for its whole channel, including messages already waiting
    // there.
    ch.weight = weight;
    ch.msgs.push_back(std::move(msg));
    ++m_pending;
  }
  m_posted.Set();
  if (kind == QUEUEMSG_QUIT) {
    std::lock_guard<std::mutex> lock(m_quitMutex);
    m_bQuitPosted = true;
    m_quitPosted.notify_all();
  }
}

// Returns true after the full pause and false as soon as a quit is posted, or at once if one
// already was.
bool CFTMsgQ::PauseUnlessQuitting(int ms) {
  std::unique_lock<std::mutex> lock(m_quitMutex);
  return !m_quitPosted.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_bQuitPosted; });
}

// A timer fires once and is then removed, so a handler that wants a repeat must set it again.
// Setting an id twice gives two timers.
void CFTMsgQ::SetTimer(int id, int intervalMs, int a, int b, int c, int d) {
  stuQueueTimer t{id, intervalMs, GetTickTime(), a, b, c, d};
  CFTAutoLock lock(&m_timerLock);
  m_timers.push_back(t);
}

int CFTMsgQ::RunOnce() {
  // Waits only if the last pass found nothing, so a backlog is worked off without pauses.
  int wait = m_idle.Get() ? m_idleWait.Get() : 0;
  int idle = ProcessMessages(wait);
  m_idle.Set(idle);
  if (idle) OnQueueIdle();
  OnIdle();
  return 0;
}

int CFTMsgQ::ProcessMessages(int waitMs) {
  if (!m_run.Get()) return 0;
  std::vector<stuQueueMsg> batch;
  // The batch borrows the member's storage and gives it back at the end, which saves allocating on
  // each pass. It is cleared first so that payloads no handler took are freed now.
  batch.swap(m_batch);
  Fetch(kFetchBudget, waitMs, batch);
  bool empty = batch.empty();
  for (stuQueueMsg& msg : batch) {
    // A quit does not cut the batch short: messages gathered after it, such as those of later
    // channels, are still handled.
    if (msg.kind == QUEUEMSG_QUIT)
      m_run.Set(0);
    else
      OnMsg(&msg);
  }
  batch.clear();
  m_batch.swap(batch);
  return empty ? 1 : 0;
}

void CFTMsgQ::Fetch(int budget, int waitMs, std::vector<stuQueueMsg>& batch) {
  stuTickTime now = GetTickTime();
  CollectDueTimers(now, batch);

  CFTAutoLock lock(&m_queueLock);
  // A due timer already in the batch cancels the wait; one that falls due during the wait is
  // picked up by a later pass.
  if (batch.empty() && m_pending == 0 && waitMs > 0) m_posted.WaitUnlocked(m_queueLock, waitMs);
  if (m_pending > 0) TakeMessages(budget, batch);
  PurgeEmptyChannels(now);
}

void CFTMsgQ::CollectDueTimers(const stuTickTime& now, std::vector<stuQueueMsg>& batch) {
  CFTAutoLock lock(&m_timerLock);
  if (TickDiffMs(now, m_lastTimerScan) < m_timerScanMs.Get()) return;
  m_lastTimerScan = now;
  for (auto it = m_timers.begin(); it != m_timers.end();) {
    if (TickDiffMs(now, it->start) < it->interval) {
      ++it;
      continue;
    }
    stuQueueMsg msg;
    msg.kind = QUEUEMSG_TIMER;
    msg.id = it->id;
    msg.value = it->interval;
    msg.a = it->a;
    msg.b = it->b;
    msg.c = it->c;
    msg.d = it->d;
    batch.push_back(std::move(msg));
    it = m_timers.erase(it);
  }
}

// Called with the queue lock held. With a backlog of at least the budget over
// several channels, each channel's share is proportional to its weight, so a
// busy channel cannot starve the others.
void CFTMsgQ::TakeMessages(int budget, std::vector<stuQueueMsg>& batch) {
  const int n = static_cast<int>(m_channels.size());
  for (auto& [name, ch] : m_channels) {
    int quota = budget;
    // With a budget of 100, four channels and 100 messages pending, weight 1 allows 50 and weight
    // 3 allows 150, unless kMinQuota is higher. A batch may thus exceed the budget.
    if (n > 1 && m_pending >= budget) quota = std::max(kMinQuota, (2 * budget / n) * ch.weight);
    for (int taken = 0; taken < quota && !ch.msgs.empty(); ++taken) {
      bool quit = ch.msgs.front().kind == QUEUEMSG_QUIT;
      batch.push_back(std::move(ch.msgs.front()));
      ch.msgs.pop_front();
      --m_pending;
      // What was posted to this channel behind the quit stays queued, and OnExitThread drops it.
      if (quit) break;
    }
  }
}

// Called with the queue lock held.
void CFTMsgQ::PurgeEmptyChannels(const stuTickTime& now) {
  if (TickDiffMs(now, m_lastPurge) < m_purgeMs.Get()) return;
  m_lastPurge = now;
  int pending = 0;
  for (auto it = m_channels.begin(); it != m_channels.end();) {
    if (!it->first.empty() && it->second.msgs.empty()) {
      it = m_channels.erase(it);
    } else {
      pending += static_cast<int>(it->second.msgs.size());
      ++it;
    }
  }
  m_pending = pending;
}

void CFTMsgQ::OnExitThread() {
  // Declared outside the lock's scope so that the messages and their payloads are destroyed after
  // the queue lock is released.
  std::map<std::string, stuQueueChannel> dropped;
  {
    CFTAutoLock lock(&m_queueLock);
    dropped.swap(m_channels);
    m_pending = 0;
  }
  {
    CFTAutoLock lock(&m_timerLock);
    m_timers.clear();
  }
  {
    // A thread started again begins without the quit of its last run.
    std::lock_guard<std::mutex> lock(m_quitMutex);
    m_bQuitPosted = false;
  }
  CMyThread::OnExitThread();
}

void CFTMsgQ::OnMsg(stuQueueMsg* msg) { OnUnhandledMsg(msg->kind, msg->id); }

void CFTMsgQ::OnUnhandledMsg(int kind, int id) {
  bool timer = kind == QUEUEMSG_TIMER;
  Trace(__FILE__, __LINE__, 0,
        "$$$$$$$$$$$$$$$$$$$$$ the msg[%s=%ld] has not been deal. $$$$$$$$$$$$$$$$$$$$$\n",
        timer ? "TimerID" : "MsgID", static_cast<long>(timer ? id : kind));
}

int CFTMsgQ::PendingCount() {
  CFTAutoLock lock(&m_queueLock);
  return m_pending;
}

int CFTMsgQ::ChannelCount() {
  CFTAutoLock lock(&m_queueLock);
  return static_cast<int>(m_channels.size());
}

int CFTMsgQ::ChannelWeight(const std::string& channel) {
  CFTAutoLock lock(&m_queueLock);
  auto it = m_channels.find(channel);
  // Posted weights are at least 1, so 0 can only mean that there is no such channel.
  return it == m_channels.end() ? 0 : it->second.weight;
}

int CFTMsgQ::TimerCount() {
  CFTAutoLock lock(&m_timerLock);
  return static_cast<int>(m_timers.size());
}
