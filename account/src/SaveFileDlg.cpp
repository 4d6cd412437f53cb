/*
 * Asks for a save path in a modal dialog and returns it, or nothing if none was given. AskSavePath
 * lends its local text to the handler, which writes to it only on "btn.ok", then reads it once the
 * dialog has ended. An empty text therefore covers cancelling, closing and confirming an empty
 * field alike.
 */
#include "account/SaveFileDlg.h"

#include <cstdlib>
#include <filesystem>

#include "dialogs/LtDialogHandler.h"
#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"

namespace {

std::string DefaultFolder() {
  // An unset and an empty HOME both lead to the temporary folder.
  const char* home = std::getenv("HOME");
  return home != nullptr && *home != '\0' ? home : std::filesystem::temp_directory_path().string();
}

class CDuiSaveFileDlg : public CLtDialogHandler {
 public:
  // The registry frees the handler; the choice lands in the caller's text.
  CDuiSaveFileDlg(std::string title, std::string path, std::string& chosen)
      : m_title(std::move(title)), m_path(std::move(path)), m_chosen(chosen) {}
  void OnInit() override {
    SetText("title", m_title);
    SetText("path", m_path);
    RaiseTopmost();
  }
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                       LPARAM lParam) override {
    if (LRESULT r = CDuiHandler::OnDuiMessage(uID, strName, uMsg, wParam, lParam)) return r;
    if (uMsg != MSG_BUTTON_UP) return 0;
    if (strName == "btn.ok") {
      // Read before Close, while the dialog's controls are still there.
      m_chosen = Text("path");
      Close();
      return 1;
    }
    if (strName == "btn.close" || strName == "btn.cancel") {
      Close();
      return 1;
    }
    return 0;
  }
 private:
  std::string m_title;
  std::string m_path;
  // The referenced text must outlive the handler; AskSavePath declares it before creating the
  // handler and removes the handler before returning.
  std::string& m_chosen;
};

}  // namespace

std::optional<std::string> AskSavePath(CDlgBase*, const std::string& title,
                                       const std::string& suggestedName) {
  const std::string suggested = (std::filesystem::path(DefaultFolder()) / suggestedName).string();
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_SaveFile", nullptr, "", TRUE, 0, TRUE);
  if (dlg == nullptr) return std::nullopt;
  std::string chosen;
  auto* handler = new CDuiSaveFileDlg(title, suggested, chosen);
  handler->SetDialog(dlg);
  DuiSystem::AddHandler(dlg, handler, "", FALSE);
  dlg->DoModal();
  DuiSystem::RemoveHandler(handler);
  DuiSystem::RemoveDialog(dlg);
  if (chosen.empty()) return std::nullopt;
  // A bare name such as "a.png" goes to the default folder; a path with any directory part, even a
  // relative one, is kept as typed.
  if (!std::filesystem::path(chosen).has_parent_path()) chosen = (std::filesystem::path(DefaultFolder()) / chosen).string();
  return chosen;
}
