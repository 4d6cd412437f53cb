// The test driver: finds windows and controls by name, acts as a person
// would, reads what the windows show, waits on conditions and saves windows
// as PNG pictures. Every wait is bounded by its time-out.
//
// Its clicks, keys, typing and wheel steps are input events injected
// through the window's input entry, where the display's native input goes
// (on the display's platform thread when there is one), never calls into a
// handler: a click lands on whatever shows at its point, and a control that
// is hidden, covered or disabled takes nothing, as for a person. Points are
// in the window's client area.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "dui/DuiSystem.h"

class CDuiDriver {
 public:
  explicit CDuiDriver(int defaultTimeoutMs = 10000) : m_timeoutMs(defaultTimeoutMs) {}

  // Polls the condition until it holds or the time-out passes.
  bool WaitFor(const std::function<bool()>& cond, int timeoutMs = -1) const;

  // The newest open dialog of that layout name (when asked, shown and past its
  // handlers' OnInit), or null after the time-out.
  CDlgBase* WaitForDialog(const std::string& layoutName, bool bVisible = true, int timeoutMs = -1) const;
  CDlgBase* FindDialog(const std::string& layoutName) const;
  bool WaitForDialogGone(CDlgBase* pDlg, int timeoutMs = -1) const;
  // True once the dialog runs its modal loop (events will be delivered) and
  // its handlers' OnInit has filled it.
  bool WaitForModal(CDlgBase* pDlg, int timeoutMs = -1) const;
  CControlBase* FindControl(CDlgBase* pDlg, const std::string& name) const;

  // A click in the middle of the control (scrolled into view first).
  bool Click(CDlgBase* pDlg, const std::string& controlName) const;
  // A right click on a grid's row (scrolled into view), or with -1 below its
  // rows; on any other control in its middle.
  bool RightClick(CDlgBase* pDlg, const std::string& controlName, int nRow = -1) const;
  // Clicks into the control, selects all it holds and types the text over it
  // (an empty text deletes it); false when the control takes no typing.
  bool TypeText(CDlgBase* pDlg, const std::string& controlName, const std::string& text) const;
  // Chooses a grid's row, a combobox's item (opening its list and scrolling
  // to it) or a tab, by clicking it.
  bool Select(CDlgBase* pDlg, const std::string& controlName, int nIndex) const;
  // Clicks a tree's node (scrolled into view); false when it is not shown.
  bool SelectNode(CDlgBase* pDlg, const std::string& controlName, const std::string& nodeId) const;
  bool DoubleClickRow(CDlgBase* pDlg, const std::string& controlName, int nRow) const;
  // A key pressed and released, with the modifiers held (DuiInput::kShift,
  // kCtrl, kAlt): the focused control takes it, or the window does.
  bool PressKey(CDlgBase* pDlg, UINT key, UINT mods = 0) const;
  // Gives a shown, enabled control the input focus with the keyboard
  // (Ctrl+Tab, which every control leaves to the window, until it has it).
  bool Focus(CDlgBase* pDlg, const std::string& controlName) const;

  // Input at a point of the window's client area.
  bool ClickAt(CDlgBase* pDlg, int x, int y) const;
  bool DoubleClickAt(CDlgBase* pDlg, int x, int y) const;
  bool RightClickAt(CDlgBase* pDlg, int x, int y) const;
  bool MouseMove(CDlgBase* pDlg, int x, int y) const;
  // A press at one point, moves to the other and the release there.
  bool Drag(CDlgBase* pDlg, int fromX, int fromY, int toX, int toY) const;
  // The wheel turned by notches: positive toward the person (down), negative away.
  bool Wheel(CDlgBase* pDlg, int x, int y, int notches) const;
  // Text typed into the focused control, committed as a keyboard or an input method does.
  bool Type(CDlgBase* pDlg, const std::string& text) const;
  // The input method's text while composing (empty ends it).
  bool Compose(CDlgBase* pDlg, const std::string& text) const;
  // Puts the text on the clipboard and pastes it with Ctrl+V.
  bool Paste(CDlgBase* pDlg, const std::string& text) const;
  // What the clipboard holds (after a Ctrl+C or Ctrl+X).
  std::string GetClipboardText() const;
  // Any input as the platform gives it, through the window's input entry.
  bool Inject(CDlgBase* pDlg, const DuiInput& in) const;
  // Makes the window the active one, as focusing it on a desktop does (null: none is).
  void SetActiveWindow(CDlgBase* pDlg) const;
  // Clicks an item of a combobox's open drop-down list where it shows; false
  // when the list is closed or the item is scrolled out of sight.
  bool ClickComboItem(CDlgBase* pDlg, const std::string& comboName, int nIndex) const;
  // Types a date ("2024-03-05") into a shown, enabled date picker, as a
  // person does after clicking its field, and leaves the field; true when
  // the picker then holds that date.
  bool SetDate(CDlgBase* pDlg, const std::string& pickerName, const std::string& date) const;
  // Picks a date from the picker's calendar: opens it, steps the months
  // with its arrows and clicks the day.
  bool PickDate(CDlgBase* pDlg, const std::string& pickerName, const std::string& date) const;
  // The date a picker holds, "%Y-%m-%d"; empty for no picker.
  std::string GetDate(CDlgBase* pDlg, const std::string& pickerName) const;
  // Clicks a grid row's check box where it shows.
  bool ClickRowCheck(CDlgBase* pDlg, const std::string& gridName, int nRow) const;
  // Chooses an item of the newest open popup menu.
  bool ClickMenuItem(const std::string& itemName) const;

  // Waits for a visible message box and presses the button of that answer
  // (1 OK, 2 cancel, 6 yes, 7 no); returns the text it showed, or nullopt-like empty + false.
  bool AnswerMessageBox(int nAnswer, std::string* pText = nullptr, int timeoutMs = -1) const;

  std::string GetTitle(CDlgBase* pDlg) const;
  std::string GetControlTitle(CDlgBase* pDlg, const std::string& controlName) const;
  std::string GetCellText(CDlgBase* pDlg, const std::string& gridName, int nRow, int nColumn) const;
  int GetRowCount(CDlgBase* pDlg, const std::string& gridName) const;

  bool SaveWindowPng(CDlgBase* pDlg, const std::string& path) const;

 private:
  int m_timeoutMs;
};
