// The test driver: finds windows and controls by name, acts as a person
// would, reads what the windows show, waits on conditions and saves windows
// as PNG pictures. Every wait is bounded by its time-out.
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

  bool Click(CDlgBase* pDlg, const std::string& controlName) const;
  bool RightClick(CDlgBase* pDlg, const std::string& controlName, int nRow = -1) const;
  bool TypeText(CDlgBase* pDlg, const std::string& controlName, const std::string& text) const;
  bool Select(CDlgBase* pDlg, const std::string& controlName, int nIndex) const;
  bool SelectNode(CDlgBase* pDlg, const std::string& controlName, const std::string& nodeId) const;
  bool DoubleClickRow(CDlgBase* pDlg, const std::string& controlName, int nRow) const;
  bool PressKey(CDlgBase* pDlg, UINT key) const;
  // Gives a shown, enabled control the input focus, as a person's click would.
  bool Focus(CDlgBase* pDlg, const std::string& controlName) const;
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
  int Timeout(int t) const { return t < 0 ? m_timeoutMs : t; }
  int m_timeoutMs;
};
