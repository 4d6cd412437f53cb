/*
 * Looks up goods while a person types and opens the chosen one. A 200 ms timer drives Filter,
 * which compares the edit with the last searched text, searches the store and refills the grid.
 * Enter, the OK button or a double click leads to OpenRow, which passes the row's code to the
 * opener and hides the dialog. m_mutex guards the last text and the search, m_openerMutex the
 * opener. ShowKeyboardWizard keeps one wizard and shows it again on later calls.
 */
#include "account/KeyboardWizard.h"

#include "account/AccountDlgControls.h"
#include "dui/DlgBase.h"
#include "dui/DuiEdit.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"
#include "session/SlDataStore.h"

namespace {
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}
constexpr UINT kEnterKey = 13;
}  // namespace

CDuiKeyboardWizard::CDuiKeyboardWizard(CDlgBase* dlg, CSlDataStore& store, GoodsOpener opener)
    : m_pDlg(dlg), m_store(store), m_opener(std::move(opener)) {}

// Starts no search itself; Filter picks the new text up on a later timer tick.
void CDuiKeyboardWizard::SetText(const std::string& text) {
  auto* edit = dynamic_cast<CDuiEdit*>(m_pDlg->GetControl("KWEdt"));
  if (edit == nullptr) return;
  edit->SetTitle(text);
  m_pDlg->SetFocusControl(edit);
}

void CDuiKeyboardWizard::SetOpener(GoodsOpener opener) {
  std::lock_guard<std::mutex> lock(m_openerMutex);
  m_opener = std::move(opener);
}

void CDuiKeyboardWizard::OnInit() {
  const CRect screen = DuiSystem::GetScreenRect();
  const CRect rc = m_pDlg->GetWindowRect();
  // Puts the window into the bottom right corner: on a screen 1920 wide, a window of 300 starts at
  // 1620.
  m_pDlg->MoveWindow(screen.right - rc.Width(), screen.bottom - rc.Height(), rc.Width(), rc.Height());
  m_pDlg->ShowWindow(SW_SHOW);
  DlgRaise(m_pDlg, true);
  if (CControlBase* edit = m_pDlg->GetControl("KWEdt")) m_pDlg->SetFocusControl(edit);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Forgetting the last text makes the next tick search again, even for the same word.
    m_strLastText.clear();
  }
  m_uTimerId = DuiSystem::AddTimer(200, "", TRUE);
}

void CDuiKeyboardWizard::OnTimer(UINT uTimerID, const std::string&) {
  if (uTimerID == m_uTimerId) Filter();
}

void CDuiKeyboardWizard::Filter() {
  auto* grid = dynamic_cast<CDuiGridCtrl*>(m_pDlg->GetControl("KWLst"));
  auto* edit = dynamic_cast<CDuiEdit*>(m_pDlg->GetControl("KWEdt"));
  if (grid == nullptr || edit == nullptr) return;
  const std::string text = edit->GetShownEditText();
  std::lock_guard<std::mutex> lock(m_mutex);
  if (text.empty()) {
    // The row count is checked too, so rows left in the grid are removed even when no text was
    // searched before.
    if (!m_strLastText.empty() || grid->GetRowCount() > 0) grid->ClearItems();
    m_strLastText.clear();
    return;
  }
  // Upper changes only a to z, so going from "ab" to "AB" starts no new search, and the selected
  // row is left alone while the text stays the same.
  if (Upper(text) == Upper(m_strLastText)) return;
  m_strLastText = text;
  // The store is searched before the list changes: whoever sees the new list
  // knows the search is over.
  const std::vector<stuGoodsSearchKey> found = m_store.Search(text);
  // Held from the clearing to the end of the refill, so code that takes the row lock never meets a
  // half-filled list. It is taken after m_mutex; taking the two in the other order elsewhere could
  // deadlock.
  std::lock_guard<std::recursive_mutex> rows(grid->RowLock());
  grid->ClearItems();
  int row = 0;
  for (const stuGoodsSearchKey& key : found) {
    grid->InsertRow(row);
    grid->SetSubItem(row, 0, key.strCode);
    grid->SetSubItem(row, 1, key.strName);
    grid->SetSubItem(row, 2, key.strInitials);
    ++row;
  }
  if (row > 0) grid->SetSelectRow(0);
  grid->SetTopRow(0);
}

