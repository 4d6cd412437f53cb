// The facade's dialog members on the toolkit: the one editor window of the
// process, the note of a formula and the two parameter dialogs.
#include <strings.h>

#include <cstring>
#include <mutex>
#include <utility>

#include "CalcFace.h"
#include "DialogHooks.h"
#include "FormulaStore.h"
#include "FormularDlg.h"
#include "TechNoteDlg.h"
#include "TechSetDlg.h"

namespace zelkova::dialogs {
namespace {

// What one open editor consists of: the dialog object, which CloseEditor deletes, its forwarding
// handler, and a share that keeps the window alive until the slot is dropped.
struct EditorSlot {
  CFormularDlg* editor = nullptr;
  CDuiHandler* handler = nullptr;
  std::shared_ptr<CDlgBase> window;
};

// Held only while g_editor is swapped or stored; the teardown runs outside it.
std::mutex g_editorMutex;
EditorSlot g_editor;

void SaveAllKinds() {
  std::lock_guard<std::recursive_mutex> g(LibraryLock());
  for (int k = 0; k < kFormulaKindCount; ++k) SaveKind(k);
}

}  // namespace

void CloseEditor() {
  EditorSlot slot;
  {
    std::lock_guard lk(g_editorMutex);
    // Emptying the slot under the lock hands the editor to one caller; a second CloseEditor finds
    // a null editor and returns.
    slot = std::exchange(g_editor, EditorSlot{});
  }
  if (!slot.editor) return;
  slot.editor->Destroy();
  // Waits for the editor's handler calls in flight on the UI thread.
  DuiSystem::RemoveHandler(slot.handler);
  DuiSystem::RemoveDialog(slot.window.get());
  // Comes last because the forwarding handler holds a raw pointer to this object.
  delete slot.editor;
}

int OpenDefineTech(SDefineReturn& ret, const char* name, CDlgBase* parent) {
  CloseEditor();
  if (!EnsureSkin()) return 0;
  auto* editor = new CFormularDlg(parent);
  if (name) editor->SetOpenName(name);
  if (!editor->Create()) {
    delete editor;
    return 0;
  }
  // Create has already filled the controls, so a formula found by name supplies its grid number
  // here. Later edits do not reach ret.
  ret.area = editor->Area();
  ret.number = int32_t(editor->GridNumber());
  EditorSlot slot{editor, new CForwardHandler<CFormularDlg>(editor), DuiSystem::LockDialog(editor->Window())};
  DuiSystem::AddHandler(editor->Window(), slot.handler);
  {
    std::lock_guard lk(g_editorMutex);
    g_editor = slot;
  }
  editor->Window()->ShowWindow(SW_SHOW);
  return 1;
}

void OpenFormulaDesc(const char* name) {
  if (!name || !EnsureSkin()) return;
  std::string found, key;
  {
    std::lock_guard<std::recursive_mutex> g(LibraryLock());
    for (int k = 0; k < kFormulaKindCount && found.empty(); ++k) {
      const stuFormula* f = FindFormula(k, name);
      if (!f) continue;
      // A formula without a note text shows one only once it has been calculated.
      const bool selected = Calculator().current && Calculator().current.get() == f;
      // This ends the whole search: a formula of the same name in a later kind is not tried.
      if (f->note.empty() && !selected) return;
      found = std::string(f->name, strnlen(f->name, sizeof f->name));
      key = FormulaKind(k).key;
    }
  }
  if (found.empty()) return;
  // The library lock is released by now, so it is not held while the note is shown.
  ShowNote(nullptr, key.c_str(), name);
}

int OpenFormulaParasSet(std::string& sel) {
  if (!EnsureSkin()) return 0;
  std::shared_ptr<CDlgBase> main = MainDialog();
  CTechSetDlg dlg(main.get());
  dlg.SetFormulaName(sel);
  int result = dlg.DoModal();
  if (result != IDOK) return result;
  // Reached only after IDOK; with another result nothing is saved and sel keeps the caller's name.
  SaveAllKinds();
  sel = dlg.GetFormulaName();
  return result;
}

bool OpenSingleFormulaParasSet(const char* name) {
  if (!EnsureSkin()) return false;
  std::shared_ptr<CDlgBase> main = MainDialog();
  CSingleTechSetDlg dlg(main.get());
  dlg.SetFormulaName(name);
  if (dlg.DoModal() != IDOK) return false;
  SaveAllKinds();
  return true;
}

}  // namespace zelkova::dialogs
