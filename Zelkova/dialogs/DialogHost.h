// What every dialog of the library needs from its host: the library's skin
// layer in the program's toolkit, the program's main dialog as parent, the
// language texts in the widgets' UTF-8, message boxes and modal runs.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "dui/DuiSystem.h"

namespace zelkova::dialogs {

// Merges the library's skin layer into the toolkit the first time it is needed;
// false when the process has no toolkit.
bool EnsureSkin();
// The program's main dialog, registered by its start-up; null when none is.
std::shared_ptr<CDlgBase> MainDialog();

// Language text `id` (GBK in the table) as UTF-8.
std::string Lang(int id);
std::string ToUtf8(const std::string& gbk);
std::string ToGbk(const std::string& utf8);
// Length of a UTF-8 text once it is GBK, as the store counts it.
size_t GbkLength(const std::string& utf8);
// A fixed GBK field as UTF-8.
std::string FieldUtf8(const char* field, size_t size);
// A parameter figure as declarations store it and the rows show it: three decimals.
std::string Fixed3(float v);
// Case mapping of ASCII letters only; every other byte stays as it is.
std::string AsciiUpper(std::string text);
std::string AsciiLower(std::string text);

// A message box over `parent` (null: the main dialog), modal on this thread.
int Message(CDlgBase* parent, const std::string& text, const std::string& caption = "", UINT type = MB_OK);

// Creates a dialog from the library's layout; null without a toolkit or layout.
CDlgBase* CreateLibraryDialog(const std::string& layout, CDlgBase* parent);
// Runs the dialog modally with the handler attached; `collect` reads the
// handler's results before the handler and the dialog go. Returns the result.
int RunModal(CDlgBase* dlg, CDuiHandler* handler, const std::function<void()>& collect = {});

// Texts of controls by name; empty for a control that is not there.
std::string ControlText(CDlgBase* dlg, const std::string& name);
void SetControlText(CDlgBase* dlg, const std::string& name, const std::string& text);
void ShowControl(CDlgBase* dlg, const std::string& name, bool show);
void EnableControl(CDlgBase* dlg, const std::string& name, bool enable);

// The handler the toolkit owns for a dialog object of the library: it hands
// the window's initialisation and messages to the object, which outlives it.
template <class T>
class CForwardHandler : public CDuiHandler {
 public:
  explicit CForwardHandler(T* owner) : m_owner(owner) {}
  void OnInit() override { m_owner->OnInitDialog(); }
  LRESULT OnDuiMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam) override {
    return m_owner->OnMessage(uID, name, msg, wParam, lParam);
  }

 private:
  T* m_owner;
};

}  // namespace zelkova::dialogs
