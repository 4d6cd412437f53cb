// A sink that keeps every link event for the test to wait on, and a program
// folder holding the trade link's certificate files and configuration.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "TempDir.h"
#include "exchange_sim/SimPki.h"
#include "link/LinkEvent.h"
#include "link/SockTimes.h"

struct RecordedEvent {
  int kind = 0;
  std::string data;  // the packet
  unsigned linkId = 0;
};

class EventSink : public CDateTrans {
 public:
  void OnNetEvent(LinkEventPtr ev, unsigned linkId) override;

  std::vector<RecordedEvent> Events() const;
  std::vector<RecordedEvent> Events(unsigned linkId, int kind) const;
  // Waits until at least `count` events of this link and kind arrived.
  bool WaitFor(unsigned linkId, int kind, size_t count,
               std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;

 private:
  mutable std::mutex m_mutex;
  mutable std::condition_variable m_cv;
  std::vector<RecordedEvent> m_events;
};

// A program folder (KORVANE_HOME) with client.pem, ca.cer and config.ini
// holding the key's pass phrase.
class TlsHome {
 public:
  TlsHome(const exsim::SimPki& pki, const std::string& clientPem, const std::string& caCert,
          bool withClientPem = true);
  const std::string& Path() const { return m_dir.Path(); }

 private:
  TempDir m_dir;
  ScopedEnv m_env;
};

// The client links' intervals shortened (reconnect, link switch, the wait for
// an answer), so that a test of reconnects and failovers takes well under a
// second per step.
inline stuSockTimes FastClientTimes() {
  stuSockTimes times;
  times.reconnectMs = 100;
  times.reconnectPauseMs = 20;
  times.linkSwitchMs = 50;
  times.unansweredMs = 500;
  return times;
}

// Waits up to the time-out for cond, polling; for state outside any event.
bool WaitUntil(const std::function<bool()>& cond,
               std::chrono::milliseconds timeout = std::chrono::seconds(30));
