/*
 * Collects the filters of a list of applications, asks the store's request layer for the matches
 * and shows the applications it is handed as grid rows. InitCtrls registers the controls first,
 * since DoQuery reads a filter only when its control is there. Results arrive separately through
 * FillApplies, which rebuilds the grid by way of FillList. The two free functions at the top turn
 * codes into names and also serve the CTgNode3 page.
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

// The application's own name wins; the store is asked only when that name is empty. Without a
// store, or for goods it does not know, the result is empty, so the cell stays blank.
std::string CustodyGoodsName(CSlDataStore* store, const stuEntrustApply& apply) {
  if (!apply.ssGoodsName.empty() || store == nullptr) return apply.ssGoodsName;
  const auto goods = store->FindGoods(apply.ssGoodsCode);
  return goods ? goods->ssGoodsName : "";
}

std::string CustodyWareHouseName(CSlDataStore* store, const stuEntrustApply& apply) {
  const std::string id = std::to_string(apply.iWareHouse);
  if (store == nullptr) return id;
  const auto wareHouse = store->FindWareHouse(id, 0);
  // The id is compared again so that a lookup matching some other warehouse is not shown under
  // this one. On any miss the number itself is shown, so warehouse 7 appears as "7".
  return wareHouse && wareHouse->iWareHouseId == apply.iWareHouse ? wareHouse->ssWareHouseName : id;
}

namespace {
constexpr const char* kStart = "Tg_Node2_nw1";
constexpr const char* kEnd = "Tg_Node2_nw2";
}  // namespace

CTgNode2* CTgNode2::GetInstance() {
  // Created on the first call and never deleted, so no destructor runs at program exit.
  static CTgNode2* instance = new CTgNode2();
  return instance;
}

void CTgNode2::InitCtrls() {
  for (const char* name : {kGrid, "Tg_Node2_Comb1", "Tg_Node2_Comb2", "Tg_Node2_Comb3", "Tg_Node2_Comb4",
                           "Tg_Node2_Comb5", "Tg_Node2_rbtn1", "Tg_Node2_rbtn2"})
    AddCtrl(name);
  // The filters start on their first item, "不限".
  for (const char* name : {"Tg_Node2_Comb1", "Tg_Node2_Comb2", "Tg_Node2_Comb3"})
    if (auto* filter = Ctrl<CDuiComboBox>(name); filter != nullptr && filter->GetSelectItem() < 0)
      filter->SetSelectItem(0);
  for (const char* picker : {kStart, kEnd}) {
    AddCtrl(picker);
    InitDatePicker(picker, true);
  }
}

// Turns a state box value into the one-character status of the query: "1" gives '1', "9" gives
// '9', and "10" gives ':', the character after '9'. Text without a leading number, 0 and anything
// above 10 give 0, which DoQuery takes as no state filter.
int CTgNode2::AuditStateOf(const std::string& value) {
  const long long n = std::strtoll(value.c_str(), nullptr, 10);
  return n >= 1 && n <= 10 ? '0' + static_cast<int>(n) : 0;
}

void CTgNode2::DoQuery() {
  if (m_pStore == nullptr) return;
  stuSlEntrustApplyQuery query;
  int64_t operatorId = 0;
  Identity(query.iUid, operatorId);
  if (HasCtrl("Tg_Node2_Comb1")) {
    const std::string code = GetText("Tg_Node2_Comb1");
    // An empty box filters nothing either.
    if (!code.empty() && !SameCode(code, kNoFilter)) query.ssGoodsCode = code;
  }
  // The box holds a name, while the query needs an id. A name the store does not find leaves
  // iWareHouse at its initial value.
  if (HasCtrl("Tg_Node2_Comb2"))
    if (const auto wareHouse = m_pStore->FindWareHouse(GetText("Tg_Node2_Comb2"), 1))
      query.iWareHouse = wareHouse->iWareHouseId;
  if (auto* states = Ctrl<CDuiComboBox>("Tg_Node2_Comb3"))
    if (const int state = AuditStateOf(states->GetComboValue()))
      query.eApplyStatus = static_cast<char>(state);
  // Both dates go as chosen: this query takes a span in either order.
  if (HasCtrl(kStart)) query.ssBeginDate = GetDateText(kStart);
  if (HasCtrl(kEnd)) query.ssEndDate = GetDateText(kEnd);
  Sent(CSlRequests(*m_pStore).QueryEntrustApplies(query));
}

void CTgNode2::CancelApply(int64_t applyId) {
  if (m_pStore == nullptr || applyId <= 0) return;
  Sent(CSlRequests(*m_pStore).CancelApply(applyId));
}

int CTgNode2::FillList(const stuEntrustApply& a, int row) {
  auto* grid = Ctrl<CDuiGridCtrl>(kGrid);
  if (grid == nullptr) return 0;
  const std::string cells[] = {
      std::to_string(a.iEntrutApplyId),
      a.ssGoodsCode,
      CustodyGoodsName(m_pStore, a),
      CustodyWareHouseName(m_pStore, a),
      FormatPrice(a.dbApplyAmount, "0", 2),
      FormatPrice(a.dbImportAmount, "0", 2),
      a.ssStartdate + "-" + a.ssEnddate,
      FormatPrice(a.iListingFunds, "0", 2),
      FormatPrice(a.iLateFees, "0", 2),
      GetAuditStatusText(a.eApplyStatus),
      a.sApplytime,
      a.ssAuditTime,
      a.ssAuditRemarks,
  };
  InsertGridRow(*grid, row, cells);
  // The result is the number of rows added, which FillApplies adds to its row index; without a
  // grid it is 0 and the index stays put.
  return 1;
}

void CTgNode2::FillApplies(const std::vector<stuEntrustApply>& applies) {
  RefillGrid(kGrid, [&] {
    int row = 0;
    for (const stuEntrustApply& a : applies) row += FillList(a, row);
  });
}

void CTgNode2::ResetGoodsComb() {
  auto* box = Ctrl<CDuiComboBox>("Tg_Node2_Comb1");
  if (box == nullptr) return;
  // Clearing first drops the goods of an earlier fill, and the no-filter entry is then chosen
  // again.
  box->ClearItems();
  AddComboItem(*box, kNoFilter, kNoFilter);
  box->SetComboValue(kNoFilter);
}

void CTgNode2::AddGoodsComb(const stuSlGoods& goods, int number) {
  if (auto* box = Ctrl<CDuiComboBox>("Tg_Node2_Comb1")) AddComboItem(*box, goods.ssGoodsCode, std::to_string(number));
}

void CTgNode2::ClearWareHouseComb() {
  // A filter box: "不限" names no warehouse, so it filters nothing.
  auto* box = Ctrl<CDuiComboBox>("Tg_Node2_Comb2");
  if (box == nullptr) return;
  box->ClearItems();
  AddComboItem(*box, kNoFilter, "0");
  box->SetComboValue("0");
}

// DoQuery looks the warehouse up by the name shown here, not by the number. A number of 0 would
// share its value with the no-filter entry.
void CTgNode2::FillWareHouseComb(const stuWareHouse& wareHouse, int number) {
  if (auto* box = Ctrl<CDuiComboBox>("Tg_Node2_Comb2"))
    AddComboItem(*box, wareHouse.ssWareHouseName, std::to_string(number));
}
