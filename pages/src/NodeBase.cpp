/*
 * Common ground of the panel's pages: named access to dialog controls, message boxes, date ranges,
 * the code box's search list, order submission and parsing of typed numbers. Bind sets owner,
 * window and store and empties the control map, so AddCtrl has to run after it. The text and state
 * helpers then work by name and pass over a missing control, which lets pages with different
 * controls share them. SubmitOrder joins most of these parts: it reads the edits, parses them,
 * asks the user and sends the ticket.
 */
#include "pages/NodeBase.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/CriticalSection.h"
#include "dui/DuiButton.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiDateTime.h"
#include "dui/DuiEdit.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiHandler.h"
#include "dui/DuiSystem.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/IdText.h"
#include "session/PriceFunctions.h"
#include "session/SlDataStore.h"
#include "session/commands/SlRequests.h"
#include "toolkit/UnsentBox.h"

void CNodeBase::Bind(CDuiHandler* owner, CDlgBase* parent, CSlDataStore* store) {
  std::lock_guard<std::mutex> lock(m_csCtrl);
  // Controls of an earlier owner's dialog may be gone: none stays registered.
  m_mapCtrl.clear();
  m_pOwner = owner;
  m_pParentWnd = parent;
  m_pStore = store;
}

void CNodeBase::AddCtrl(const std::string& name) {
  if (m_pOwner == nullptr || name.empty()) return;
  // A name the dialog does not have is skipped without a message, so a page may list controls that
  // its layout lacks.
  CControlBase* control = m_pOwner->GetControl(name);
  if (control == nullptr) return;
  std::lock_guard<std::mutex> lock(m_csCtrl);
  m_mapCtrl[name] = control;
}

void CNodeBase::ClearList(const std::string& name) {
  if (auto* grid = Ctrl<CDuiGridCtrl>(name)) grid->ClearItems();
}

void CNodeBase::RefillGrid(const std::string& name, const std::function<void()>& fill) const {
  auto* grid = Ctrl<CDuiGridCtrl>(name);
  if (grid == nullptr) return;
  // Held from the clearing to the last row, so another thread that takes the row lock never meets
  // a half-filled grid. Fill functions may lock again because the mutex is recursive; without a
  // grid, fill is not called.
  std::lock_guard<std::recursive_mutex> lock(grid->RowLock());
  grid->ClearItems();
  fill();
}

std::string CNodeBase::GetText(const std::string& name) const {
  CControlBase* control = Ctrl<CControlBase>(name);
  if (control == nullptr) return "";
  // The editable kinds are asked first, so that what the user has typed is returned; the plain
  // title is the last resort.
  if (auto* combo = dynamic_cast<CDuiComboBox*>(control)) return combo->GetEditText();
  if (auto* edit = dynamic_cast<CDuiEdit*>(control)) return edit->GetShownEditText();
  if (auto* font = dynamic_cast<CControlBaseFont*>(control)) return font->GetTitle();
  return "";
}

void CNodeBase::SetText(const std::string& name, const std::string& text) const {
  if (auto* font = Ctrl<CControlBaseFont>(name)) font->SetTitle(text);
}

void CNodeBase::SetColor(const std::string& name, uint32_t argb) const {
  if (auto* font = Ctrl<CControlBaseFont>(name))
    font->SetTextColor(Color::Argb(uint8_t(argb >> 24), uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)));
}

void CNodeBase::SetDisabled(const std::string& name, bool disabled) const {
  if (auto* control = Ctrl<CControlBase>(name)) control->SetDisable(disabled ? TRUE : FALSE);
}

bool CNodeBase::Confirm(const std::string& text) const {
  return DuiSystem::MessageBox(m_pParentWnd, text, "", MB_YESNO) == IDYES;
}

bool CNodeBase::Sent(E_SendResult result) const { return TellUnsent(result, m_pParentWnd); }

void CNodeBase::Tell(const std::string& text) const {
  DuiSystem::MessageBox(m_pParentWnd, text, "提示", MB_OK, 370, 200);
}

void CNodeBase::InitDatePicker(const std::string& name, bool enabled) const {
  auto* picker = Ctrl<CDuiDateTime>(name);
  if (picker == nullptr) return;
  picker->SetToday();
  picker->SetDisable(enabled ? FALSE : TRUE);
}

