/*
 * Lists the placements and sends the user's answer to one of them. OnListClick finds the placement
 * by the number in the clicked row, shows it and keeps its id in m_iSelected, which
 * SubmitPlacement answers. OnButton leads to the agreement reader, to the confirmation or to the
 * cancellation. A confirmation must pass CheckInput first, a cancellation need not, and both wait
 * for a yes in a message box.
 */
#include <cstdlib>

#include "dui/DuiButton.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"
#include "pages/FxNodes.h"
#include "session/SlDataStore.h"
#include "session/commands/SlRequests.h"
#include "session/sl/SlCodeTexts.h"
#include "session/sl/SlNumbers.h"

namespace {
constexpr int kConfirmPlacement = 200089;
constexpr const char* kQuantity = "Fx_Node2_edt6";
constexpr const char* kAgreed = "Fx_Node2_chk1";

// A function-local static is built on first use, so the lock exists even when a reader is set
// during static initialisation.
std::mutex& ReaderLock() {
  static std::mutex lock;
  return lock;
}
CFxNode2::AgreementReader& Reader() {
  static CFxNode2::AgreementReader reader;
  return reader;
}

}  // namespace

CFxNode2* CFxNode2::GetInstance() {
  static CFxNode2* instance = new CFxNode2();
  return instance;
}

void CFxNode2::SetAgreementReader(AgreementReader reader) {
  std::lock_guard<std::mutex> lock(ReaderLock());
  Reader() = std::move(reader);
}

void CFxNode2::InitCtrls() {
  for (const char* name : {kGrid, kAgreed, "Fx_Node2_edt1", "Fx_Node2_edt2", "Fx_Node2_edt3", "Fx_Node2_edt4",
                           "Fx_Node2_edt5", kQuantity, "Fx_Node2_btn1", "Fx_Node2_btn2", "Fx_Node2_btn3"})
    AddCtrl(name);
  // The quantity starts locked as well; OnListClick opens it when the placement is not a sale.
  for (const char* name : {"Fx_Node2_edt1", "Fx_Node2_edt2", "Fx_Node2_edt3", "Fx_Node2_edt4", kQuantity})
    SetDisabled(name, true);
}

// Column 2 must stay the placement's number, because OnListClick reads it from there.
int CFxNode2::FillList(const stuSlPurchase& p, int row) {
  auto* grid = Ctrl<CDuiGridCtrl>(kGrid);
  if (grid == nullptr) return 0;
  const stuRowGoods g = RowGoods(m_pStore, p);
  const std::string cells[] = {
      p.ssGoodsCode,
      g.name,
      std::to_string(p.iPurchaseId),
      GetDirectionText(p.eDirection),
      FormatPrice(p.iIissuePrice, "0", g.decimals),
      FormatPrice(p.dbPurchaseNum, "0", 0),
      FormatPrice(p.dbBallotNum, "0", 0),
      FormatPrice(p.iPurchaseFunds, "0", 2),
      FormatPrice(p.dbBussinessFunds, "0", 2),
      p.ssPurchaseTime,
      p.ssBusinessTime,
      GetPlacementStatusText(p.cStatus),
  };
  InsertGridRow(*grid, row, cells);
  return 1;
}

void CFxNode2::FillPlacements(const std::vector<stuSlPurchase>& placements) {
  RefillGrid(kGrid, [&] {
    int row = 0;
    for (const stuSlPurchase& p : placements) row += FillList(p, row);
  });
  ClearForm();
}

void CFxNode2::ClearForm() {
  for (const char* name : {"Fx_Node2_edt1", "Fx_Node2_edt2", "Fx_Node2_edt3", "Fx_Node2_edt4", "Fx_Node2_edt5",
                           kQuantity})
    SetText(name, "");
  SetDisabled(kQuantity, true);
}

