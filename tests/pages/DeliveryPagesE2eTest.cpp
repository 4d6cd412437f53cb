// The delivery pages over the real link after an issue-market log-in: a bill
// registered on the application page reaches the simulated exchange's
// delivery desk, comes back on the print, cancel and query pages and is
// cancelled there; a history query lists the bills of its dates.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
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
#include "exchange_sim/SlDeliveryDesk.h"
#include "exchange_sim/SlQuoteEngine.h"
#include "exchange_sim/SlTradeAnswers.h"
#include "pages/JsNodes.h"
#include "pages/PanelPages.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/SlDataStore.h"
#include "skin/EmbeddedSkin.h"

namespace {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

const char* const kIssue =
    "[issue]\n"
    "day = 1700000000\n"
    "generate = 5 SL\n"
    "delivery.SL0001 = 1000 件\n";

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
  std::atomic<int> handled{0};
  LRESULT OnDuiMessage(UINT, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam) override {
    auto p = pages;
    const LRESULT result = p ? p->RoutePageMessage(name, msg, wParam, lParam) : 0;
    ++handled;
    return result;
  }
};

class DeliveryPagesE2e : public SessionE2e {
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

  // The exchange holds three bills of November and December; the panel is
  // bound before the issue market starts, as in the main window.
  void LogInAndStart() {
    const std::string text = std::string(kE2eMarket) + "user.sl = slpw 1003 3\n" + kIssue;
    StartExchange("", text);
    std::string error;
    auto issue = exsim::ParseSlQuoteMarket(text, &error);
    ASSERT_TRUE(issue) << error;
    engine = std::make_unique<exsim::SlQuoteEngine>(*sim, *issue);
    answers = std::make_unique<exsim::SlTradeAnswers>(*sim, *issue, 5000000);
    desk = std::make_unique<exsim::SlDeliveryDesk>(
        *sim, *issue, std::vector<exsim::SlWareHouse>{{31, "上海一号库"}, {32, "天津二号库"}},
        [this] { return answers->Balance(); });
    for (auto [id, status, apply] : {std::tuple{50001, '1', "2026-11-02"}, {50002, '3', "2026-11-20"},
                                     {50003, '2', "2026-12-01"}}) {
      exsim::SlBill bill;
      bill.id = id;
      bill.uid = 1003;
      bill.code = "SL0001";
      bill.wareHouse = 31;
      bill.pieces = 2;
      bill.amount = 2000;
      bill.status = status;
      bill.applyDate = apply;
      bill.pickupDate = "2026-12-30";
      desk->AddBill(bill);
    }
    StartClient();
    store.SetChart(chart);
    store.m_pComm = comm.get();
    session.m_pStores = &slStores;
    LogIn("sl", "slpw");
    ASSERT_EQ(WaitForLogin().iAction, LOGIN_ACTION_SUCCESS);

    dlg = DuiSystem::CreateDialogByName("divJsTree");
    ASSERT_NE(dlg, nullptr);
    dlg->MoveWindow(0, 0, 1400, 340);
    if (auto* tree = dlg->GetControl("Js_Tree")) tree->SetPositionText("0,0,120,-0");
    auto* host = DuiSystem::CreateControlByName("div", dlg, dlg->GetRoot());
    host->SetName("RightDisplay");
    host->SetPositionText("121,0,-0,-0");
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
    ASSERT_TRUE(pages->ShowPage("提货申请"));

    store.InitMarket();
    ASSERT_TRUE(WaitForSession([&] { return store.GoodsCount() == 5 && store.Fund().iBalance > 0; }));
    ASSERT_TRUE(driver.WaitFor([&] { return Rows(CJsNode4::kGrid) == 3; }));
  }

