// The fixture of the panel tests: the panel bound into a host window of the
// test's own, driven headless against the issue-market store, whose trade
// frames a fake link records.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FakeLinkStoreTest.h"
#include "FakeSlChart.h"
#include "PanelHost.h"
#include "base/Gbk.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/SlDataStore.h"

namespace pagestest {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

class PanelPagesTest : public FakeLinkStoreTest, protected PanelHost {
 protected:
  explicit PanelPagesTest(const PanelHostLayout& layout = kTradeTree) : m_layout(layout) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(FakeLinkStoreTest::SetUp());
    store.SetChart(chart);
    ASSERT_NO_FATAL_FAILURE(PrepareStore());
    ASSERT_NO_FATAL_FAILURE(OpenPanel(store, m_layout));
  }
  void TearDown() override {
    ClosePanel();
    UnhookPanel();
    FakeLinkStoreTest::TearDown();
  }

  // What the session and the store hold before the panel is bound.
  virtual void PrepareStore() {
    AddGoods("SL001", "白银一号", '1');
    AddGoods("SL002", "白银二号", '1');
    AddGoods("SLX09", "特种商品", '2');
    SetBalance(1000000);  // 10000 yuan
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

  std::shared_ptr<FakeSlChart> chart = std::make_shared<FakeSlChart>();

 private:
  const PanelHostLayout m_layout;
};

}  // namespace pagestest
