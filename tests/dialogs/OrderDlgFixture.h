// The order dialogs opened as the main window opens them, over a session that
// logged in to the simulated exchange on loopback, with the driver as the
// person at the screen. Each test runs in a process of its own.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dui/DlgBase.h"
#include "dui/DuiDriver.h"
#include "exchange_sim/ExchangeSim.h"
#include "exchange_sim/SimMarket.h"
#include "exchange_sim/SimPackets.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "session/ClientComm.h"
#include "link/LinkEvent.h"
#include "session/DataProcess.h"

// A trader, a member acting for clients, two goods and a fund.
extern const char* const kOrderMarket;

// Stands in for the main window's event sink (the session applies the real-time quotes itself).
class QuoteSink : public CEventHandlerY {
 public:
  explicit QuoteSink(CDataProcess&) {}
  int PreQuoteEvent(const stuLinkEvent&) override { return 0; }
  int PreTradeEvent(const stuLinkEvent&) override { return 0; }
  int OnQuoteEvent(const stuLinkEvent&) override { return 0; }
  int OnTradeEvent(const stuLinkEvent&) override { return 0; }
  void OnChartData(int, const void*, int) override {}
  void OnChartReady() override {}
  void OnChartSelect(int64_t) override {}
};

class OrderDlgFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the exchange and logs in as the trader (or the member) through the session.
  void LogIn(bool member = false, const std::string& marketText = kOrderMarket);
  // Runs the opener on a thread of its own, as the main window's action worker does,
  // and returns the dialog once it runs its modal loop.
  CDlgBase* Open(const std::string& layout, std::function<void()> opener);
  // Waits until the control shows the text (clicks are handled on the dialog's
  // own thread); a failure names what it showed instead.
  bool WaitForTitle(CDlgBase* dlg, const std::string& name, const std::string& expected);
  // True once every opener has returned (the dialogs ended and their handlers were freed).
  bool WaitForClosed(int timeoutMs = 20000);
  // The requests of one message id the exchange received, in order.
  std::vector<exsim::TradeFrame> Requests(int32_t msgId);
  QX::TRADE::OUTSTRUCT_PROTO::OutNewOrderReq Body(const exsim::TradeFrame& frame);
  bool WaitForRequests(int32_t msgId, size_t count);
  // The result text once the dialog shows one.
  std::string WaitForResult(CDlgBase* dlg, const std::string& area);
  // Saves the window as PNG under KORVANE_PNG_DIR, when set.
  void Render(CDlgBase* dlg, const std::string& name);
  template <class T>
  T Locked(const T& field) {
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    return field;
  }

  std::string home;
  std::unique_ptr<exsim::ExchangeSim> sim;
  std::unique_ptr<exsim::SimMarket> market;
  CDataProcess session;
  QuoteSink sink{session};
  std::unique_ptr<CClientComm> comm;
  CDuiDriver driver{20000};
  std::vector<std::thread> openers;
  std::atomic<int> running{0};
};

// Moves the tick clock forward, as if that many milliseconds had passed.
void SkipTicks(uint32_t ms);
