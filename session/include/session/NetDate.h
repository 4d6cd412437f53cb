// A hand-off thread: runs the link callbacks outside the link threads. Events
// are queued without bound, so a link thread never waits on a slow callback;
// each thread handles its events one at a time, in the order posted.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "session/LinkPort.h"

class CNetDate {
 public:
  using Callback = std::function<void(stuLinkEvent*)>;

  explicit CNetDate(std::string name) : m_strName(std::move(name)) {}
  CNetDate(const CNetDate&) = delete;
  CNetDate& operator=(const CNetDate&) = delete;
  ~CNetDate();

  // Starts the thread; false when it could not be created.
  bool Start();
  void SetCallbacks(Callback manage, Callback trade, Callback quote);

  // Queues the event for the callback named by the message (a link id). The
  // thread owns the event from here on; false (and the event released) when
  // the thread is not running or the message names no link.
  bool PostThreadMessage(uint32_t message, stuLinkEvent* ev);

  // Ends the thread after the events already queued; the program never does
  // this, tests do.
  void Stop();

  // What the thread runs for one message: the callback, then the event released.
  void OnManageMsg(stuLinkEvent* ev);
  void OnTradeMsg(stuLinkEvent* ev);
  void OnQuoteMsg(stuLinkEvent* ev);

 private:
  void Run();
  void Call(const Callback& callback, stuLinkEvent* ev);

  std::string m_strName;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::deque<std::pair<uint32_t, stuLinkEvent*>> m_queue;  // under m_mutex
  Callback m_pfnManage, m_pfnTrade, m_pfnQuote;            // under m_mutex
  bool m_bRunning = false;                                 // under m_mutex
  bool m_bStop = false;                                    // under m_mutex
  std::thread m_thread;
};
