// The trading panel over the real link after an issue-market log-in: the
// order goes to the simulated exchange's book, the cancel page lists it and
// cancels it there.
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

namespace {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

const char* const kIssue =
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

TEST_F(PanelPagesE2e, OrderFromTheBuyPageIsListedAndCancelledOnTheCancelPage) {
  ASSERT_NO_FATAL_FAILURE(LogInAndStart());
  ASSERT_TRUE(driver.TypeText(dlg, "Jy_n1_d1_edt1", "SL0003"));
  ASSERT_TRUE(driver.WaitFor([&] {
    pages->OnPageTimer(true);
    return driver.GetControlTitle(dlg, "Jy_n1_d1_edt2") == "商品3";
  }));
  ASSERT_TRUE(driver.TypeText(dlg, "Jy_n1_d1_edt3", "10.03"));
  ASSERT_TRUE(driver.TypeText(dlg, "Jy_n1_d1_edt5", "100"));
  ASSERT_TRUE(driver.Click(dlg, "Jy_n1_d1_btn1"));
  ASSERT_TRUE(AnswerBox(IDYES));
  ASSERT_TRUE(WaitForNote("委托下单成功,委托单号:7001"));
  auto orders = Received(200035);
  ASSERT_EQ(orders.size(), 1u);
  proto::SLOutNewOrderReq req;
  ASSERT_TRUE(req.ParseFromString(orders[0].body));
  EXPECT_EQ(req.szgoodscode(), "SL0003");
  EXPECT_EQ(req.edirection(), proto::E_Order_Buy);
  EXPECT_EQ(req.iorderprice(), 1003);
  EXPECT_DOUBLE_EQ(req.dborderamount(), 100);
  EXPECT_EQ(answers->Balance(), 5000000 - 100300);

  ASSERT_TRUE(pages->ShowPage("撤单"));
  ASSERT_TRUE(driver.WaitFor([&] {
    store.RefreshDirtyLists();
    return driver.GetRowCount(dlg, "Jy_n4_d1_lst") == 1 &&
           driver.GetCellText(dlg, "Jy_n4_d1_lst", 0, 0) == "7001";
  }));
  ASSERT_TRUE(driver.RightClick(dlg, "Jy_n4_d1_lst", 0));
  ASSERT_TRUE(driver.WaitFor([&] { return pages->SelectedOrder() == 7001; }));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.ClickMenuItem("item_chd"); }));  // once the menu shows
  ASSERT_TRUE(AnswerBox(IDYES));
  ASSERT_TRUE(driver.WaitFor([&] { return Received(200042).size() == 1; }));
  ASSERT_TRUE(driver.WaitFor([&] {
    store.RefreshDirtyLists();
    return driver.GetRowCount(dlg, "Jy_n4_d1_lst") == 0;
  }));
  EXPECT_EQ(answers->Balance(), 5000000);

  // Without the question, 全部撤单 goes out at once.
  store.EntrustCancleBeforTip = 0;
  pages->CancelAllOrders();
  ASSERT_TRUE(driver.WaitFor([&] { return Received(200068).size() == 1; }));
  std::string text;
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "撤销全部委托单成功.");
}

TEST_F(PanelPagesE2e, RefusedOrderFreezesNothing) {
  ASSERT_NO_FATAL_FAILURE(LogInAndStart());
  answers->SetOrderRefusal(1);
  store.EntrustBeforTip = 0;
  ASSERT_TRUE(driver.TypeText(dlg, "Jy_n1_d1_edt1", "SL0002"));
  pages->OnPageTimer(true);
  ASSERT_TRUE(driver.TypeText(dlg, "Jy_n1_d1_edt3", "10.02"));
  ASSERT_TRUE(driver.TypeText(dlg, "Jy_n1_d1_edt5", "5"));
  ASSERT_TRUE(driver.Click(dlg, "Jy_n1_d1_btn1"));
  ASSERT_TRUE(driver.WaitFor([&] { return Received(200035).size() == 1; }));
  EXPECT_EQ(answers->Balance(), 5000000);
  // The order query finds no order in the book.
  ASSERT_TRUE(pages->ShowPage("撤单"));
  ASSERT_TRUE(driver.WaitFor([&] { return Received(200049).size() == 1; }));
  store.RefreshDirtyLists();
  EXPECT_EQ(driver.GetRowCount(dlg, "Jy_n4_d1_lst"), 0);
}

}  // namespace