  std::vector<exsim::TradeFrame> Received(int32_t id) {
    std::vector<exsim::TradeFrame> out;
    for (const exsim::SimFrame& f : sim->Frames(exsim::Role::Trade)) {
      exsim::TradeFrame frame;
      if (exsim::ReadTradeFrame(f.bytes, &frame) && frame.msgId == id) out.push_back(frame);
    }
    return out;
  }
  bool AnswerBox(int answer, std::string* text = nullptr) {
    if (!driver.AnswerMessageBox(answer, text)) return false;
    return driver.WaitFor([&] {
      for (const auto& d : DuiSystem::GetAllDialogs())
        if ((d->GetLayoutName() == "dlg_msgbox" || d->GetLayoutName() == "dlg_msgbox1") && d->IsWindowVisible())
          return false;
      return true;
    });
  }
  void ClickAndAnswer(const std::string& control, int answer) {
    const int before = handler->handled.load();
    ASSERT_TRUE(driver.Click(dlg, control)) << control;
    ASSERT_TRUE(AnswerBox(answer)) << control;
    ASSERT_TRUE(driver.WaitFor([&] { return handler->handled.load() > before; })) << control;
  }
  int Rows(const std::string& grid) { return driver.GetRowCount(dlg, grid); }
  std::vector<std::string> Column(const std::string& grid, int column) {
    std::vector<std::string> out;
    for (int r = 0; r < Rows(grid); ++r) out.push_back(driver.GetCellText(dlg, grid, r, column));
    return out;
  }
  void SavePng(const std::string& name) {
    const char* dir = std::getenv("KORVANE_PNG_DIR");
    if (dir != nullptr) driver.SaveWindowPng(dlg, std::string(dir) + "/" + name + ".png");
  }

  CSlDataStore store;
  std::shared_ptr<FakeSlChart> chart = std::make_shared<FakeSlChart>();
  SlStores slStores{store};
  std::unique_ptr<exsim::SlQuoteEngine> engine;
  std::unique_ptr<exsim::SlTradeAnswers> answers;
  std::unique_ptr<exsim::SlDeliveryDesk> desk;
  HostHandler* handler = nullptr;  // owned by the toolkit once added
  CDlgBase* dlg = nullptr;
  std::shared_ptr<CSlPanelPages> pages;
  CDuiDriver driver{20000};
  std::thread runner;
};

TEST_F(DeliveryPagesE2e, ARegisteredBillIsListedEverywhereAndCancelledFromItsRow) {
  ASSERT_NO_FATAL_FAILURE(LogInAndStart());
  // The open bills of the exchange, newest first; the cancelled one only on the query page.
  EXPECT_EQ(Column(CJsNode1::kGrid, 0), (std::vector<std::string>{"50002", "50001"}));
  EXPECT_EQ(Column("Js_n2_d2_lst", 0), (std::vector<std::string>{"50001"}));

  ASSERT_TRUE(driver.TypeText(dlg, CJsNode1::kCodeBox, "SL0001"));
  ASSERT_TRUE(driver.WaitFor([&] {
    pages->OnPageTimer(true);
    return driver.GetControlTitle(dlg, CJsNode1::kNameEdit) == "商品1";
  }));
  ASSERT_TRUE(driver.Select(dlg, CJsNode1::kWareHouseBox, 1));
  ASSERT_TRUE(driver.TypeText(dlg, CJsNode1::kPiecesEdit, "3"));
  pages->OnPageTimer(true);
  EXPECT_EQ(driver.GetControlTitle(dlg, CJsNode1::kAmountEdit), "3000");
  ASSERT_TRUE(driver.SetDate(dlg, CJsNode1::kDatePicker, "2027-01-08"));
  SavePng("divJsNode1_form");

  ClickAndAnswer(CJsNode1::kSubmit, IDYES);
  ASSERT_TRUE(driver.WaitFor([&] { return Received(200077).size() == 1; }));
  proto::SLOutNewDeliveryReq req;
  ASSERT_TRUE(req.ParseFromString(Received(200077)[0].body));
  EXPECT_EQ(req.szgoodscode(), "SL0001");
  EXPECT_EQ(req.iwarehouseid(), 32);
  EXPECT_EQ(req.ideliverypiece(), 3);
  EXPECT_EQ(req.szdeliverydate(), "2027-01-08");
  EXPECT_EQ(req.iuid(), 1003);

  // The answer lists the new bill, registered, on the three pages of open bills.
  ASSERT_TRUE(driver.WaitFor([&] { return Rows(CJsNode1::kGrid) == 3; }));
  EXPECT_EQ(driver.GetCellText(dlg, CJsNode1::kGrid, 0, 0), "60001");
  EXPECT_EQ(driver.GetCellText(dlg, CJsNode1::kGrid, 0, 3), "天津二号库");
  EXPECT_EQ(driver.GetCellText(dlg, CJsNode1::kGrid, 0, 5), "3000");
  EXPECT_EQ(driver.GetCellText(dlg, CJsNode1::kGrid, 0, 6), "件");
  EXPECT_EQ(driver.GetCellText(dlg, CJsNode1::kGrid, 0, 9), "已注册");
  EXPECT_EQ(driver.GetControlTitle(dlg, CJsNode1::kCodeBox), "");
  SavePng("divJsNode1");
  EXPECT_EQ(Column("Js_n2_d2_lst", 0), (std::vector<std::string>{"60001", "50001"}));
  EXPECT_NE(dlg->GetControl("JsPrint60001"), nullptr);
  EXPECT_EQ(Column(CJsNode4::kGrid, 0), (std::vector<std::string>{"60001", "50003", "50002", "50001"}));
  EXPECT_EQ(driver.GetCellText(dlg, CJsNode4::kGrid, 0, 10), "15.00");  // the registration fee of three pieces

  ASSERT_TRUE(pages->ShowPage("撤销提货"));
  ClickAndAnswer("Jsn3LC60001", IDYES);
  ASSERT_TRUE(driver.WaitFor([&] { return Received(200079).size() == 1; }));
  proto::SLOutCancelDeliveryReq cancel;
  ASSERT_TRUE(cancel.ParseFromString(Received(200079)[0].body));
  EXPECT_EQ(cancel.ideliveryid(), 60001);
  ASSERT_TRUE(driver.WaitFor([&] { return Rows("Js_n3_d2_lst") == 2; }));
  EXPECT_EQ(dlg->GetControl("Jsn3LC60001"), nullptr);
  EXPECT_EQ(Column("Js_n2_d2_lst", 0), (std::vector<std::string>{"50001"}));
  EXPECT_EQ(driver.GetCellText(dlg, CJsNode4::kGrid, 0, 9), "已注销");
  SavePng("divJsNode3");
  ASSERT_TRUE(pages->ShowPage("自提打印"));
  SavePng("divJsNode2");

  // Once saved as a picture the bill counts as printed: off the print page,
  // still open on the cancel page.
  EXPECT_EQ(CJsNode2::GetInstance()->PrintDelivery(50001), 1);
  ASSERT_TRUE(driver.WaitFor([&] { return Rows("Js_n2_d2_lst") == 0; }));
  EXPECT_EQ(Column("Js_n3_d2_lst", 9), (std::vector<std::string>{"已打印", "已打印"}));
  // The exchange refuses to cancel a cancelled bill and keeps it as it was.
  EXPECT_EQ(CJsNode3::GetInstance()->CancelDelivery(60001), 1);
  ASSERT_TRUE(driver.WaitFor([&] { return Received(200079).size() == 2; }));
  for (const exsim::SlBill& bill : desk->Bills())
    if (bill.id == 60001) EXPECT_EQ(bill.status, '2');
}

