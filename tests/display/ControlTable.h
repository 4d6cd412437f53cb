// Every kind of control the skin uses, worked by a person's hands and read
// back: the same table runs on the real display (X events through Xvfb) and
// headless (the driver's input through each window's input entry), so a
// fault on the road shows in both suites. The window is "dlg_controls" of
// tests/display/skin.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "dui/DuiDriver.h"
#include "dui/DuiKeys.h"

// "tradechart": a control that takes raw input, as the chart does.
class ProbeControl : public CControlBase {
 public:
  using CControlBase::CControlBase;
  static std::string GetTag() { return "tradechart"; }
  static CControlBase* CreateByTag(const std::string& tag, CDlgBase* dlg, CDuiObject* parent) {
    return tag == GetTag() ? new ProbeControl(dlg, parent) : nullptr;
  }
  bool TakesFocus() const override { return true; }
  bool TakesRawInput() const override { return true; }
  void OnInput(const DuiInput& in) override {
    std::lock_guard lk(mutex);
    inputs.push_back(in);
  }
  std::vector<DuiInput> Inputs() {
    std::lock_guard lk(mutex);
    return inputs;
  }
  bool Saw(DuiInput::Kind kind, UINT key) {
    for (auto& in : Inputs())
      if (in.kind == kind && in.key == key) return true;
    return false;
  }

 private:
  std::mutex mutex;
  std::vector<DuiInput> inputs;
};

// A key as a person presses it: its code and modifiers for the driver, its
// name for xdotool.
struct Stroke {
  UINT code;
  UINT mods;
  const char* x;
};

// What a person's hands do; points are in the window's client area.
class Hands {
 public:
  virtual ~Hands() = default;
  virtual bool Click(CDlgBase* dlg, int x, int y) = 0;
  virtual bool DoubleClick(CDlgBase* dlg, int x, int y) = 0;
  virtual bool RightClick(CDlgBase* dlg, int x, int y) = 0;
  // Notches toward the person (down) when positive.
  virtual bool Wheel(CDlgBase* dlg, int x, int y, int notches) = 0;
  virtual bool Drag(CDlgBase* dlg, int fromX, int fromY, int toX, int toY) = 0;
  virtual bool Move(CDlgBase* dlg, int x, int y) = 0;
  virtual bool Key(CDlgBase* dlg, const Stroke& key) = 0;
  // Plain letters, digits and signs, as a keyboard types them.
  virtual bool Type(CDlgBase* dlg, const std::string& ascii) = 0;
  // The input method's text while composing, and as it commits it.
  virtual bool Compose(CDlgBase* dlg, const std::string& utf8) = 0;
  virtual bool Commit(CDlgBase* dlg, const std::string& utf8) = 0;
  // Whether a window a person is to work is on the screen yet.
  virtual bool OnScreen(CDlgBase* dlg) = 0;
};

// The messages the window's handlers hear; a right click on the grid opens
// the menu "menu_controls" there (its second item disabled), as a program does.
class EventLog : public CDuiHandler {
 public:
  explicit EventLog(CDlgBase* dlg) : m_dlg(dlg) {}
  LRESULT OnDuiMessage(UINT, const std::string& name, UINT msg, WPARAM w, LPARAM l) override;
  size_t Count(const std::string& name, UINT msg);
  bool Has(const std::string& name, UINT msg, WPARAM w);
  // The web view's link opener records here too.
  void Opened(const std::string& url);
  std::vector<std::string> OpenedLinks();

 private:
  struct Msg {
    std::string name;
    UINT msg;
    WPARAM wParam;
  };
  CDlgBase* m_dlg;
  std::mutex m_mutex;
  std::vector<Msg> m_msgs;
  std::vector<std::string> m_links;
};

// One open "dlg_controls" window with the hands that work it.
struct ControlScene {
  CDlgBase* dlg;
  Hands& hands;
  CDuiDriver& driver;
  EventLog& log;
  std::function<int()> result;  // the window's modal result once it ended, else -1

  CControlBase* Control(const std::string& name) const { return dlg->GetControl(name); }
  // A point of a control: its middle, or dx, dy from its top left.
  CPoint Centre(const std::string& name) const;
  CPoint At(const std::string& name, int dx, int dy) const;
  bool ClickOn(const std::string& name) { return Click(Centre(name)); }
  bool Click(CPoint p) { return hands.Click(dlg, p.x, p.y); }
  bool Wait(const std::function<bool()>& cond) const { return driver.WaitFor(cond); }
  bool Focused(const std::string& name) const;
};

struct ControlCase {
  const char* kind;
  // Works the control and checks (with EXPECT/ASSERT) what it shows.
  std::function<void(ControlScene&)> run;
};

const std::vector<ControlCase>& ControlCases();
// A case's name for a test: its number and the letters of its kind.
std::string ControlCaseName(size_t index);

// Fills the window's grid, tree and web view for the cases.
void PrepareControls(CDlgBase* dlg, EventLog& log);
