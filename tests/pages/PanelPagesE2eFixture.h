// The fixture of the panel's end-to-end tests: an issue-market log-in to the
// simulated exchange, then the panel bound into a host window of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeSlChart.h"
#include "HeadlessToolkit.h"
#include "PanelHost.h"
#include "SessionE2e.h"
#include "SlStores.h"
#include "dui/DuiSystem.h"
#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SlQuoteEngine.h"
#include "exchange_sim/SlQuoteMarket.h"
#include "exchange_sim/SlTradeAnswers.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/SlDataStore.h"

namespace pagestest {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

inline const char* const kIssue =
    "[issue]\n"
    "day = 1700000000\n"
    "generate = 20 SL\n";

class PanelPagesE2e : public SessionE2e, protected PanelHost {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartHeadlessToolkit()); }
  // The link stops after the window's run and before the handler goes.
  void TearDown() override {
    ClosePanel();
    comm.reset();
    UnhookPanel();
    DuiSystem::Release();
  }

  void LogInAndStart() {
    ASSERT_NO_FATAL_FAILURE(StartIssueExchange(kIssue));
    ASSERT_NO_FATAL_FAILURE(LogInToIssue());
    ASSERT_NO_FATAL_FAILURE(InitIssueMarket(20));
    ASSERT_NO_FATAL_FAILURE(OpenPanel(store, kTradeTree));
  }

  // The simulated exchange with the issue market of `issueText`, its quotes
  // and trade answers, and the client over the real link to it.
  void StartIssueExchange(const std::string& issueText) {
    const std::string text = std::string(kE2eMarket) + "user.sl = slpw 1003 3\n" + issueText;
    StartExchange("", text);
    std::string error;
    auto issue = exsim::ParseSlQuoteMarket(text, &error);
    ASSERT_TRUE(issue) << error;
    engine = std::make_unique<exsim::SlQuoteEngine>(*sim, *issue);
    answers = std::make_unique<exsim::SlTradeAnswers>(*sim, *issue, 5000000);
    AddToExchange(*issue);
    StartClient();
    store.SetChart(chart);
    store.m_pComm = comm.get();
    session.m_pStores = &slStores;
  }
  // What a test adds to the simulated exchange before the client starts.
  virtual void AddToExchange(const exsim::SlQuoteMarket&) {}
  void LogInToIssue() {
    LogIn("sl", "slpw");
    ASSERT_EQ(WaitForLogin().iAction, LOGIN_ACTION_SUCCESS);
  }
  // Starts the issue market and waits for its goods and the funds.
  void InitIssueMarket(std::size_t goods) {
    store.InitMarket();
    ASSERT_TRUE(
        WaitForSession([&] { return store.GoodsCount() == goods && store.Fund().iBalance > 0; }));
  }

  std::vector<exsim::TradeFrame> Received(int32_t id) {
    std::vector<exsim::TradeFrame> out;
    for (const exsim::SimFrame& f : sim->Frames(exsim::Role::Trade)) {
      exsim::TradeFrame frame;
      if (exsim::ReadTradeFrame(f.bytes, &frame) && frame.msgId == id) out.push_back(frame);
    }
    return out;
  }
  // The text of the passing notice that shows, once it shows.
  bool WaitForNote(const std::string& text) {
    return driver.WaitFor([&] {
      for (const auto& d : DuiSystem::GetAllDialogs())
        if (d->GetLayoutName() == "dlg_notifymsg" && driver.GetControlTitle(d.get(), "notify.text") == text)
          return true;
      return false;
    });
  }

  CSlDataStore store;
  std::shared_ptr<FakeSlChart> chart = std::make_shared<FakeSlChart>();
  SlStores slStores{store};
  std::unique_ptr<exsim::SlQuoteEngine> engine;
  std::unique_ptr<exsim::SlTradeAnswers> answers;
};

}  // namespace pagestest
