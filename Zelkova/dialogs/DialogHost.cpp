/*
 * Bridges the dialogs to the DuiSystem toolkit and to the library's GBK texts. Widgets take UTF-8,
 * so texts pass through the converters here, which hand back the input unchanged when a conversion
 * fails. CreateLibraryDialog merges the skin before it creates a window, and RunModal runs that
 * window and removes it, so the dialog pointer must not be used afterwards. The control helpers
 * accept a null dialog or an unknown control name.
 */
#include "DialogHost.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "GbkText.h"
#include "LanguageTable.h"
#include "dui/ControlBase.h"

namespace zelkova::dialogs {

extern const unsigned char kSkinLayerZip[];
extern const std::size_t kSkinLayerZipSize;

namespace {

void ShowLanguageNotice(const char* message) { DuiSystem::MessageBox(nullptr, message, "", MB_OK); }

}  // namespace

bool EnsureSkin() {
  if (!DuiSystem::Instance()) return false;
  // Set only once a toolkit exists, because the notice is itself a toolkit message box.
  SetLanguageNotice(ShowLanguageNotice);
  // Merging is idempotent per toolkit, so a toolkit made anew gets the layer too.
  return DuiSystem::AddSkinLayer("Zelkova", kSkinLayerZip, kSkinLayerZipSize);
}

std::shared_ptr<CDlgBase> MainDialog() { return DuiSystem::GetMainDialog(); }

std::string ToUtf8(const std::string& gbk) {
  std::string out;
  return GbkToUtf8(gbk, out) ? out : gbk;
}

std::string ToGbk(const std::string& utf8) {
  std::string out;
  return Utf8ToGbk(utf8, out) ? out : utf8;
}

size_t GbkLength(const std::string& utf8) { return ToGbk(utf8).size(); }

// strnlen keeps a field that fills all its bytes without a terminator from being read past its
// end.
std::string FieldUtf8(const char* field, size_t size) { return ToUtf8(std::string(field, strnlen(field, size))); }

std::string Fixed3(float v) {
  // The longest float has 39 digits before the point; sign, point, three decimals and terminator
  // make 45 bytes.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", double(v));
  return buf;
}

std::string Lang(int id) { return ToUtf8(GetLangText(id)); }

std::string AsciiUpper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

std::string AsciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

int Message(CDlgBase* parent, const std::string& text, const std::string& caption, UINT type) {
  // The local share keeps the main dialog alive while the box is open.
  std::shared_ptr<CDlgBase> main = parent ? nullptr : MainDialog();
  return DuiSystem::MessageBox(parent ? parent : main.get(), text, caption, type);
}

CDlgBase* CreateLibraryDialog(const std::string& layout, CDlgBase* parent) {
  if (!EnsureSkin()) return nullptr;
  return DuiSystem::CreateDialogByName(layout, parent);
}

int RunModal(CDlgBase* dlg, CDuiHandler* handler, const std::function<void()>& collect) {
  // Attached before the modal loop starts, so the handler is in place when messages arrive; dlg
  // must not be null.
  DuiSystem::AddHandler(dlg, handler);
  int result = dlg->DoModal();
  if (collect) collect();
  DuiSystem::RemoveHandler(handler);
  DuiSystem::RemoveDialog(dlg);
  return result;
}

std::string ControlText(CDlgBase* dlg, const std::string& name) {
  auto* c = dlg ? dynamic_cast<CControlBaseFont*>(dlg->GetControl(name)) : nullptr;
  return c ? c->GetTitle() : std::string();
}

void SetControlText(CDlgBase* dlg, const std::string& name, const std::string& text) {
  if (auto* c = dlg ? dynamic_cast<CControlBaseFont*>(dlg->GetControl(name)) : nullptr) c->SetTitle(text);
}

void ShowControl(CDlgBase* dlg, const std::string& name, bool show) {
  if (auto* c = dlg ? dlg->GetControl(name) : nullptr) c->SetVisible(show);
}

void EnableControl(CDlgBase* dlg, const std::string& name, bool enable) {
  if (auto* c = dlg ? dlg->GetControl(name) : nullptr) c->SetDisable(!enable);
}

}  // namespace zelkova::dialogs
