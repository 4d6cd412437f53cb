/*
 * Shows delivery bills on three pages. CJsBillNode lists them with a button in each row; CJsNode2
 * and CJsNode3 decide through Lists which bills appear, and print or cancel the one whose id they
 * are given. Bill builds the request both of them send. CJsNode4 is the query page: it asks for
 * current bills or for a span of days and lists the answer with the charges added.
 */
#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"
#include "pages/JsNodes.h"
#include "session/SlDataStore.h"
#include "session/commands/SlRequests.h"
#include "session/sl/SlNumbers.h"

namespace {
constexpr int kButtonColumn = 10;
constexpr char kRegistered = '1';

std::string Money(double value) { return FormatPrice(value, "0.00", 2); }
}  // namespace

void CJsBillNode::InitCtrls() {
  for (const std::string& name : {Grid(), m_strTree + "_d1_comb1", m_strTree + "_d1_edt1"}) AddCtrl(name);
}

// A bill the page does not list is skipped here, so FillBills can pass in the whole answer. Each
// row goes in at index 0, above the bills filled before it.
int CJsBillNode::FillList(const stuSlDelivery& bill) {
  auto* grid = Ctrl<CDuiGridCtrl>(Grid());
  if (grid == nullptr || !Lists(bill)) return 0;
  const std::vector<std::string> cells = BillCells(bill, m_pStore);
  // Held from the insertion until the button is attached; a row inserted in between by another
  // thread would put the button on the wrong bill.
  std::lock_guard<std::recursive_mutex> lock(grid->RowLock());
  const int row = InsertGridRow(*grid, 0, cells);
  // The main window knows the bill of a click by the button's name.
  if (CControlBase* button = DuiSystem::CreateControlByName("button", grid->GetOwnerDialog(), grid)) {
    button->SetName(m_strPrefix + std::to_string(bill.iDeliveryID));
    button->SetAttribute("pos", "0, 0, -0, -0");
    button->SetAttribute("skin", "skin:IDB_BT_CHART");
    button->SetAttribute("crtext", "FFFFFF");
    if (auto* font = dynamic_cast<CControlBaseFont*>(button)) font->SetTitle(m_strTitle);
    button->SetDisable(FALSE);
    grid->SetSubItemControl(row, kButtonColumn, button);
  }
  return 0;
}

void CJsBillNode::FillBills(const std::vector<stuSlDelivery>& bills) {
  RefillGrid(Grid(), [&] {
    for (const stuSlDelivery& bill : bills) FillList(bill);
  });
}

// Empty for an id below 1 or without a store. A caller that gets a bill may therefore use m_pStore
// without testing it again.
std::optional<stuSlDeliveryBill> CJsBillNode::Bill(int64_t id) const {
  if (id <= 0 || m_pStore == nullptr) return std::nullopt;
  stuSlDeliveryBill bill;
  Identity(bill.iUid, bill.iOperatorId);
  bill.iDeliveryID = id;
  bill.eOperatorType = kOperatorPc;
  return bill;
}

CJsNode2* CJsNode2::GetInstance() {
  static CJsNode2* instance = new CJsNode2();
  return instance;
}

bool CJsNode2::Lists(const stuSlDelivery& bill) const { return bill.chDeliveryStatus == kRegistered; }

int CJsNode2::PrintDelivery(int64_t id) {
  const std::optional<stuSlDeliveryBill> bill = Bill(id);
  // The request is built when there is a bill; 1 means it was sent, 0 that there was no bill or
  // the send failed.
  return bill && Sent(CSlRequests(*m_pStore).PrintDelivery(*bill)) ? 1 : 0;
}

CJsNode3* CJsNode3::GetInstance() {
  static CJsNode3* instance = new CJsNode3();
  return instance;
}

bool CJsNode3::Lists(const stuSlDelivery& bill) const { return IsOpenBill(bill); }

int CJsNode3::CancelDelivery(int64_t id) {
  const std::optional<stuSlDeliveryBill> bill = Bill(id);
  return bill && Sent(CSlRequests(*m_pStore).CancelDelivery(*bill)) ? 1 : 0;
}

CJsNode4* CJsNode4::GetInstance() {
  static CJsNode4* instance = new CJsNode4();
  return instance;
}

void CJsNode4::InitCtrls() {
  for (const char* name : {kGrid, kQuery, "Js_n4_d1_comb1", "Js_n4_d1_edt1", kCurrent, kHistory, kStart, kEnd})
    AddCtrl(name);
  // Both pickers start disabled; OnRadioChange sets them from the state of the current radio.
  InitDatePicker(kStart, false);
  InitDatePicker(kEnd, false);
}

bool CJsNode4::IsHistory() const { return IsRadioChecked(kHistory); }

int CJsNode4::OnRadioChange(const std::string&) {
  EnableHistoryPickers(kCurrent, kStart, kEnd);
  return 1;
}

// Returns 0 when nothing was asked, for want of a store or because the dates were refused. After a
// request it returns 1 whatever Sent reports.
int CJsNode4::DoQuery() {
  if (m_pStore == nullptr) return 0;
  if (IsHistory()) {
    std::string begin, end;
    if (!ReadDateRange(kStart, kEnd, begin, end)) return 0;
    stuSlDateRange span;  // the range is the whole question: no user field
    // A page without one of the pickers leaves that end of the span as stuSlDateRange sets it up.
    if (HasCtrl(kStart)) span.ssBeginDate = begin;
    if (HasCtrl(kEnd)) span.ssEndDate = end;
    Sent(CSlRequests(*m_pStore).QueryHisDeliveries(span));
    return 1;
  }
  // Identity fills both numbers, but this query needs just the user.
  int64_t uid = 0, operatorId = 0;
  Identity(uid, operatorId);
  Sent(CSlRequests(*m_pStore).QueryDeliveries(uid));
  return 1;
}

int CJsNode4::FillList(const stuSlDelivery& bill) {
  auto* grid = Ctrl<CDuiGridCtrl>(kGrid);
  if (grid == nullptr) return 0;
  std::vector<std::string> cells = BillCells(bill, m_pStore);
  // Four charge columns follow those of BillCells, in the order of the grid. The first adds two
  // charges: 3 for cancelling and 2 for registering show as 5.00.
  for (double charge : {bill.iCancelCharge + bill.iRegisterCharge, bill.iInsuranceCharge, bill.iTrustCharge,
                        bill.iWarehorseCharge})
    cells.push_back(Money(charge));
  InsertGridRow(*grid, 0, cells);
  return 0;
}

void CJsNode4::FillBills(const std::vector<stuSlDelivery>& bills) {
  RefillGrid(kGrid, [&] {
    for (const stuSlDelivery& bill : bills) FillList(bill);
  });
}
