// The real session (hub, hand-off threads, link facade, dispatcher) logging in
// to the simulated exchange on loopback, with the market of a test's text.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RecordingShell.h"
#include "exchange_sim/ExchangeSim.h"
#include "exchange_sim/SimMarket.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/LoginProgress.h"
#include "session/MarketStores.h"

// Stands in for the market stores: only the quote-only flag matters here.
class E2eStores : public CMarketStores {
 public:
  std::atomic<bool> quoteMode{false};
  std::atomic<int> boardRequests{0};
  void OnListingTradeMessage(const uint8_t*, std::size_t) override {}
  void OnIssueTradeMessage(const uint8_t*, std::size_t) override {}
  bool IsQuoteMode() override { return quoteMode; }
  void SetQuoteMode(bool on) override { quoteMode = on; }
  void RequestBoard() override { ++boardRequests; }
  void ShowReport(const stuHisReport&) override {}
};

// Stands in for the main window's event sink: it lets every event through
// (the session applies the real-time quotes itself).
class E2eSink : public CPassingEventHandler {
 public:
  explicit E2eSink(CDataProcess&) {}
};

// The default market: a client, members for each mix of rights, the exchange
// account they act for, two goods, a fund and one order.
extern const char* const kE2eMarket;

class SessionE2e : public ::testing::Test {
 protected:
  ~SessionE2e() override;

  // Starts the simulator with the scenario text added to the PKI's, the
  // market text and the quote log-in "quoteuser"/"quotepass1234".
  void StartExchange(const std::string& scenarioExtra = "", const std::string& marketText = kE2eMarket);
  // Builds the client over the real link facade; member selects the member log-in.
  void StartClient(bool member = false);
  // Presses the log-in button: credentials, then ConnectServer.
  void LogIn(const std::string& account, const std::string& password, const std::string& proxyAccount = "",
             const std::string& proxyPassword = "");
  // Polls the log-in dialog's progress until it ends (success, error, push);
  // LOGIN_ACTION_TIMEOUT after the dialog's own twenty seconds.
  stuLoginProgress WaitForLogin();

  // Waits on the session's state, re-checked every millisecond.
  bool WaitForSession(const std::function<bool()>& cond, std::chrono::seconds timeout = std::chrono::seconds(20));
  bool WaitForSim(const std::function<bool()>& cond, std::chrono::seconds timeout = std::chrono::seconds(20));
  // The session's queued texts, once there is one: the session raises its
  // flags (log-in error, order result) before it queues the text.
  std::vector<std::string> TakeMessagesOnceQueued();

  // What the simulator received: trade message ids, quote packet types
  // (heartbeats left out).
  std::vector<int32_t> TradeIds();
  std::string QuoteTypes();
  int Count(const std::vector<int32_t>& ids, int32_t id);

  template <class T>
  T Locked(const T& field) {
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    return field;
  }

  std::string home;
  std::unique_ptr<exsim::ExchangeSim> sim;
  std::unique_ptr<exsim::SimMarket> market;
  RecordingShell shell;
  CDataProcess session;
  E2eStores stores;
  E2eSink sink{session};
  std::unique_ptr<CClientComm> comm;
  CTaskReceiver handlers[2];
};
