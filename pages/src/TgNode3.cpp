/*
 * Lists unpaid applications, shows the details of the clicked one and sends the fee payment for
 * it. DoQuery requests the list and FillOrders puts the orders it is given into the grid.
 * OnListClick links the grid to the payment: it stores the clicked order's id in m_iOrderId, which
 * DoSubmit later sends.
 */
#include <cstdlib>

#include "dui/DuiComboBox.h"
#include "dui/DuiGridCtrl.h"
#include "pages/ComboItems.h"
#include "pages/TgNodes.h"
#include "session/SlDataStore.h"
#include "session/commands/SlRequests.h"
#include "session/sl/SlCodeTexts.h"
#include "session/sl/SlNumbers.h"

namespace {
constexpr const char* kGoodsBox = "Tg_Node3_comb2";

// Two decimals without grouping, so 1234.5 becomes "1234.50". snprintf cuts a longer result to 63
// characters and still ends it with a zero byte.
std::string Fixed2(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}
}  // namespace

CTgNode3* CTgNode3::GetInstance() {
  static CTgNode3* instance = new CTgNode3();
  return instance;
}

void CTgNode3::InitCtrls() {
  for (const char* name : {kGrid, "Tg_Node3_edt5", kGoodsBox, "Tg_Node3_edt1", "Tg_Node3_edt2", "Tg_Node3_edt3",
                           "Tg_Node3_edt4"})
    AddCtrl(name);
}

void CTgNode3::DoQuery(int all) {
  if (!HasCtrl(kGoodsBox) || m_pStore == nullptr) return;
  std::string code = GetText(kGoodsBox);
  // An empty code stands for all goods. A nonzero `all` overrides whatever the box holds, but the
  // box itself is left unchanged.
  if (SameCode(code, kNoFilter) || all != 0) code.clear();
  const E_SendResult sent = CSlRequests(*m_pStore).QueryUnpaid(code);
  // The query button is told of a query that did not go out; the store's refresh of all is not.
  if (all == 0) Sent(sent);
}

int CTgNode3::FillList(const stuEntrustApply& a, int row) {
  auto* grid = Ctrl<CDuiGridCtrl>(kGrid);
  if (grid == nullptr) return 0;
  const std::string cells[] = {
      std::to_string(a.iEntrutApplyId),
      a.ssGoodsCode,
      CustodyGoodsName(m_pStore, a),
      CustodyWareHouseName(m_pStore, a),
      FormatPrice(a.dbApplyAmount, "0", 0),
      FormatPrice(a.dbImportAmount, "0", 0),
      FormatPrice(a.iListingFunds, "0", 2),
      FormatPrice(a.iLateFees, "0", 2),
      GetAuditStatusText(a.eApplyStatus),
      a.cPayState,
  };
  InsertGridRow(*grid, row, cells);
  return 1;
}

void CTgNode3::FillOrders(const std::vector<stuEntrustApply>& orders) {
  RefillGrid(kGrid, [&] {
    int row = 0;
    // The index moves on only by the rows FillList really inserted, so the rows stay contiguous
    // from 0.
    for (const stuEntrustApply& a : orders) row += FillList(a, row);
  });
}

void CTgNode3::ResetGoodsComb() {
  auto* box = Ctrl<CDuiComboBox>(kGoodsBox);
  if (box == nullptr) return;
  box->ClearItems();
  AddComboItem(*box, kNoFilter, kNoFilter);
  box->SetComboValue(kNoFilter);
}

void CTgNode3::AddGoodsComb(const stuSlGoods& goods, int number) {
  if (auto* box = Ctrl<CDuiComboBox>(kGoodsBox)) AddComboItem(*box, goods.ssGoodsCode, std::to_string(number));
}

// Returns 1 when the row led to an order, 0 otherwise. Each early return comes before the first
// SetText, so a failed click leaves both the detail fields and the selected order as they were.
int CTgNode3::OnListClick(int row) {
  auto* grid = Ctrl<CDuiGridCtrl>(kGrid);
  if (grid == nullptr || m_pStore == nullptr || row < 0 || row >= grid->GetRowCount()) return 0;
  // Column 0 carries the application id that FillList wrote there, so moving that column would
  // break this lookup. The order is then taken from the store rather than from the formatted
  // cells.
  const std::string first = grid->GetSubItemText(row, 0);
  if (first.empty()) return 0;
  const auto order = m_pStore->FindEntrustApply(std::strtoll(first.c_str(), nullptr, 10));
  if (!order) return 0;
  SetText("Tg_Node3_edt5", order->ssGoodsCode);
  SetText("Tg_Node3_edt1", CustodyGoodsName(m_pStore, *order));
  SetText("Tg_Node3_edt2", Fixed2(order->dbApplyAmount));
  SetText("Tg_Node3_edt3", Fixed2(order->dbImportAmount));
  SetText("Tg_Node3_edt4", Fixed2(order->iLateFees));
  m_iOrderId = order->iEntrutApplyId;
  return 1;
}

void CTgNode3::DoSubmit() {
  if (m_pStore == nullptr) return;
  int64_t uid = 0, operatorId = 0;
  Identity(uid, operatorId);
  // Pays for the order of the last successful click; the detail fields are not read back.
  Sent(CSlRequests(*m_pStore).PayListingFee(uid, m_iOrderId.load()));
}
