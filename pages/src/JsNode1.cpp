/*
 * Runs a delivery application form and the grid of bills that are still open. A timer tick first
 * serves the type-ahead of the code box and then refreshes the form: a new code resets the
 * dependent fields, an unchanged one only recomputes the quantity. Submitting reads the controls
 * afresh into a ticket and passes it to the request layer. The last code taken is the shared state
 * that tells these two refresh cases apart, and m_cs guards it.
 */
#include "dui/DuiComboBox.h"
#include "dui/DuiDateTime.h"
#include "dui/DuiGridCtrl.h"
#include "pages/JsNodes.h"
#include "session/SlDataStore.h"
#include "session/commands/SlRequests.h"
#include "session/sl/SlCodeTexts.h"
#include "session/sl/SlNumbers.h"

namespace {
constexpr int kNewDelivery = 200077;
constexpr const char* kNoWareHouse = "0";  // the skin's "不限" item
}  // namespace

// The test compares characters: '0', '1' and '3' to '7' are open, while '2', '8' and '9' are not.
bool IsOpenBill(const stuSlDelivery& bill) { return bill.chDeliveryStatus < '8' && bill.chDeliveryStatus != '2'; }

// Falls back to the name stored in the bill, with an empty unit, when there is no store or the
// goods are unknown. The order of the returned texts is the column order of the grid.
std::vector<std::string> BillCells(const stuSlDelivery& bill, CSlDataStore* store) {
  std::string name = bill.szGoodsName, unit;
  if (store != nullptr)
    if (const auto goods = store->FindGoods(bill.szGoodsCode)) {
      name = goods->ssGoodsName;
      unit = goods->ssDeliveryUnit;
    }
  return {std::to_string(bill.iDeliveryID),
          bill.szGoodsCode,
          name,
          bill.szWareHouseName,
          std::to_string(bill.iDeliveryPiece),
          FormatPrice(bill.dbDeliveryAmount, "0", 0),
          unit,
          bill.szExpiredDate,
          bill.szApplyDate,
          GetBillStatusText(bill.chDeliveryStatus)};
}

CJsNode1* CJsNode1::GetInstance() {
  static CJsNode1* instance = new CJsNode1();
  return instance;
}

void CJsNode1::InitCtrls() {
  {
    // The inner block ends the lock before the controls are touched.
    std::lock_guard<std::mutex> lock(m_cs);
    m_strLastCode.clear();  // a new form: nothing refreshed for yet
  }
  for (const char* name : {kGrid, kCodeBox, kWareHouseBox, "Js_n1_d2_comb1", kNameEdit, kPiecesEdit, kAmountEdit,
                           kDeliverable, kDatePicker, kSubmit, "Js_n1_d2_btn1"})
    AddCtrl(name);
  // Name and amount are filled by RefreshForm, so the user gets no say in them.
  SetDisabled(kNameEdit, true);
  SetDisabled(kAmountEdit, true);
  InitDatePicker(kDatePicker, true);
}

std::string CJsNode1::GetLastCode() const {
  std::lock_guard<std::mutex> lock(m_cs);
  return m_strLastCode;
}

void CJsNode1::OnTimerCode(bool windowActive) {
  // Has to run before RefreshForm, which stores the current code as the last one; afterwards the
  // two would no longer differ.
  TypeAhead(kCodeBox, GetLastCode(), windowActive);
  RefreshForm("");
}

