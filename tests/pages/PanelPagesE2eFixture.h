// The fixture of the panel's end-to-end tests: an issue-market log-in to the
// simulated exchange, then the panel bound into a host window of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FakeSlChart.h"
#include "SessionE2e.h"
#include "dui/DlgBase.h"
#include "dui/DuiDriver.h"
#include "dui/DuiHandler.h"
#include "dui/DuiSystem.h"
#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SlQuoteEngine.h"
#include "exchange_sim/SlTradeAnswers.h"
#include "pages/PanelPages.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/SlDataStore.h"
#include "skin/EmbeddedSkin.h"

namespace pagestest {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

inline const char* const kIssue =
    "[issue]\n"
    "day = 1700000000\n"
    "generate = 20 SL\n";

class SlStores : public E2eStores {
 public:
  explicit SlStores(CSlDataStore& store) : m_store(store) {}
  void OnIssueTradeMessage(const uint8_t* packet, std::size_t length) override { m_store.OnTradeMessage(packet, length); }

 private:
  CSlDataStore& m_store;
};

class HostHandler : public CDuiHandler {
 public:
  std::shared_ptr<CSlPanelPages> pages;
  LRESULT OnDuiMessage(UINT, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam) override {
    auto p = pages;
    return p ? p->RoutePageMessage(name, msg, wParam, lParam) : 0;
  }
};

class PanelPagesE2e : public SessionE2e {
 protected:
  void SetUp() override {
    setenv("KORVANE_HEADLESS", "1", 1);
    RegisterKorvaneSkin();
    new DuiSystem(nullptr, 0, kEmbeddedSkinName, 1115, 102, "");
    ASSERT_TRUE(DuiSystem::Instance()->IsSkinLoaded());
  }
  void TearDown() override {
    store.SetPages(nullptr);
    store.SetOrderPages(nullptr);
    if (dlg != nullptr) dlg->EndDialog(0);
    if (runner.joinable()) runner.join();
    comm.reset();
    if (handler != nullptr) {
      handler->pages.reset();
      DuiSystem::RemoveHandler(handler);
    }
    pages.reset();
    DuiSystem::Release();
  }

  void LogInAndStart() {
    const std::string text = std::string(kE2eMarket) + "user.sl = slpw 1003 3\n" + kIssue;
    StartExchange("", text);
    std::string error;
    auto issue = exsim::ParseSlQuoteMarket(text, &error);
    ASSERT_TRUE(issue) << error;
    engine = std::make_unique<exsim::SlQuoteEngine>(*sim, *issue);
    answers = std::make_unique<exsim::SlTradeAnswers>(*sim, *issue, 5000000);
    StartClient();
    store.SetChart(chart);
    store.m_pComm = comm.get();
    session.m_pStores = &slStores;
    LogIn("sl", "slpw");
    ASSERT_EQ(WaitForLogin().iAction, LOGIN_ACTION_SUCCESS);
    store.InitMarket();
    ASSERT_TRUE(WaitForSession([&] { return store.GoodsCount() == 20 && store.Fund().iBalance > 0; }));

    dlg = DuiSystem::CreateDialogByName("divJyTree");
    ASSERT_NE(dlg, nullptr);
    dlg->MoveWindow(0, 0, 1500, 340);
    if (auto* tree = dlg->GetControl("Jy_Tree")) tree->SetPositionText("0,0,150,-0");
    auto* host = DuiSystem::CreateControlByName("div", dlg, dlg->GetRoot());
    host->SetName("RightDisplay");
    host->SetPositionText("151,0,-0,-0");
    dlg->GetRoot()->AddControl(host);
    handler = new HostHandler;
    handler->SetDuiObject(dlg);
    DuiSystem::AddHandler(dlg, handler, "", FALSE);
    pages = CSlPanelPages::BindPanelPages(handler, dlg, &store, "RightDisplay");
    ASSERT_NE(pages, nullptr);
    handler->pages = pages;
    store.SetPages(pages);
    store.SetOrderPages(pages);
    runner = std::thread([this] { dlg->DoModal(); });
    ASSERT_TRUE(driver.WaitForModal(dlg));
    driver.SetActiveWindow(dlg);
  }

  std::vector<exsim::TradeFrame> Received(int32_t id) {
    std::vector<exsim::TradeFrame> out;
    for (const exsim::SimFrame& f : sim->Frames(exsim::Role::Trade)) {
      exsim::TradeFrame frame;
      if (exsim::ReadTradeFrame(f.bytes, &frame) && frame.msgId == id) out.push_back(frame);
    }
    return out;
  }
  // Answers the message box that shows and waits until it is gone, so that
  // the next answer finds the next box.
  bool AnswerBox(int answer, std::string* text = nullptr) {
    if (!driver.AnswerMessageBox(answer, text)) return false;
    return driver.WaitFor([&] {
      for (const auto& d : DuiSystem::GetAllDialogs())
        if ((d->GetLayoutName() == "dlg_msgbox" || d->GetLayoutName() == "dlg_msgbox1") && d->IsWindowVisible())
          return false;
      return true;
    });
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
  HostHandler* handler = nullptr;  // owned by the toolkit once added
  CDlgBase* dlg = nullptr;
  std::shared_ptr<CSlPanelPages> pages;
  CDuiDriver driver{20000};
  std::thread runner;
};

}  // namespace pagestest