// A row outside the grid, such as -1 for no selection, gives an empty code: nothing is opened, but
// the dialog is still hidden.
void CDuiKeyboardWizard::OpenRow(int row) {
  auto* grid = dynamic_cast<CDuiGridCtrl*>(m_pDlg->GetControl("KWLst"));
  const std::string code =
      grid != nullptr && row >= 0 && row < grid->GetRowCount() ? grid->GetSubItemText(row, 0) : std::string();
  GoodsOpener opener;
  {
    std::lock_guard<std::mutex> lock(m_openerMutex);
    // The opener is copied under the lock and called after it is released, so it may itself lead
    // to SetOpener without a deadlock.
    opener = m_opener;
  }
  if (!code.empty() && opener) opener(code);
  m_pDlg->ShowWindow(SW_HIDE);
}

LRESULT CDuiKeyboardWizard::OnDuiMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam,
                                         LPARAM lParam) {
  if (LRESULT handled = CDuiHandler::OnDuiMessage(uID, name, msg, wParam, lParam)) return handled;
  if (name == "btn.close" && msg == MSG_BUTTON_UP) {
    m_pDlg->ShowWindow(SW_HIDE);
    return 1;
  }
  if (msg == MSG_KEY_DOWN && wParam == 27) {
    m_pDlg->ShowWindow(SW_HIDE);
    return 1;
  }
  // Filter runs before the row is read because the last typing may be up to one timer tick ahead
  // of the list; without it Enter could open a row of the previous search.
  if ((name == "btn.Ok" && msg == MSG_BUTTON_UP) || (msg == MSG_KEY_DOWN && wParam == kEnterKey)) {
    // Enter takes the chosen row (the first one the list shows unless another was picked).
    Filter();
    auto* grid = dynamic_cast<CDuiGridCtrl*>(m_pDlg->GetControl("KWLst"));
    OpenRow(grid != nullptr ? grid->GetSelectRow() : -1);
    return 1;
  }
  if (name == "KWLst" && msg == MSG_BUTTON_DBLCLK) {
    OpenRow(static_cast<int>(wParam));
    return 1;
  }
  return 0;
}

// The store counts only on the call that creates the wizard; later calls reuse that wizard with
// the store it has. The lock is held throughout, so two callers cannot both create one.
CDuiKeyboardWizard* ShowKeyboardWizard(CSlDataStore& store, CDuiKeyboardWizard::GoodsOpener opener,
                                       const std::string& typed) {
  // Created once and kept for the program's life, as the main window keeps it.
  static std::mutex mutex;
  static CDuiKeyboardWizard* wizard = nullptr;
  std::lock_guard<std::mutex> lock(mutex);
  if (wizard != nullptr && DuiSystem::LockDialog(wizard->Dialog()) == nullptr) wizard = nullptr;
  if (wizard == nullptr) {
    CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_KeyboardWizard", nullptr, "", FALSE, 0, TRUE);
    if (dlg == nullptr) return nullptr;
    wizard = new CDuiKeyboardWizard(dlg, store, std::move(opener));
    DuiSystem::AddHandler(dlg, wizard, "", TRUE);
  } else {
    // An empty opener keeps the one set before.
    if (opener) wizard->SetOpener(std::move(opener));
    wizard->Dialog()->ShowWindow(SW_SHOW);
    // In front again, so the keys that follow go into its edit.
    DlgRaise(wizard->Dialog(), true);
  }
  wizard->SetText(typed);
  return wizard;
}
