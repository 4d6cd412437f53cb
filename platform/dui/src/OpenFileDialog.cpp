/*
 * Runs a modal file chooser that lists one folder at a time and returns the chosen path, or
 * nothing when it is left without a choice. The handler keeps the folder shown and its entries,
 * and a grid row number is an index into those entries. Double clicks, the OK button and typed
 * names lead either to ShowFolder, which refills the list, or to Finish, which stores the path and
 * asks the window to end. The caller reads the result after DoModal returns and before the handler
 * is removed.
 */
#include "dui/OpenFileDialog.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "dui/DlgBase.h"
#include "dui/DuiEdit.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiHandler.h"
#include "dui/DuiSystem.h"

namespace fs = std::filesystem;

namespace {

class COpenFileHandler : public CDuiHandler {
 public:
  COpenFileHandler(CDlgBase* dlg, fs::path folder) : m_dlg(dlg), m_folder(std::move(folder)) {}

  void OnInit() override {
    ShowFolder(m_folder);
    m_dlg->CenterWindow();
    m_dlg->SetForegroundWindow();
  }

  LRESULT OnDuiMessage(UINT, const std::string& name, UINT msg, WPARAM wParam, LPARAM) override {
    if (msg == MSG_BUTTON_DBLCLK && name == "grid.files") {
      // For a double click in the grid, wParam is taken as the row.
      Open(static_cast<int>(wParam));
      return 1;
    }
    if (msg != MSG_BUTTON_UP) return 0;
    if (name == "btn.ok") {
      Take();
      return 1;
    }
    if (name == "btn.cancel" || name == "btn.close") {
      m_dlg->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
      return 1;
    }
    if (name == "btn.up") {
      // The parent of the root folder is the root itself, so going up from there lists it again.
      ShowFolder(m_folder.parent_path());
      return 1;
    }
    return 0;
  }

  const std::optional<std::string>& Result() const { return m_result; }

 private:
  // Reads the folder completely before changing any state, so a failed move leaves the old list
  // and its rows matching.
  void ShowFolder(const fs::path& folder) {
    std::error_code ec;
    std::vector<fs::directory_entry> folders, files;
    // The error_code forms report failure in ec instead of throwing; the loop stops at the first
    // failed step.
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      // Names that begin with a dot are left out of the list.
      if (it->path().filename().string().starts_with(".")) continue;
      (it->is_directory(ec) ? folders : files).push_back(*it);
    }
    if (ec && folder != m_folder) return;  // an unreadable folder keeps the one shown
    // Open passes a path that lives inside m_entries, so it is copied here before the clear below
    // destroys it, and is not used afterwards. On the first call the folder is m_folder itself, so
    // an unreadable start folder gets past the check above and shows whatever was read.
    m_folder = folder;
    auto byName = [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    m_entries.clear();
    // Folders come first, then files, each sorted by path. The grid is filled in this same order,
    // which is what lets Open use a row as an index.
    for (const auto& e : folders) m_entries.push_back({e.path(), true});
    for (const auto& e : files) m_entries.push_back({e.path(), false});
    if (auto* path = dynamic_cast<CControlBaseFont*>(m_dlg->GetControl("text.folder")))
      path->SetTitle(m_folder.string());
    auto* grid = dynamic_cast<CDuiGridCtrl*>(m_dlg->GetControl("grid.files"));
    if (grid == nullptr) return;
    grid->ClearItems();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
      const int row = grid->InsertRow(static_cast<int>(i));
      grid->SetSubItem(row, 0, (m_entries[i].folder ? "[文件夹] " : "") + m_entries[i].path.filename().string());
    }
    grid->SetTopRow(0);
  }

  void Open(int row) {
    // Also covers the OK button with no usable selection: a row outside the list does nothing.
    if (row < 0 || row >= static_cast<int>(m_entries.size())) return;
    if (m_entries[row].folder) {
      ShowFolder(m_entries[row].path);
      return;
    }
    Finish(m_entries[row].path);
  }

  // A typed name takes precedence over the grid's selection, which counts when the edit is empty
  // or absent.
  void Take() {
    auto* edit = dynamic_cast<CDuiEdit*>(m_dlg->GetControl("edit.file"));
    std::string typed = edit != nullptr ? edit->GetShownEditText() : std::string();
    if (typed.empty()) {
      auto* grid = dynamic_cast<CDuiGridCtrl*>(m_dlg->GetControl("grid.files"));
      if (grid != nullptr) Open(grid->GetSelectRow());
      return;
    }
    fs::path path(typed);
    // A relative name is taken from the folder shown, not the process's working directory: "b.txt"
    // in /home/a becomes /home/a/b.txt.
    if (path.is_relative()) path = m_folder / path;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
      ShowFolder(path);
      // The name has been used up by entering the folder; left in place, it would be resolved
      // against the new folder at the next OK.
      if (edit != nullptr) edit->SetTitle("");
      return;
    }
    // A missing file, or something that is not a regular file, brings a message and leaves the
    // chooser open.
    if (!fs::is_regular_file(path, ec)) {
      DuiSystem::MessageBox(m_dlg, "找不到该文件，请检查文件名后重新选择。", "提示", MB_OK, 370, 200);
      return;
    }
    Finish(path);
  }

  void Finish(const fs::path& path) {
    // Stored before the end request is posted, so it is in place when DoModal returns.
    m_result = path.string();
    m_dlg->PostMessage(WM_DUI_ENDDIALOG, IDOK);
  }

  struct Entry {
    fs::path path;
    bool folder;
  };
  CDlgBase* m_dlg;
  fs::path m_folder;
  std::vector<Entry> m_entries;
  // Stays empty unless Finish ran, which is how cancelling is told from choosing.
  std::optional<std::string> m_result;
};

// Falls back from the requested folder to HOME and then to the working directory, taking the first
// of the two that is an existing directory.
fs::path StartFolder(const std::string& folder) {
  std::error_code ec;
  if (!folder.empty() && fs::is_directory(folder, ec)) return fs::path(folder);
  if (const char* home = std::getenv("HOME"); home != nullptr && fs::is_directory(home, ec)) return fs::path(home);
  return fs::current_path(ec);
}

}  // namespace

std::optional<std::string> ShowOpenFileDialog(CDlgBase* parent, const std::string& title,
                                              const std::string& startFolder) {
  // A window that cannot be created gives the same empty result as cancelling.
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_openfile", parent, title, TRUE, 0, TRUE);
  if (dlg == nullptr) return std::nullopt;
  if (!title.empty()) {
    dlg->SetTitle(title);
    if (auto* caption = dynamic_cast<CControlBaseFont*>(dlg->GetControl("text.title"))) caption->SetTitle(title);
  }
  // Removing a handler frees it: the result is taken first.
  auto* handler = new COpenFileHandler(dlg, StartFolder(startFolder));
  DuiSystem::AddHandler(dlg, handler, "", FALSE);
  dlg->DoModal();
  const std::optional<std::string> result = handler->Result();
  DuiSystem::RemoveHandler(handler);
  DuiSystem::RemoveDialog(dlg);
  return result;
}
