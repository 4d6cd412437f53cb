// The hands without a display: the test driver injects the same input
// through the windows' input entry, where the display's input goes. The
// keyboard's window is the active one, as the display gives them: a window
// takes the keyboard when it shows and when it is clicked, and the topmost
// one takes it back when the window holding it goes.
#include <cctype>
#include <string>

#include "Hands.h"
#include "dui/ControlBase.h"
#include "dui/DlgBase.h"
#include "dui/DuiDriver.h"
#include "dui/DuiKeys.h"
#include "dui/DuiSystem.h"

namespace {

// A key of X's names ("Return", "F10", "ctrl+a", "T") as a key code and modifiers; 0 for none known.
UINT KeyCode(std::string name, UINT& mods) {
  mods = 0;
  for (size_t plus; (plus = name.find('+')) != std::string::npos; name.erase(0, plus + 1)) {
    const std::string mod = name.substr(0, plus);
    mods |= mod == "ctrl" ? DuiInput::kCtrl : mod == "shift" ? DuiInput::kShift : mod == "alt" ? DuiInput::kAlt : 0;
  }
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return static_cast<UINT>(std::toupper(static_cast<unsigned char>(name[0])));
  if (name.size() > 1 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1])))
    return DuiKey::F1 + static_cast<UINT>(std::stoi(name.substr(1))) - 1;
  static const std::pair<const char*, UINT> named[] = {
      {"Return", DuiKey::Return}, {"Escape", DuiKey::Escape},     {"Tab", DuiKey::Tab},     {"BackSpace", DuiKey::Back},
      {"Up", DuiKey::Up},         {"Down", DuiKey::Down},         {"Left", DuiKey::Left},   {"Right", DuiKey::Right},
      {"Prior", DuiKey::PageUp},  {"Next", DuiKey::PageDown},     {"Home", DuiKey::Home},   {"End", DuiKey::End},
      {"Delete", DuiKey::Delete}, {"space", DuiKey::Space}};
  for (const auto& [n, code] : named)
    if (name == n) return code;
  return 0;
}

// The topmost window shown that takes the keyboard, held while it is used.
std::shared_ptr<CDlgBase> TopWindow() {
  std::shared_ptr<CDlgBase> top;
  for (const auto& d : DuiSystem::GetAllDialogs())
    if (d->IsWindowVisible() && !d->IsShownWithoutActivation() && (!top || d->GetZOrder() >= top->GetZOrder()))
      top = d;
  return top;
}

class CDriverHands : public CHands {
 public:
  bool Click(CDlgBase* dlg, int x, int y) override { return Press(dlg) && m_driver.ClickAt(dlg, x, y); }
  bool DoubleClick(CDlgBase* dlg, int x, int y) override { return Press(dlg) && m_driver.DoubleClickAt(dlg, x, y); }
  bool RightClick(CDlgBase* dlg, int x, int y) override { return Press(dlg) && m_driver.RightClickAt(dlg, x, y); }
  bool Wheel(CDlgBase* dlg, int x, int y, int notches) override {
    return Activate() && m_driver.Wheel(dlg, x, y, notches);
  }
  // A key that writes a character writes it too, after the key, as a keyboard does.
  bool Key(const std::string& key) override {
    UINT mods = 0;
    const UINT code = KeyCode(key, mods);
    auto dlg = KeyboardWindow();
    if (code == 0 || !Activate() || !m_driver.PressKey(dlg.get(), code, mods)) return false;
    const bool writes = key.size() == 1 && (mods & (DuiInput::kCtrl | DuiInput::kAlt)) == 0;
    return !writes || m_driver.Type(dlg.get(), key);
  }
  bool Type(const std::string& text) override {
    auto dlg = KeyboardWindow();
    return Activate() && m_driver.Type(dlg.get(), text);
  }
  bool Paste(const std::string& text) override {
    auto dlg = KeyboardWindow();
    return Activate() && m_driver.Paste(dlg.get(), text);
  }
  bool Sees(CDlgBase* dlg) override { return dlg != nullptr && dlg->IsWindowVisible(); }
  bool Screenshot(CDlgBase* dlg, const std::string& path) override { return m_driver.SaveWindowPng(dlg, path); }

 private:
  // The window clicked last, while no window showed since.
  std::shared_ptr<CDlgBase> KeyboardWindow() {
    auto top = TopWindow();
    auto clicked = m_clicked.lock();
    if (clicked && clicked->IsWindowVisible() && top && top->GetZOrder() <= m_clickedAbove) return clicked;
    return top;
  }
  // The keyboard's window is the active one; false without a window shown.
  bool Activate() {
    auto dlg = KeyboardWindow();
    m_driver.SetActiveWindow(dlg.get());
    return dlg != nullptr;
  }
  bool Press(CDlgBase* dlg) {
    auto top = TopWindow();
    m_clicked = DuiSystem::LockDialog(dlg);
    m_clickedAbove = top ? top->GetZOrder() : 0;
    return Activate();
  }
  std::weak_ptr<CDlgBase> m_clicked;
  uint64_t m_clickedAbove = 0;  // the topmost window's place when it was clicked
  CDuiDriver m_driver{30000};
};

}  // namespace

std::unique_ptr<CHands> MakeHands() { return std::make_unique<CDriverHands>(); }