int CFxNode2::OnListClick(int row) {
  auto* grid = Ctrl<CDuiGridCtrl>(kGrid);
  if (grid == nullptr || m_pStore == nullptr || row < 0 || row >= grid->GetRowCount()) return 0;
  const std::string number = grid->GetSubItemText(row, 2);
  if (number.empty()) return 0;
  // The grid holds only formatted text, so the record itself is fetched again from the store; one
  // that has gone leaves the form as it is.
  const auto p = m_pStore->FindPlacement(std::strtoll(number.c_str(), nullptr, 10));
  if (!p) return 0;
  const stuRowGoods g = RowGoods(m_pStore, *p);
  m_iSelected = p->iPurchaseId;
  SetText("Fx_Node2_edt1", std::to_string(p->iPurchaseId));
  SetText("Fx_Node2_edt2", p->ssGoodsCode);
  SetText("Fx_Node2_edt3", g.name);
  SetText("Fx_Node2_edt4", FormatPrice(p->iIissuePrice, "0", g.decimals));
  SetText("Fx_Node2_edt5", FormatPrice(p->dbPurchaseNum, "0", 0));
  SetText(kQuantity, FormatPrice(p->dbPurchaseNum, "0", 0));
  // A seller's quantity is fixed at the amount of the placement; a buyer may enter less.
  SetDisabled(kQuantity, p->eDirection == 's');
  return 1;
}

int CFxNode2::OnButton(const std::string& name) {
  if (SameCode(name, "Fx_Node2_btn1")) {
    AgreementReader reader;
    {
      // The reader is copied and then called without the lock: it may run for a long time, and one
      // that called SetAgreementReader would otherwise block on this non-recursive mutex.
      std::lock_guard<std::mutex> lock(ReaderLock());
      reader = Reader();
    }
    // The box is ticked when the reader returns true; otherwise it keeps its state.
    if (reader && reader(m_pParentWnd))
      if (auto* agreed = Ctrl<CDuiCheckButton>(kAgreed)) agreed->SetCheck(TRUE);
  } else if (SameCode(name, "Fx_Node2_btn2")) {
    SubmitPlacement(true);
  } else if (SameCode(name, "Fx_Node2_btn3")) {
    SubmitPlacement(false);
  }
  return 1;
}

// Accepts a quantity above 0 up to the placement's own: of 100, the text 100 passes while 0 and
// 101 are refused. A page without the quantity edit or the check box skips that check.
bool CFxNode2::CheckInput(double preQuantity) const {
  if (HasCtrl(kQuantity)) {
    double quantity = 0;
    // A text that is not one finite number is as wrong as a quantity out of range.
    if (!ParseTypedNumber(GetText(kQuantity), quantity) || quantity > preQuantity || quantity <= 0) {
      Tell("配售数量错误.");
      return false;
    }
  }
  auto* agreed = Ctrl<CDuiCheckButton>(kAgreed);
  if (agreed != nullptr && !agreed->GetCheck()) {
    Tell("请阅读并同意《协议配售确认书》.");
    return false;
  }
  return true;
}

void CFxNode2::SubmitPlacement(bool confirm) {
  if (m_pStore == nullptr) return;
  // Read once, so the question and the answer name the same placement even if another row is
  // clicked while the message box is open.
  const int64_t selected = m_iSelected.load();
  const auto p = m_pStore->FindPlacement(selected);
  if (!p) return;
  if (confirm && !CheckInput(p->dbPurchaseNum)) return;
  stuSlPlacementAnswer item;
  item.iPlaceIntentionId = selected;
  if (p->eDirection == 's') {
    // The seller's amount comes from the record, not from the edit.
    item.dbAmount = p->dbPurchaseNum;
    item.iOperatorType = confirm ? kPlacementSellConfirm : kPlacementSellCancel;
  } else {
    // Without the quantity edit a buyer takes what was offered.
    double amount = p->dbPurchaseNum;
    // A confirmation with an unreadable text has already been stopped by CheckInput, so the 0 is
    // for cancellations.
    if (HasCtrl(kQuantity) && !ParseTypedNumber(GetText(kQuantity), amount)) amount = 0;
    item.dbAmount = amount;
    item.iOperatorType = confirm ? kPlacementBuyConfirm : kPlacementBuyCancel;
  }
  const std::string question =
      (confirm ? "您确认同意协议配售单:" : "您确认撤销协议配售单:") + std::to_string(selected) + " 吗？";
  if (DuiSystem::MessageBox(m_pParentWnd, question, "提示", MB_YESNO) != IDYES) return;
  Sent(CSlRequests(*m_pStore).SubmitPlacement(item));
}
