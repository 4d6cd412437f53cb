/*
 * Runs the subscription page: it lists the goods on offer, narrows the list by code and sends a
 * subscription. FillGoods keeps a copy of the list in m_goods and rebuilds both combo boxes and
 * the grid; FilterList refills the grid from that copy without a new request. OnListClick looks
 * the clicked goods up in the store and fills the form, from which DoSubmit reads back the code
 * and the quantity.
 */
#include <cmath>

#include "dui/DuiComboBox.h"
#include "dui/DuiGridCtrl.h"
#include "pages/ComboItems.h"
#include "pages/FxNodes.h"
#include "session/SlDataStore.h"
#include "session/commands/SlRequests.h"
#include "session/sl/SlNumbers.h"

namespace {
constexpr int kSubscribe = 200025;
}  // namespace

// Created on the first call and not deleted here, so the pointer stays valid until the process
// ends.
CFxNode1* CFxNode1::GetInstance() {
  static CFxNode1* instance = new CFxNode1();
  return instance;
}

void CFxNode1::InitCtrls() {
  for (const char* name : {kGrid, "Fx_Node1_comb1", "Fx_Node1_comb2", "Fx_Node1_edt1", "Fx_Node1_edt2",
                           "Fx_Node1_edt3", "Fx_Node1_edt4"})
    AddCtrl(name);
  // Name, price and largest quantity are filled in by OnListClick; code and quantity stay open for
  // input.
  for (const char* name : {"Fx_Node1_edt1", "Fx_Node1_edt2", "Fx_Node1_edt3"}) SetDisabled(name, true);
}

// The filter box starts with a selected "no filter" item; the order box gets none, as a
// subscription needs one goods.
void CFxNode1::ResetGoodsComb() {
  if (auto* box = Ctrl<CDuiComboBox>("Fx_Node1_comb1")) box->ClearItems();
  if (auto* filter = Ctrl<CDuiComboBox>("Fx_Node1_comb2")) {
    filter->ClearItems();
    AddComboItem(*filter, kNoFilter, "0");
    filter->SetComboValue("0");
  }
}

void CFxNode1::AddGoodsComb(const stuSlGoods& goods, int index) {
  auto* box = Ctrl<CDuiComboBox>("Fx_Node1_comb1");
  if (box == nullptr) return;
  const std::string value = std::to_string(index);
  AddComboItem(*box, goods.ssGoodsCode, value);
  if (auto* filter = Ctrl<CDuiComboBox>("Fx_Node1_comb2")) AddComboItem(*filter, goods.ssGoodsCode, value);
}

int CFxNode1::FillList(const stuSlGoods& goods, int row) {
  auto* grid = Ctrl<CDuiGridCtrl>(kGrid);
  if (grid == nullptr) return 0;
  const std::string cells[] = {
      goods.ssGoodsCode,
      goods.ssGoodsName,
      FormatPrice(goods.iIssuePrice, "0", goods.iMinDecimal),
      FormatPrice(goods.dbCanPurchaseAmount, "0", 0),
      FormatPrice(goods.dbMinpurChase, "0", 0),
      FormatPrice(goods.dbMaxpurChase, "0", 0),
      FormatPrice(goods.dbSteppurChase, "0", 0),
      goods.ssIssueStartTime,
      goods.ssIssueEndTime,
  };
  InsertGridRow(*grid, row, cells);
  return 1;
}

// An empty code lists every goods. The row number advances by what FillList returns, so goods that
// are filtered out leave no gaps.
void CFxNode1::FillRows(const std::vector<stuSlGoods>& goods, const std::string& code) {
  RefillGrid(kGrid, [&] {
    int row = 0;
    for (const stuSlGoods& g : goods)
      if (code.empty() || SameCode(code, g.ssGoodsCode)) row += FillList(g, row);
  });
}

void CFxNode1::FillGoods(const std::vector<stuSlGoods>& goods) {
  {
    // The lock covers the copy alone; the controls are filled after it is released.
    std::lock_guard<std::mutex> lock(m_cs);
    m_goods = goods;
  }
  ResetGoodsComb();
  for (size_t i = 0; i < goods.size(); ++i) AddGoodsComb(goods[i], static_cast<int>(i));
  FillRows(goods, "");
}

void CFxNode1::FilterList() {
  std::string code = GetText("Fx_Node1_comb2");
  if (SameCode(code, kNoFilter)) code.clear();
  // Works on a copy, so a FillGoods on another thread cannot change the list while it is being
  // walked.
  std::vector<stuSlGoods> goods;
  {
    std::lock_guard<std::mutex> lock(m_cs);
    goods = m_goods;
  }
  FillRows(goods, code);
}

void CFxNode1::ClearForm() {
  for (const char* name : {"Fx_Node1_comb1", "Fx_Node1_edt1", "Fx_Node1_edt2", "Fx_Node1_edt3", "Fx_Node1_edt4"})
    SetText(name, "");
}

// The whole quantity the funds can pay, charge included. With funds 1000, price 10 and unit 5, a
// fixed charge of 2 gives 1000 / (2 + 50) = 19.2, so 19; a rate of 0.02 gives 1000 / 10.2 / 5 =
// 19.6, also 19. A price near 0 gives 0 instead of a division by it.
double CFxNode1::MaxQuantity(const stuSlGoods& goods, double funds) {
  double rate = GetChargeRate(&goods);
  if (rate < 0.0001) rate = 0;
  const double price = goods.iIssuePrice;
  if (price <= 0.0001) return 0;
  // A goods without an agreed unit counts as 1, which also keeps the divisor above 0.
  const double unit = goods.dbAgreeUnit < 0.0001 ? 1 : goods.dbAgreeUnit;
  // A fixed charge is paid per unit on top of the price of a unit; a rate is
  // a share of the price.
  const double quantity =
      goods.chIssueChargeType == '2' ? funds / (rate + price * unit) : funds / (price * (1 + rate)) / unit;
  return quantity > 0 ? std::floor(quantity) : 0;
}

int CFxNode1::OnListClick(int row) {
  auto* grid = Ctrl<CDuiGridCtrl>(kGrid);
  if (grid == nullptr || m_pStore == nullptr || row < 0 || row >= grid->GetRowCount()) return 0;
  const auto goods = m_pStore->FindGoods(grid->GetSubItemText(row, 0), 1);
  if (!goods) return 0;
  SetText("Fx_Node1_comb1", goods->ssGoodsCode);
  SetText("Fx_Node1_edt1", goods->ssGoodsName);
  SetText("Fx_Node1_edt2", FormatPrice(goods->iIssuePrice, "0", goods->iMinDecimal));
  SetText("Fx_Node1_edt3", FormatPrice(MaxQuantity(*goods, m_pStore->Fund().iBalance), "0", 0));
  return 1;
}

void CFxNode1::DoSubmit() {
  if (m_pStore == nullptr) return;
  stuSlPurchaseTicket ticket;
  if (HasCtrl("Fx_Node1_comb1")) ticket.ssGoodsCode = GetText("Fx_Node1_comb1");
  if (HasCtrl("Fx_Node1_edt4")) {
    double quantity = 0;
    // A text that is not a number is passed on as 0 instead of stopping the submit here.
    if (!ParseTypedNumber(GetText("Fx_Node1_edt4"), quantity)) quantity = 0;
    ticket.dbPurchasenum = quantity;
  }
  Sent(CSlRequests(*m_pStore).Subscribe(ticket));
}