std::string CNodeBase::GetDateText(const std::string& name) const {
  auto* picker = Ctrl<CDuiDateTime>(name);
  return picker ? CDuiDateTime::FormatDate(picker->GetTime()) : std::string();
}

bool CNodeBase::IsRadioChecked(const std::string& name) const {
  auto* radio = Ctrl<CDuiRadioButton>(name);
  return radio != nullptr && radio->GetCheck();
}

void CNodeBase::EnableHistoryPickers(const std::string& currentRadio, const std::string& startPicker,
                                     const std::string& endPicker) const {
  // Tests the current radio, not the history one, so the pickers are also enabled when neither is
  // checked.
  const bool history = !IsRadioChecked(currentRadio);
  SetDisabled(startPicker, !history);
  SetDisabled(endPicker, !history);
}

bool CNodeBase::ReadDateRange(const std::string& startPicker, const std::string& endPicker, std::string& begin,
                              std::string& end) const {
  auto* start = Ctrl<CDuiDateTime>(startPicker);
  auto* finish = Ctrl<CDuiDateTime>(endPicker);
  // Both texts are written before the check, so the return value decides whether they may be used.
  // Equal dates pass.
  begin = start ? CDuiDateTime::FormatDate(start->GetTime()) : std::string();
  end = finish ? CDuiDateTime::FormatDate(finish->GetTime()) : std::string();
  const DuiDate earliest{0, 0, 0};
  const DuiDate from = start ? start->GetTime() : earliest, to = finish ? finish->GetTime() : earliest;
  if (from <= to) return true;
  Tell("开始日期必须小于等于结束日期.");
  return false;
}

void CNodeBase::Identity(int64_t& uid, int64_t& operatorId) const { SlRequestIdentity(m_pStore, uid, operatorId); }

int InsertGridRow(CDuiGridCtrl& grid, int row, std::span<const std::string> cells) {
  std::lock_guard<std::recursive_mutex> lock(grid.RowLock());
  const int at = grid.InsertRow(row);
  for (size_t c = 0; c < cells.size(); ++c) grid.SetSubItem(at, static_cast<int>(c), cells[c]);
  return at;
}

bool TakeNewCode(std::mutex& cs, std::string& last, const std::string& code) {
  // Comparing and storing happen under one lock, so of two threads that bring the same new code
  // only one gets true.
  std::lock_guard<std::mutex> lock(cs);
  if (SameCode(code, last)) return false;
  last = code;
  return true;
}

void SlRequestIdentity(const CSlDataStore* store, int64_t& uid, int64_t& operatorId) {
  // Both ids are 0 when there is no store, connection or session, so callers never read leftovers.
  uid = operatorId = 0;
  if (store == nullptr || store->m_pComm == nullptr || store->m_pComm->Session() == nullptr) return;
  const stuSessionUser user = store->m_pComm->Session()->UserCopy();
  operatorId = ParseIdText(user.strUserId);
  // For user type 'C' the records belong to the member id, while the operator id remains the
  // login's own; for other types both are the same.
  uid = user.iUserType == 'C' ? user.iMemberId : operatorId;
}

void CNodeBase::TypeAhead(const std::string& name, const std::string& lastCode, bool windowActive) const {
  auto* box = Ctrl<CDuiComboBox>(name);
  if (box == nullptr) return;
  if (!windowActive) {
    // An inactive window only ends the edit and does not search, so the list is not rebuilt behind
    // the user's back.
    box->EndEditIfClosed();
    return;
  }
  const std::string typed = box->GetEditText();
  // lastCode is the code the form has already taken. Once it matches the typed text the list is
  // left alone instead of being rebuilt on each timer tick.
  if (!SameCode(typed, lastCode)) RebuildCodeList(name, typed);
}

