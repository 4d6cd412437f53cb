/*
 * Runs the custody application page: a list of plans, a goods filter to query them, and a form
 * that sends an application. Plans arrive through FillPlans, and OnListClick copies the chosen one
 * into the form's locked fields. DoSubmit later reads the form back from the controls, so the
 * texts on screen are the only link between the two steps. The goods and warehouse boxes are
 * emptied and refilled by the panel whenever the store's lists change.
 */
#include "dui/DuiComboBox.h"
#include "dui/DuiGridCtrl.h"
#include "pages/ComboItems.h"
#include "pages/TgNodes.h"
#include "session/SlDataStore.h"
#include "session/commands/SlRequests.h"

// Created on first use and never deleted, so pointers to it stay valid until the program ends.
CTgNode1* CTgNode1::GetInstance() {
  static CTgNode1* instance = new CTgNode1();
  return instance;
}

void CTgNode1::InitCtrls() {
  for (const char* name : {kGrid, "Tg_Node1_comb3", "Tg_Node1_comb4", "Tg_Node1_edt1", "Tg_Node1_edt2",
                           "Tg_Node1_edt3", "Tg_Node1_edt4", "Tg_Node1_edt5"})
    AddCtrl(name);
  // These three hold the plan's goods name, code and period; they are filled from the list and not
  // typed.
  for (const char* name : {"Tg_Node1_edt1", "Tg_Node1_edt5", "Tg_Node1_edt4"}) SetDisabled(name, true);
}

// Returns how many rows were added, 0 or 1. FillPlans adds this to its row index, so a plan whose
// goods are unknown to the store leaves no gap.
int CTgNode1::FillList(const stuEntrustPlan& plan, int row) {
  auto* grid = Ctrl<CDuiGridCtrl>(kGrid);
  if (grid == nullptr || m_pStore == nullptr) return 0;
  const auto goods = m_pStore->FindGoods(plan.ssGoodsCode, 2);
  if (!goods) return 0;
  std::lock_guard<std::recursive_mutex> lock(grid->RowLock());
  const int at = grid->InsertRow(row);
  grid->SetSubItem(at, 0, plan.ssGoodsCode);
  grid->SetSubItem(at, 1, goods->ssGoodsName);
  grid->SetSubItem(at, 2, plan.ssBeginDate + "/" + plan.ssEndDate);
  return 1;
}

void CTgNode1::FillPlans(const std::vector<stuEntrustPlan>& plans) {
  RefillGrid(kGrid, [&] {
    int row = 0;
    for (const stuEntrustPlan& plan : plans) row += FillList(plan, row);
  });
}

// Leaves the box with the "no filter" item chosen, which QueryPlan turns into an empty code.
void CTgNode1::ResetGoodsComb() {
  auto* box = Ctrl<CDuiComboBox>("Tg_Node1_comb4");
  if (box == nullptr) return;
  box->ClearItems();
  AddComboItem(*box, kNoFilter, kNoFilter);
  box->SetComboValue(kNoFilter);
}

void CTgNode1::AddGoodsComb(const stuSlGoods& goods) {
  // The user sees "code[name]", while the item's value is the bare code that QueryPlan sends.
  if (auto* box = Ctrl<CDuiComboBox>("Tg_Node1_comb4"))
    AddComboItem(*box, goods.ssGoodsCode + "[" + goods.ssGoodsName + "]", goods.ssGoodsCode);
}

void CTgNode1::ClearWareHouseComb() {
  if (auto* box = Ctrl<CDuiComboBox>("Tg_Node1_comb3")) box->ClearItems();
}

void CTgNode1::FillWareHouseComb(const stuWareHouse& wareHouse, int number) {
  // The value is the running number, but DoSubmit looks the warehouse up by the name shown.
  if (auto* box = Ctrl<CDuiComboBox>("Tg_Node1_comb3"))
    AddComboItem(*box, wareHouse.ssWareHouseName, std::to_string(number));
}

void CTgNode1::QueryPlan() {
  auto* box = Ctrl<CDuiComboBox>("Tg_Node1_comb4");
  if (box == nullptr || m_pStore == nullptr) return;
  std::string code = box->GetComboValue();
  if (SameCode(code, kNoFilter)) code.clear();
  Sent(CSlRequests(*m_pStore).QueryPlan(code));
}

int CTgNode1::OnListClick(int row) {
  auto* grid = Ctrl<CDuiGridCtrl>(kGrid);
  // A row outside the list leaves the form untouched and reports the click as not handled.
  if (grid == nullptr || row < 0 || row >= grid->GetRowCount()) return 0;
  const std::string code = grid->GetSubItemText(row, 0);
  SetText("Tg_Node1_edt4", grid->GetSubItemText(row, 2));
  SetText("Tg_Node1_edt5", code);
  SetText("Tg_Node1_edt1", m_pStore != nullptr ? m_pStore->GetGoodsName(code) : "");
  return 1;
}

// Each field is taken only if its control exists; otherwise the ticket keeps its default. Nothing
// is refused here, and an amount that cannot be read is sent as 0.
void CTgNode1::DoSubmit() {
  if (m_pStore == nullptr) return;
  stuSlEntrustApplyTicket ticket;
  int64_t operatorId = 0;
  Identity(ticket.iUid, operatorId);
  if (HasCtrl("Tg_Node1_edt4")) {
    // The plan period "begin/end"; a text without a "/" after its first
    // character names no period.
    const std::string period = GetText("Tg_Node1_edt4");
    const size_t slash = period.find('/');
    // Undoes the join made in FillList: "2024-01-01/2024-02-01" splits into the two dates, and
    // without a usable slash both stay at their defaults.
    if (slash != std::string::npos && slash > 0) {
      ticket.ssBeginDate = period.substr(0, slash);
      ticket.ssEndDate = period.substr(slash + 1);
    }
  }
  if (HasCtrl("Tg_Node1_edt5")) ticket.ssGoodsCode = GetText("Tg_Node1_edt5");
  if (HasCtrl("Tg_Node1_edt2")) ticket.ssRemarks = GetText("Tg_Node1_edt2");
  if (HasCtrl("Tg_Node1_comb3"))
    if (const auto wareHouse = m_pStore->FindWareHouse(GetText("Tg_Node1_comb3"), 1))
      ticket.iWareHouse = wareHouse->iWareHouseId;
  if (HasCtrl("Tg_Node1_edt3")) {
    double amount = 0;
    if (!ParseTypedNumber(GetText("Tg_Node1_edt3"), amount)) amount = 0;
    ticket.dbApplyAmount = amount;
  }
  Sent(CSlRequests(*m_pStore).ApplyEntrust(ticket));
}

// The goods filter "Tg_Node1_comb4" belongs to the plan query, not to the form, and keeps its
// choice.
void CTgNode1::ClearForm() {
  for (const char* name : {"Tg_Node1_edt1", "Tg_Node1_edt2", "Tg_Node1_edt3", "Tg_Node1_edt4", "Tg_Node1_edt5",
                           "Tg_Node1_comb3"})
    SetText(name, "");
}
