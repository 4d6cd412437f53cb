/*
 * Runs the dialog that adds or edits an alert. OnInit loads the alert with the given number, or
 * the defaults of stuWarnInfo when there is none. Choosing another kind in Comb_1 rebuilds the
 * item and condition lists, and btn.Ok checks the entries before the store is touched. Kind 0
 * watches a good and kinds 1 to 4 an account figure; that number decides both lists and the form
 * of the threshold.
 */
#include "shell/spot/DuiWarnSetDlg.h"

#include <cctype>
#include <cstdlib>
#include <set>

#include "account/AccountDlgControls.h"
#include "dui/DlgBase.h"
#include "dui/DuiButton.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "shell/spot/QuoteList.h"
#include "shell/spot/WarnStore.h"

namespace {

// SaveWarn stores the shown text, not the index, and OnInit finds the entry again by that text.
// After a change of wording, stored alerts no longer match an item and appear as a bare title.
const char* const kPriceConditions[] = {"买价>=", "买价<=", "卖价>=", "卖价<="};
const char* const kValueConditions[] = {">", "=", "<"};

// Gives null for a missing dialog, a missing control or a control of another type, so the callers
// test the result.
CDuiComboBox* Combo(CDlgBase* dlg, const std::string& name) {
  return dlg != nullptr ? dynamic_cast<CDuiComboBox*>(dlg->GetControl(name)) : nullptr;
}

CDuiCheckButton* Check(CDlgBase* dlg, const std::string& name) {
  return dlg != nullptr ? dynamic_cast<CDuiCheckButton*>(dlg->GetControl(name)) : nullptr;
}

// The watched figure's name of an account alert kind.
std::string AccountItem(int kind) {
  switch (kind) {
    case 1: return "风险率值";
    case 2: return "净值";
    case 3: return DuiSystem::GetString("BALANCEBAIL");
    case 4: return "总浮动盈亏";
    default: return std::string();
  }
}

// Selects the item showing that text; a text no item has is shown as it is.
void ShowItemText(CDuiComboBox* combo, const std::string& text) {
  DuiComboItem item;
  for (int i = 0; i < combo->GetItemCount(); ++i)
    if (combo->GetItem(i, item) && item.name == text) return combo->SetSelectItem(i);
  // The title is written after the selection is cleared, so the unmatched text is what stays set.
  combo->SetSelectItem(-1);
  combo->SetTitle(text);
}

// Strips spaces and tabs only. A text of nothing else becomes empty, which SaveWarn then refuses
// as incomplete.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Accepts one leading sign, at most one point and at least one digit. "-12.5" and ".5" pass, while
// ".", "1.2.3" and "1e5" fail. A single trailing "%" is allowed for kind 1 alone.
bool WarnThresholdValid(int kind, const std::string& text) {
  std::string t = text;
  if (kind == 1 && !t.empty() && t.back() == '%') t.pop_back();
  size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  int digits = 0, points = 0;
  for (; i < t.size(); ++i) {
    // The cast is needed because isdigit is undefined for the negative char values that bytes of
    // non-ASCII text can have.
    if (std::isdigit(static_cast<unsigned char>(t[i])))
      ++digits;
    else if (t[i] == '.' && ++points == 1)
      continue;
    else
      return false;
  }
  return digits > 0;
}

void CDuiWarnSetDlg::OnInit() {
  const stuWarnInfo warn = m_store.FindWarn(m_iNumber).value_or(stuWarnInfo());
  DlgSetText(m_pDlg, "edit_1", warn.WarnConditionValue);
  if (auto* kind = Combo(m_pDlg, "Comb_1")) kind->SetComboValue(std::to_string(warn.WarnType));
  // Mode 1 is sound alone, mode 2 is both, and any other value shows as popup alone.
  const bool sound = warn.WarnMode == 1 || warn.WarnMode == 2;
  const bool popup = warn.WarnMode != 1;
  if (auto* c = Check(m_pDlg, "checkbutton1")) c->SetCheck(popup);
  if (auto* c = Check(m_pDlg, "checkbutton2")) c->SetCheck(sound);
  if (auto* window = Combo(m_pDlg, "Comb_4")) {
    // The times are compared as whole numbers. Any span other than 0 to 2400 or 0 to 1200 is shown
    // as choice "2".
    const char* value = warn.ValidBeginTm == 0 && warn.ValidEndTm == 2400   ? "0"
                        : warn.ValidBeginTm == 0 && warn.ValidEndTm == 1200 ? "1"
                                                                            : "2";
    window->SetComboValue(value);
  }
  // A closed alert stays closed when it is edited.
  if (auto* state = Combo(m_pDlg, "Comb_5")) state->SetComboValue(warn.WarnOpen != 0 ? "0" : "1");
  // The lists have to be filled before the stored texts are shown, since filling clears both items
  // and titles. For kinds 1 to 4 it also selects the single item, so only kind 0 needs its item
  // restored.
  FillKindLists(warn.WarnType);
  if (auto* item = Combo(m_pDlg, "Comb_2"); item != nullptr && warn.WarnType == 0) ShowItemText(item, warn.WarnItem);
  if (auto* condition = Combo(m_pDlg, "Comb_3")) ShowItemText(condition, warn.WarnCondition);
  DlgRaise(m_pDlg, true);
}

void CDuiWarnSetDlg::FillKindLists(int kind) {
  CDuiComboBox* item = Combo(m_pDlg, "Comb_2");
  CDuiComboBox* condition = Combo(m_pDlg, "Comb_3");
  if (item == nullptr) return;
  item->ClearItems();
  item->SetTitle("");
  if (kind == 0) {
    // A code that occurs more than once in the session's goods is listed once, under the name met
    // first.
    std::set<std::string> listed;
    for (const stuCodeInfo& g : m_session.GoodsCopies())
      if (listed.insert(g.strCode).second) item->AddItem(g.strName, g.strCode);
  } else if (kind >= 1 && kind <= 4) {
    item->AddItem(AccountItem(kind), "0");
    item->SetSelectItem(0);
  }
  // An unknown kind leaves the condition list as it was, although the item list has been emptied
  // by now.
  if (condition == nullptr || kind < 0 || kind > 4) return;
  condition->ClearItems();
  condition->SetTitle("");
  int i = 0;
  if (kind == 0)
    for (const char* c : kPriceConditions) condition->AddItem(c, std::to_string(i++));
  else
    for (const char* c : kValueConditions) condition->AddItem(c, std::to_string(i++));
}

LRESULT CDuiWarnSetDlg::OnDuiMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (LRESULT handled = CDuiHandler::OnDuiMessage(uID, name, msg, wParam, lParam)) return handled;
  if (msg == MSG_COMBO_SELECT && name == "Comb_1") {
    // atoi turns an empty value into 0, so a missing choice counts as the goods kind.
    if (DlgHas(m_pDlg, "Comb_2")) FillKindLists(std::atoi(DlgComboValue(m_pDlg, "Comb_1").c_str()));
    return 1;
  }
  if (msg != MSG_BUTTON_UP) return 0;
  if (name == "btn.close" || name == "btn.Cancel") {
    DlgClose(m_pDlg);
    return 1;
  }
  if (name == "btn.Ok") return SaveWarn();
  return 0;
}