void CNodeBase::RebuildCodeList(const std::string& boxName, const std::string& text) const {
  auto* box = Ctrl<CDuiComboBox>(boxName);
  if (box == nullptr || m_pStore == nullptr) return;
  std::vector<std::pair<std::string, std::string>> rows;  // code, name
  // The matches are collected before the box is cleared. Goods of kind '2' are left out, as the
  // order form does not take them either, and empty text leaves the list empty.
  if (!text.empty())
    for (const stuGoodsSearchKey& key : m_pStore->Search(text)) {
      const auto goods = m_pStore->FindGoods(key.strCode);  // the kind of each goods
      if (goods && goods->chGoodType == '2') continue;
      rows.emplace_back(key.strCode, key.strName);
    }
  box->ClearItems();
  box->SetComboValue("-1");
  for (const auto& [code, name] : rows) box->AddItem(code, code, name);
  box->RefreshDropList();
}

// Returns -1 when there is no store or the goods are unknown, otherwise 0, even if the user
// declines or sending fails. Only sent tells whether the order went out.
int CNodeBase::SubmitOrder(const std::string& box, const std::string& priceEdit, const std::string& qtyEdit,
                           char direction, bool& sent) const {
  sent = false;
  if (m_pStore == nullptr) return -1;
  stuSlOrderTicket ticket;
  Identity(ticket.iUid, ticket.iOperatorId);
  const std::string code = GetText(box);
  if (HasCtrl(box)) ticket.szGoodsCode = code;
  const auto goods = m_pStore->FindGoods(code);
  if (!goods) return -1;
  ticket.eDirection = direction == 'b' ? kOrderBuy : kOrderSell;
  ticket.eOperatorType = kOperatorPc;
  const std::string priceText = GetText(priceEdit);
  const std::string qtyText = GetText(qtyEdit);
  if (HasCtrl(priceEdit)) {
    double price = 0;
    if (!ParseTypedNumber(priceText, price)) price = 0;
    // The ticket carries the price as whole ticks in the goods' own decimals, while the question
    // below shows the text as typed.
    ticket.iOrderPrice = RoundToTicks(goods->iMinDecimal, price);
  }
  if (HasCtrl(qtyEdit)) {
    double quantity = 0;
    if (!ParseTypedNumber(qtyText, quantity)) quantity = 0;
    ticket.dbOrderAmount = quantity;
  }
  if (m_pStore->EntrustBeforTip.load() != 0) {
    // The typed texts are data here, never a format.
    const std::string question = std::string(direction == 'b' ? "你确认提交买委托：" : "你确认提交卖委托：") +
                                 "\r\n 商品代码:" + code + " \r\n        价格:" + priceText +
                                 " \r\n        数量:" + qtyText;
    if (!Confirm(question)) return 0;
  }
  sent = Sent(CSlRequests(*m_pStore).SubmitOrder(ticket));
  return 0;
}

// Blanks around the number are allowed and value is written only on success, so " 12.5 " gives
// 12.5 and "abc" leaves the caller's value alone.
bool ParseTypedNumber(const std::string& text, double& value) {
  const char* begin = text.c_str();
  while (std::isspace(static_cast<unsigned char>(*begin))) ++begin;
  if (*begin == '\0') return false;
  // Only plain decimals: no hexadecimal, infinity or nan spellings.
  for (const char* p = begin; *p; ++p)
    if (!std::isdigit(static_cast<unsigned char>(*p)) && !std::strchr("+-. eE\t", *p)) return false;
  // The character filter lets "1 2" through, but strtod stops after the 1 and the rest makes it
  // fail. "1e400" is read to its end as infinity and is refused by isfinite.
  char* end = nullptr;
  const double parsed = std::strtod(begin, &end);
  if (end == begin) return false;
  while (std::isspace(static_cast<unsigned char>(*end))) ++end;
  if (*end != '\0' || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool ParseTypedCount(const std::string& text, int64_t& value) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  // from_chars accepts neither leading blanks nor a plus sign, so both are removed before the
  // call.
  if (begin < end && text[begin] == '+') ++begin;
  int64_t parsed = 0;
  const auto [at, ec] = std::from_chars(text.data() + begin, text.data() + end, parsed);
  // The whole text has to be used up: "12.5" stops at the point and fails, and a number beyond 64
  // bits fails through ec. value stays unchanged in these cases.
  if (begin == end || ec != std::errc() || at != text.data() + end) return false;
  value = parsed;
  return true;
}
