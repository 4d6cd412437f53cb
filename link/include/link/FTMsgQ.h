// A message-queue thread: other threads post small fixed messages into named
// channels, the thread sets one-shot timers for itself, and each pass hands
// the due timers and a fair share of every channel's messages to OnMsg.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "link/FTLocks.h"
#include "link/MyThread.h"
#include "link/QueuePayload.h"
#include "link/TickTime.h"

// Kinds of message the queue handles itself; other kinds belong to derived classes.
enum E_QueueMsgKind { QUEUEMSG_QUIT = 1, QUEUEMSG_TIMER = 2 };

struct stuQueueMsg {
  int32_t kind = 0;
  int32_t id = 0;     // timer id for a timer, else 0
  int32_t value = 0;  // interval for a timer, else 0
  int32_t a = 0;
  int32_t b = 0;
  int32_t c = 0;
  int32_t d = 0;
  // Records that travel in the places of a and b.
  CQueuePayload pa;
  CQueuePayload pb;
};

#pragma pack(push, 1)
struct stuQueueTimer {
  int32_t id;
  int32_t interval;  // ms
  stuTickTime start;
  int32_t a;
  int32_t b;
  int32_t c;
  int32_t d;
};
#pragma pack(pop)

struct stuQueueChannel {
  int weight = 1;  // 1..10
  std::deque<stuQueueMsg> msgs;
};

class CFTMsgQ : public CMyThread {
 public:
  static constexpr int kFetchBudget = 10000;
  static constexpr int kMinQuota = 200;
  static constexpr int kDefaultIdleWaitMs = 50;
  static constexpr int kDefaultTimerScanMs = 10;
  static constexpr int kDefaultPurgeMs = 60000;

  CFTMsgQ();
  ~CFTMsgQ() override;

  // Queues one message {kind, 0, 0, a, b, c, d} on `channel`, whose weight
  // becomes `weight` clamped to 1..10. Callable from any thread.
  void PostMsg(int kind, const std::string& channel, int weight, int a = 0, int b = 0, int c = 0,
               int d = 0, CQueuePayload pa = {}, CQueuePayload pb = {});
  // Sets a timer that fires once, intervalMs from now, as {2, id, interval, a, b, c, d}.
  // Callable from any thread; the next pass sees it.
  void SetTimer(int id, int intervalMs, int a = 0, int b = 0, int c = 0, int d = 0);
  // One batch; 1 when nothing was handled, else 0.
  int ProcessMessages(int waitMs);

  // How long a pass may wait for a message after an idle pass.
  void SetIdleWait(int ms) { m_idleWait.Set(ms); }
  int IdleWait() const { return m_idleWait.Get(); }
  // The timer list is scanned at most once per this interval.
  void SetTimerScanInterval(int ms) { m_timerScanMs.Set(ms); }
  // Empty named channels are removed at most once per this interval.
  void SetPurgeInterval(int ms) { m_purgeMs.Set(ms); }

  int PendingCount();
  int ChannelCount();
  // Weight of a channel; 0 when there is no such channel.
  int ChannelWeight(const std::string& channel);
  int TimerCount();

 protected:
  int RunOnce() override;
  // Drops what is still queued, so message records are freed when the thread ends.
  void OnExitThread() override;

  // Waits up to ms, or less once a quit message is queued, so that no pause
  // of the thread holds up its stop. True when the whole time passed.
  bool PauseUnlessQuitting(int ms);

  virtual void OnMsg(stuQueueMsg* msg);
  // After a pass that handled no message and no timer.
  virtual void OnQueueIdle() {}
  // At the end of every pass.
  virtual void OnIdle() {}
  virtual void OnUnhandledMsg(int kind, int id);

  // Collects the due timers and each channel's share of messages into batch.
  void Fetch(int budget, int waitMs, std::vector<stuQueueMsg>& batch);

 private:
  void CollectDueTimers(const stuTickTime& now, std::vector<stuQueueMsg>& batch);
  void TakeMessages(int budget, std::vector<stuQueueMsg>& batch);
  void PurgeEmptyChannels(const stuTickTime& now);

  CFTLock m_queueLock;
  std::map<std::string, stuQueueChannel> m_channels;
  int m_pending = 0;
  CFTEvent m_posted;

  std::mutex m_quitMutex;
  std::condition_variable m_quitPosted;
  bool m_bQuitPosted = false;  // under m_quitMutex

  CFTLock m_timerLock;
  std::list<stuQueueTimer> m_timers;
  stuTickTime m_lastTimerScan;
  stuTickTime m_lastPurge;

  CFTLocked<int> m_idleWait{kDefaultIdleWaitMs};
  CFTLocked<int> m_idle{1};
  CFTLocked<int> m_timerScanMs{kDefaultTimerScanMs};
  CFTLocked<int> m_purgeMs{kDefaultPurgeMs};

  std::vector<stuQueueMsg> m_batch;
};
