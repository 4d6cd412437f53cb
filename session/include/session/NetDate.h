// A hand-off thread: runs the link callbacks outside the link threads. A link
// thread never waits on it: posting only queues. The backlog is bounded by
// bytes and by count, far above any honest burst (a whole board, a full list
// page); a link whose events would pass the bound is flooding, so its queued
// events are dropped and the hub closes it, and the normal reconnect follows.
// Each thread handles its events one at a time, in the order posted.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "session/LinkPort.h"

struct stuBacklogBound {
  std::size_t bytes = std::size_t(32) << 20;
  std::size_t events = 65536;
};

enum class E_NetPost {
  Queued,    // the thread owns the event now
  Released,  // not running, stopping or no such link: the event was released
  Flooded,   // the link's backlog passed the bound: dropped with this event; close the link
};

class CNetDate {
 public:
  using Callback = std::function<void(const stuLinkEvent&)>;

  explicit CNetDate(std::string name, stuBacklogBound bound = {}) : m_strName(std::move(name)), m_bound(bound) {}
  CNetDate(const CNetDate&) = delete;
  CNetDate& operator=(const CNetDate&) = delete;
  ~CNetDate();

  // Starts the thread; false when it could not be created.
  bool Start();
  void SetCallbacks(Callback manage, Callback trade, Callback quote);

  // Queues the event for the callback named by the message (a link id).
  // After a Flooded answer the link's further packets are released at once
  // until its next connect or close event, which the hub's close brings.
  E_NetPost PostThreadMessage(uint32_t message, LinkEventPtr ev);

  // Ends the thread: the callback under way finishes, whatever is still
  // queued is released unhandled, and no callback runs once this returns.
  // Never from the thread's own callbacks.
  void Stop();

  // What the thread runs for one message: the callback, then the event released.
  void OnManageMsg(LinkEventPtr ev);
  void OnTradeMsg(LinkEventPtr ev);
  void OnQuoteMsg(LinkEventPtr ev);

  // Events and bytes queued now (bytes as the bound counts them).
  std::pair<std::size_t, std::size_t> Backlog();

 private:
  struct Item {
    uint32_t message;
    LinkEventPtr ev;
    std::size_t bytes;
  };
  void Run();
  // The callback the member names, read under the lock.
  Callback CallbackOf(Callback CNetDate::*member);
  void Call(Callback CNetDate::*member, LinkEventPtr ev);
  // Takes the link's queued events out; called with m_mutex held.
  std::deque<Item> TakeLinkEvents(uint32_t message);

  const std::string m_strName;
  const stuBacklogBound m_bound;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::deque<Item> m_queue;                      // under m_mutex
  std::size_t m_nBytes = 0;                      // under m_mutex
  std::map<uint32_t, bool> m_flooded;            // under m_mutex
  Callback m_pfnManage, m_pfnTrade, m_pfnQuote;  // under m_mutex
  bool m_bRunning = false;                       // under m_mutex
  bool m_bStop = false;                          // under m_mutex
  std::thread m_thread;
};