void CJsNode1::RefreshForm(const std::string& typed) {
  // An empty argument, as the timer passes it, means that the code box decides.
  const std::string code = typed.empty() ? GetText(kCodeBox) : typed;
  const auto goods = m_pStore != nullptr ? m_pStore->FindGoods(code) : std::nullopt;
  const bool changed = TakeNewCode(m_cs, m_strLastCode, code);
  if (!changed) {
    if (!goods) return;
    // The quantity follows the pieces within one tick.
    int64_t pieces = 0;
    // Empty or unreadable pieces count as 0, so the quantity shows 0 and not a stale number. With
    // 3 pieces and a conversion of 20 it becomes 60.
    if (!ParseTypedCount(GetText(kPiecesEdit), pieces)) pieces = 0;
    SetText(kAmountEdit, FormatPrice(static_cast<double>(pieces) * goods->dbDelitradeConversion, "0", 0));
    return;
  }
  SetText(kNameEdit, goods ? goods->ssGoodsName : "");
  // The warehouse and pieces chosen for the previous code must not carry over to the new one.
  if (auto* box = Ctrl<CDuiComboBox>(kWareHouseBox)) box->SetComboValue(kNoWareHouse);
  SetText(kPiecesEdit, "");
  SetText(kAmountEdit, "");
  // The dashes mark unknown goods, as opposed to a known code with nothing to deliver.
  SetText(kDeliverable, goods ? FormatPrice(m_pStore->GetHoldAmount(goods->ssGoodsCode), "0", 0) : "---");
}

bool CJsNode1::DoSubmit() {
  if (m_pStore == nullptr) return false;
  stuSlDeliveryTicket ticket;
  Identity(ticket.iUid, ticket.iOperatorId);
  ticket.eOperatorType = kOperatorPc;
  const std::string code = GetText(kCodeBox);
  if (HasCtrl(kCodeBox)) ticket.szGoodsCode = code;
  if (!m_pStore->FindGoods(code)) return false;
  if (auto* box = Ctrl<CDuiComboBox>(kWareHouseBox)) {
    int64_t id = 0;
    // Zero is also the value of the "no particular warehouse" item.
    if (!ParseTypedCount(box->GetComboValue(), id)) id = 0;
    ticket.iWareHouseId = id;
  }
  if (HasCtrl(kPiecesEdit)) {
    int64_t pieces = 0;
    if (!ParseTypedCount(GetText(kPiecesEdit), pieces)) pieces = 0;
    ticket.iDeliveryPiece = pieces;
  }
  if (auto* picker = Ctrl<CDuiDateTime>(kDatePicker)) {
    ticket.szDeliveryDate = CDuiDateTime::FormatDate(picker->GetTime());
    // The date has to be copied into the ticket before the picker jumps back to today.
    picker->SetToday();
  }
  return Sent(CSlRequests(*m_pStore).NewDelivery(ticket));
}

void CJsNode1::ClearForm() {
  if (auto* box = Ctrl<CDuiComboBox>(kCodeBox)) {
    box->SetComboValue("-1");
    box->SetTitle("");
  }
}

void CJsNode1::FillWareHouseComb(const stuWareHouse& wareHouse) {
  if (auto* box = Ctrl<CDuiComboBox>(kWareHouseBox))
    box->AddItem(wareHouse.ssWareHouseName, std::to_string(wareHouse.iWareHouseId), "");
}

void CJsNode1::FillWareHouses(const std::vector<stuWareHouse>& wareHouses) {
  // Without clearing first, a second fill would list each warehouse twice.
  if (auto* box = Ctrl<CDuiComboBox>(kWareHouseBox)) box->ClearItems();
  for (const stuWareHouse& w : wareHouses) FillWareHouseComb(w);
}

int CJsNode1::FillList(const stuSlDelivery& bill) {
  auto* grid = Ctrl<CDuiGridCtrl>(kGrid);
  if (grid == nullptr || !IsOpenBill(bill)) return 0;
  const std::vector<std::string> cells = BillCells(bill, m_pStore);
  // Each bill goes in at row 0 and pushes the earlier ones down, so bills passed as A, B, C are
  // shown as C, B, A.
  InsertGridRow(*grid, 0, cells);
  return 0;
}

void CJsNode1::FillBills(const std::vector<stuSlDelivery>& bills) {
  RefillGrid(kGrid, [&] {
    for (const stuSlDelivery& bill : bills) FillList(bill);
  });
}
