/*
 * Runs two modal dialogs that edit formula parameters through a ParamRowsView. DoModal creates the
 * window and then the view before RunModal starts, so OnInitDialog and OnMessage can use m_dlg and
 * m_rows without testing them. In the list dialog, moving to another row first applies the values
 * of the formula being left; Cancel only closes the window and does not take that back. In the
 * single dialog, a changed line count rewrites the MA formula and lays the rows out again before
 * the remaining values are applied.
 */
#include "TechSetDlg.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "CalcFace.h"
#include "FormulaStore.h"
#include "Translate.h"
#include "dui/DuiGridCtrl.h"

namespace zelkova::dialogs {

int CTechSetDlg::DoModal() {
  m_dlg = CreateLibraryDialog("zk_techset", m_parent);
  if (!m_dlg) return IDCANCEL;
  m_rows = std::make_unique<ParamRowsView>(m_dlg);
  return RunModal(m_dlg, new CForwardHandler<CTechSetDlg>(this));
}

void CTechSetDlg::OnInitDialog() {
  TranslateDialog(11049, m_dlg);
  auto* list = dynamic_cast<CDuiGridCtrl*>(m_dlg->GetControl("11009"));
  if (!list) return;
  list->ClearItems();
  if (list->GetColumnCount() == 0) {
    list->InsertColumn(0, Lang(10007), 120);
    list->InsertColumn(1, Lang(10008), 260);
  }
  // Names and titles are copied as strings under the lock, so the list can be filled after it is
  // released without pointing into store records.
  std::vector<std::pair<std::string, std::string>> formulas;
  {
    std::lock_guard<std::recursive_mutex> g(LibraryLock());
    // strnlen stops at the size of the field, so a name that fills its array without a closing
    // zero is still read within bounds.
    for (const auto& f : KindLists(kKindIndicator).formulas)
      formulas.emplace_back(std::string(f->name, strnlen(f->name, sizeof f->name)),
                            std::string(f->title, strnlen(f->title, sizeof f->title)));
  }
  m_row = 0;
  for (size_t i = 0; i < formulas.size(); ++i) {
    int row = list->InsertRow(-1);
    list->SetSubItem(row, 0, ToUtf8(formulas[i].first));
    list->SetSubItem(row, 1, ToUtf8(formulas[i].second));
    // Case is ignored. Once a row past 0 has matched, later duplicates are passed over; with no
    // match, row 0 stays selected.
    if (strcasecmp(formulas[i].first.c_str(), m_name.c_str()) == 0 && m_row == 0) m_row = int(i);
  }
  list->SetSelectRow(formulas.empty() ? -1 : m_row);
  // Keeps up to three rows in view above the selection: row 10 puts row 7 at the top, and row 2
  // gives max(0, -1) = 0.
  list->SetTopRow(std::max(0, m_row - 3));
  // Selecting the row shows its parameters; nothing is written until a value changes.
  m_name = formulas.empty() ? std::string() : formulas[size_t(m_row)].first;
  m_rows->Layout(m_name);
}

void CTechSetDlg::SelectRow(int row) {
  auto* list = dynamic_cast<CDuiGridCtrl*>(m_dlg->GetControl("11009"));
  if (!list || row < 0 || row >= list->GetRowCount()) return;
  // The formula being left keeps the values a person changed.
  if (!m_name.empty()) m_rows->Apply(m_name, false);
  m_row = row;
  // The list shows UTF-8 while m_name is GBK, so the text is converted back before it is used as a
  // formula name.
  m_name = ToGbk(list->GetSubItemText(row, 0));
  m_rows->Layout(m_name);
}

LRESULT CTechSetDlg::OnMessage(UINT, const std::string& name, UINT msg, WPARAM wParam, LPARAM) {
  if (name == "11009" && msg == MSG_BUTTON_SELECT) {
    SelectRow(int(wParam));
    return 1;
  }
  if (msg != MSG_BUTTON_UP) return 0;
  if (name == "1") {
    // A refused value keeps the dialog open on the same formula, so it can be corrected.
    if (m_rows->Apply(m_name, false) == ParamRowsView::Result::Refused) return 1;
    m_dlg->EndDialog(IDOK);
    return 1;
  }
  if (name == "2") {
    m_dlg->EndDialog(IDCANCEL);
    return 1;
  }
  return 0;
}

int CSingleTechSetDlg::DoModal() {
  m_dlg = CreateLibraryDialog("zk_singletechset", m_parent);
  if (!m_dlg) return IDCANCEL;
  m_rows = std::make_unique<ParamRowsView>(m_dlg);
  return RunModal(m_dlg, new CForwardHandler<CSingleTechSetDlg>(this));
}

bool CSingleTechSetDlg::IsMa() const { return strcasecmp(m_name.c_str(), "MA") == 0; }

void CSingleTechSetDlg::Layout() {
  int n = m_rows->Layout(m_name);
  ShowControl(m_dlg, "2031", IsMa());
  ShowControl(m_dlg, "2030", IsMa());
  if (IsMa()) {
    // m_lines is the count the rows on screen stand for. ApplyLineCount compares the box with it
    // to detect an edit, so every new layout of MA must refresh it.
    m_lines = n;
    SetControlText(m_dlg, "2030", std::to_string(n));
  }
}

void CSingleTechSetDlg::OnInitDialog() {
  SetControlText(m_dlg, "title", m_dlg->GetTitle());
  Layout();
}

// With count 4 and values 5, 0, 20 the periods become 5, 10, 20, 25: the second is 5 + 5, and the
// fourth has no value and takes 20 + 5. The body gets one output per parameter, from
// MA1:MA(CLOSE,M1); to MA4:MA(CLOSE,M4);.
void CSingleTechSetDlg::MaLines(const ParamRow& first, const std::vector<std::string>& values, int count,
                                std::string& params, std::string& body) {
  params.clear();
  long previous = 0;
  for (int i = 0; i < count; ++i) {
    std::string d = size_t(i) < values.size() ? values[size_t(i)] : std::string();
    if (d.empty() || d == "0") d = std::to_string(i == 0 ? 10 : previous + 5);
    previous = std::atol(d.c_str());
    params += ParamDeclaration("M" + std::to_string(i + 1), first, d);
  }
  params = AsciiLower(params);
  body = "{\r\n";
  for (int j = 1; j <= count; ++j)
    body += "MA" + std::to_string(j) + ":MA(CLOSE,M" + std::to_string(j) + ");\r\n";
  body += "}";
}

bool CSingleTechSetDlg::ApplyLineCount() {
  int count = std::atoi(ControlText(m_dlg, "2030").c_str());
  // An unchanged count returns before anything is written, so the formula's body is not generated
  // anew. Text that is no number reads as 0 and, unless m_lines is 0 too, ends in the range
  // message.
  if (count == m_lines) return true;
  if (count < 1 || count > 7) {
    char text[256];
    std::snprintf(text, sizeof text, Lang(10004).c_str(), 1, 7);
    Message(m_dlg, text);
    return false;
  }
  const std::vector<ParamRow> rows = m_rows->Rows();
  if (rows.empty()) return true;
  std::vector<std::string> values;
  for (int i = 0; i < kParamRows; ++i) values.push_back(ToGbk(ControlText(m_dlg, std::to_string(11050 + i))));
  for (int i = int(rows.size()); i < kParamRows; ++i) values[size_t(i)].clear();
  std::string params, body;
  MaLines(rows.front(), values, count, params, body);
  if (!WriteParamText(m_dlg, m_name, params, &body)) return false;
  // The boxes must match the rewritten parameters before OnMessage goes on to Apply at OK.
  Layout();
  return true;
}

LRESULT CSingleTechSetDlg::OnMessage(UINT, const std::string& name, UINT msg, WPARAM wParam, LPARAM) {
  // The line count takes effect when Return is pressed or at OK.
  if (msg == MSG_KEY_DOWN && wParam == 13 && IsMa()) {
    ApplyLineCount();
    return 1;
  }
  if (msg != MSG_BUTTON_UP) return 0;
  if (name == "1") {
    if (IsMa() && !ApplyLineCount()) return 1;
    if (m_rows->Apply(m_name, true) == ParamRowsView::Result::Refused) return 1;
    m_dlg->EndDialog(IDOK);
    return 1;
  }
  if (name == "2") {
    m_dlg->EndDialog(IDCANCEL);
    return 1;
  }
  return 0;
}

}  // namespace zelkova::dialogs