TEST_F(DeliveryPagesE2e, AHistoryQueryListsTheBillsRegisteredWithinItsDates) {
  ASSERT_NO_FATAL_FAILURE(LogInAndStart());
  ASSERT_TRUE(pages->ShowPage("提货查询"));
  ASSERT_TRUE(driver.Click(dlg, CJsNode4::kHistory));
  // The pickers follow the radio once the page has seen the click.
  ASSERT_TRUE(driver.WaitFor([&] { return dlg->GetControl(CJsNode4::kEnd)->IsEnabledForInput(); }));
  ASSERT_TRUE(driver.PickDate(dlg, CJsNode4::kStart, "2026-11-01"));
  ASSERT_TRUE(driver.SetDate(dlg, CJsNode4::kEnd, "2026-11-30"));
  ASSERT_TRUE(driver.Click(dlg, CJsNode4::kQuery));
  ASSERT_TRUE(driver.WaitFor([&] { return Received(500017).size() == 1; }));
  ASSERT_TRUE(driver.WaitFor([&] { return Rows(CJsNode4::kGrid) == 2; }));
  EXPECT_EQ(Column(CJsNode4::kGrid, 0), (std::vector<std::string>{"50002", "50001"}));
  EXPECT_EQ(Column(CJsNode4::kGrid, 8), (std::vector<std::string>{"2026-11-20", "2026-11-02"}));
  SavePng("divJsNode4");

  // One day: only the bill of that day.
  ASSERT_TRUE(driver.SetDate(dlg, CJsNode4::kStart, "2026-12-01"));
  ASSERT_TRUE(driver.SetDate(dlg, CJsNode4::kEnd, "2026-12-01"));
  ASSERT_TRUE(driver.Click(dlg, CJsNode4::kQuery));
  ASSERT_TRUE(driver.WaitFor([&] { return Rows(CJsNode4::kGrid) == 1; }));
  EXPECT_EQ(driver.GetCellText(dlg, CJsNode4::kGrid, 0, 0), "50003");
}

}  // namespace