int CDuiWarnSetDlg::SaveWarn() {
  stuWarnInfo warn;
  warn.WarnType = std::atoi(DlgComboValue(m_pDlg, "Comb_1").c_str());
  warn.WarnItem = DlgText(m_pDlg, "Comb_2");
  warn.WarnCondition = DlgText(m_pDlg, "Comb_3");
  warn.WarnConditionValue = Trimmed(DlgText(m_pDlg, "edit_1"));
  if (warn.WarnItem.empty() || warn.WarnCondition.empty() || warn.WarnConditionValue.empty())
    return DlgRefuse(m_pDlg, "请将预警设置填写完全.");
  if (!WarnThresholdValid(warn.WarnType, warn.WarnConditionValue))
    return DlgRefuse(m_pDlg, "阀值必须是数字,请重新填写.");
  const std::string window = DlgComboValue(m_pDlg, "Comb_4");
  // Only the bound that differs is written; the other one, and both for choice "0", keep the
  // defaults of stuWarnInfo.
  if (window == "1") warn.ValidEndTm = 1200;
  if (window == "2") warn.ValidBeginTm = 1200;
  const std::string state = DlgComboValue(m_pDlg, "Comb_5");
  if (state == "1") warn.WarnOpen = 0;
  CDuiCheckButton* popup = Check(m_pDlg, "checkbutton1");
  CDuiCheckButton* sound = Check(m_pDlg, "checkbutton2");
  // This mirrors OnInit. With neither box ticked the mode is 0, the popup mode; with either
  // control missing the default mode stays.
  if (popup != nullptr && sound != nullptr) warn.WarnMode = sound->GetCheck() ? (popup->GetCheck() ? 2 : 1) : 0;
  // An existing alert is changed only when both its row and its number are known; otherwise the
  // entries become a new alert.
  if (m_iRow < 0 || m_iNumber < 0)
    m_store.AddWarn(warn);
  else
    m_store.ModifyWarn(warn, m_iNumber, m_iRow);
  DlgClose(m_pDlg);
  return 1;
}

bool ShowWarnSetDlg(CWarnStore& store, CDataProcess& session, int row, int number) {
  return RunViewerDialog("dlg_WarnSet", new CDuiWarnSetDlg(store, session, row, number));
}
