// The fixture of the panel tests: the panel bound into a host window of the
// test's own, driven headless against the issue-market store, whose trade
// frames a fake link records.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FakeLinkPort.h"
#include "FakeSlChart.h"
#include "RequiredFields.h"
#include "TradeFrame.h"
#include "base/Gbk.h"
#include "base/Trace.h"
#include "dui/DlgBase.h"
#include "dui/DuiDriver.h"
#include "dui/DuiHandler.h"
#include "dui/DuiSystem.h"
#include "pages/PanelPages.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/SlDataStore.h"
#include "skin/EmbeddedSkin.h"

namespace pagestest {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

// The host window's handler: what the main window does for the panel.
class HostHandler : public CDuiHandler {
 public:
  std::shared_ptr<CSlPanelPages> pages;
  LRESULT OnDuiMessage(UINT, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam) override {
    auto p = pages;
    return p ? p->RoutePageMessage(name, msg, wParam, lParam) : 0;
  }
};

class PanelPagesTest : public ::testing::Test {
 protected:
  PanelPagesTest() : port(new FakeLinkPort), comm(&session, std::unique_ptr<CLinkPort>(port)) {}

  void SetUp() override {
    if (std::getenv("KORVANE_TRACE") == nullptr) base::SetTraceSink([](std::string_view) {});
    setenv("KORVANE_HEADLESS", "1", 1);
    RegisterKorvaneSkin();
    new DuiSystem(nullptr, 0, kEmbeddedSkinName, 1115, 102, "");
    ASSERT_TRUE(DuiSystem::Instance()->IsSkinLoaded());
    {
      std::lock_guard<base::CriticalSection> lock(session.m_csData);
      session.m_strUserId = "8001";
      session.m_iMemberId = 77;
      session.m_iUserType = 'P';
    }
    store.m_pComm = &comm;
    store.SetChart(chart);
    AddGoods("SL001", "白银一号", '1');
    AddGoods("SL002", "白银二号", '1');
    AddGoods("SLX09", "特种商品", '2');
    SetBalance(1000000);  // 10000 yuan

    // The host window: the 交易 tree on the left, the page host on the right.
    dlg = DuiSystem::CreateDialogByName("divJyTree");
    ASSERT_NE(dlg, nullptr);
    dlg->MoveWindow(0, 0, 1500, 340);
    if (auto* tree = dlg->GetControl("Jy_Tree")) tree->SetPositionText("0,0,150,-0");
    auto* host = DuiSystem::CreateControlByName("div", dlg, dlg->GetRoot());
    host->SetName("RightDisplay");
    host->SetPositionText("151,0,-0,-0");
    dlg->GetRoot()->AddControl(host);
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

  void TearDown() override {
    store.SetPages(nullptr);
    store.SetOrderPages(nullptr);
    if (dlg != nullptr) dlg->EndDialog(0);
    if (runner.joinable()) runner.join();
    handler->pages.reset();
    DuiSystem::RemoveHandler(handler);
    pages.reset();
    DuiSystem::Release();
  }

  void AddGoods(const std::string& code, const std::string& name, char kind) {
    proto::OutSLGoods g;
    g.set_ssgoodscode(code);
    g.set_ssgoodsname(base::Utf8ToGbk(name));
    g.set_imindecimal(2);
    g.set_dbagreeunit(1);
    g.set_chtradechargetype('1');
    g.set_dbbuyopencharge(0.5);
    g.set_chupdowntype('1');
    g.set_dbupdownupperlimit(10);
    g.set_dbupdownlowerlimit(5);
    g.set_icloseprice(1000);
    g.set_cissuestatus('5');
    g.set_chgoodtype(kind);
    store.AddGoods(g);
  }
  void Answer(int32_t id, google::protobuf::Message& msg) {
    FillRequired(msg);
    const auto frame = BuildTradeFrame(id, 8001, &msg);
    store.OnTradeMessage(frame.data(), frame.size());
  }
  void SetBalance(int64_t hundredths) {
    proto::SLOutGetUserFundRes res;
    res.mutable_outuserfund()->set_ibalance(hundredths);
    Answer(200045, res);
  }
  // A quote of SL001: previous close 10.00, last 10.50, three levels a side.
  void QuoteSl001(uint32_t last = 1050) {
    stuSlQuoteRow row;
    row.strCode = "SL001";
    row.quote.strCode = "SL001";
    row.quote.uiPreClose = 1000;
    row.quote.uiLast = last;
    row.quote.dbCurVolume = 12;
    for (int i = 0; i < 3; ++i) {
      row.quote.depth[2 * i] = {static_cast<uint32_t>(1049 - i), 10.0 + i};
      row.quote.depth[2 * i + 1] = {static_cast<uint32_t>(1051 + i), 20.0 + i};
    }
    chart->UpdateQuoteRow(row);
  }
  // The trade frames of one id that the store sent, whole.
  std::vector<std::vector<uint8_t>> Sent(int32_t id) {
    std::vector<std::vector<uint8_t>> out;
    for (auto& bytes : port->Sent(E_LinkId_Trade))
      if (auto f = ReadTradeFrame(bytes.data(), bytes.size()); f && f->iMsgId == id) out.push_back(std::move(bytes));
    return out;
  }
  static bool Body(const std::vector<uint8_t>& bytes, google::protobuf::MessageLite& msg) {
    auto f = ReadTradeFrame(bytes.data(), bytes.size());
    return f && ParseTradeBody(*f, msg);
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
  std::string Title(const std::string& name) { return driver.GetControlTitle(dlg, name); }
  void Type(const std::string& control, const std::string& text) {
    ASSERT_TRUE(driver.TypeText(dlg, control, text)) << control;
  }
  void SavePng(const std::string& name) {
    const char* dir = std::getenv("KORVANE_PNG_DIR");
    if (dir != nullptr) driver.SaveWindowPng(dlg, std::string(dir) + "/" + name + ".png");
  }

  CDataProcess session;
  FakeLinkPort* port;
  CClientComm comm;
  CSlDataStore store;
  std::shared_ptr<FakeSlChart> chart = std::make_shared<FakeSlChart>();
  HostHandler* handler = new HostHandler;  // the toolkit owns it once added
  CDlgBase* dlg = nullptr;
  std::shared_ptr<CSlPanelPages> pages;
  CDuiDriver driver;
  std::thread runner;
};

}  // namespace pagestest
