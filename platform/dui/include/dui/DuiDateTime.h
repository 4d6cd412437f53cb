// "datetime": a date picker drawn by the toolkit (in place of a native one).
// The date is typed into its field ("2024-03-05", "2024/3/5", "20240305") or
// picked from the month calendar that its button drops down. A typed text
// that is not a date leaves the date unchanged and shows it again when the
// picker loses the focus. Choosing a day raises MSG_COMBO_SELECT.
#pragma once

#include <compare>

#include "dui/DuiDropDown.h"
#include "dui/DuiEdit.h"

struct DuiDate {
  int year = 1970, month = 1, day = 1;
  friend bool operator==(const DuiDate&, const DuiDate&) = default;
  friend auto operator<=>(const DuiDate&, const DuiDate&) = default;
};

class CDuiDateTime : public CDuiEdit, public CDuiDropDown {
 public:
  // The picker starts at today's date.
  CDuiDateTime(CDlgBase* pParentDlg, CDuiObject* pParent);
  bool SetAttribute(const std::string& name, const std::string& value) override;
  bool IsClickable() const override { return true; }
  // False for an impossible date, which leaves the picker unchanged.
  bool SetTime(const DuiDate& date);
  DuiDate GetTime() const;
  // Back to the local date of today.
  void SetToday();
  // The title is "%Y-%m-%d" once editing ends, the text as typed while it
  // goes on. SetTitle takes a date text; anything else leaves the picker unchanged.
  void SetTitle(const std::string& title) override;

  static bool IsValidDate(const DuiDate& d);
  static DuiDate Today();
  // A whole date text: "2024-03-05", "2024/3/5", "2024.3.5" or "20240305".
  static bool ParseDate(const std::string& text, DuiDate& out);
  static std::string FormatDate(const DuiDate& d);

  // Platform side: typing and editing keys keep the date in step with a
  // text that reads as a date, the Up and Down keys step it a day; the
  // button opens and closes the calendar.
  bool ApplyTyping(const std::string& text, bool bReplace) override;
  bool ApplyEditKey(UINT key, bool bShift, bool bCtrl) override;
  void OnPlatformClick(int x, int y, std::vector<DuiEvent>& events) override;
  // F4 and Alt+Up/Down open and close the calendar, Escape and Enter close it.
  bool OnKeyDown(const DuiInput& in, std::vector<DuiEvent>& events) override;
  DuiCursor GetCursor(int x, int y) const override;
  void OnFocusLost() override;

  // The calendar: the month shown, a day's cell, the two month arrows and
  // the "today" line, in window coordinates; false while the calendar is
  // closed or when the day is not among the six weeks shown.
  int GetShownYear() const;
  int GetShownMonth() const;
  bool GetDayRect(const DuiDate& date, CRect& out) const;
  bool GetMonthArrowRect(bool bNext, CRect& out) const;
  bool GetTodayRect(CRect& out) const;

  // CDuiDropDown
  BOOL IsDropListOpen() const override;
  void OpenDropList() override;
  void CloseDropList() override;
  CRect GetDropListRect() const override;
  void OnDropListClick(int x, int y, std::vector<DuiEvent>& events) override;
  bool ScrollDropList(int nSteps) override;
  void PaintDropList(gfx::Canvas& canvas) override;

 protected:
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;

 private:
  // Takes the typed text as the date when it reads as one.
  void SyncFromText();
  void ShowMonth(int year, int month);

  DuiDate m_date;
  bool m_bDropOpen = false;
  int m_nShownYear = 1970, m_nShownMonth = 1;
};
