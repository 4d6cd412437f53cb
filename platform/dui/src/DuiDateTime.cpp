/*
 * Implements a date field: an edit box with a drop-down month panel. m_date is the accepted date,
 * while m_nShownYear and m_nShownMonth say which month the panel displays and can move without
 * changing it. SetTime is the path for whole dates and updates date, shown month and text
 * together. Typing goes the other way, through SyncFromText, so text and date may differ until
 * focus leaves and the text is rewritten from the date.
 */
#include "dui/DuiDateTime.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

#include "DuiInternal.h"
#include "DatePickerLayout.h"
#include "dui/DuiKeys.h"

using namespace DatePickerLayout;

CDuiDateTime::CDuiDateTime(CDlgBase* pParentDlg, CDuiObject* pParent) : CDuiEdit(pParentDlg, pParent) {
  SetToday();
}

DuiDate CDuiDateTime::Today() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // tm_year counts from 1900 and tm_mon from 0.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

bool CDuiDateTime::IsValidDate(const DuiDate& d) {
  // The month is checked before DaysInMonth is asked about it.
  if (d.year < 1900 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  return d.day <= DaysInMonth(d.year, d.month);
}

bool CDuiDateTime::ParseDate(const std::string& text, DuiDate& out) {
  // Digit groups split by one kind of separator, or eight digits in a row.
  int parts[3] = {0, 0, 0};
  int count = 0, digits = 0;
  char sep = 0;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      if (count == 0) count = 1;
      // Eight digits at most in a group keep the value at 99999999 or less, well inside an int.
      if (++digits > 8) return false;
      parts[count - 1] = parts[count - 1] * 10 + (c - '0');
      continue;
    }
    if (c != '-' && c != '/' && c != '.') return false;
    // Refuses a leading or doubled separator, one after the third group, and a mix such as
    // 2024-03/05.
    if (digits == 0 || count == 3 || (sep != 0 && c != sep)) return false;
    sep = c;
    ++count;
    digits = 0;
  }
  DuiDate d;
  if (sep == 0) {
    if (count != 1 || text.size() != 8) return false;
    // 20240305 splits into 2024, then 202403 % 100 = 3, then 5.
    d = {parts[0] / 10000, parts[0] / 100 % 100, parts[0] % 100};
  } else {
    // The digit test catches a trailing separator: "2024-3-" has already opened a third group but
    // put nothing in it.
    if (count != 3 || digits == 0) return false;
    d = {parts[0], parts[1], parts[2]};
  }
  // A failed parse leaves out untouched, so callers keep the date they had.
  if (!IsValidDate(d)) return false;
  out = d;
  return true;
}

std::string CDuiDateTime::FormatDate(const DuiDate& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

bool CDuiDateTime::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "date" || name == "title") {
    SetTitle(value);
    return true;
  }
  return CDuiEdit::SetAttribute(name, value);
}

bool CDuiDateTime::SetTime(const DuiDate& date) {
  if (!IsValidDate(date)) return false;
  {
    std::lock_guard lk(m_mutex);
    m_date = date;
    m_nShownYear = date.year;
    m_nShownMonth = date.month;
  }
  // Calls the base class by name: this class's own SetTitle parses the text and calls SetTime,
  // which would recurse without end. The lock is already released here.
  CDuiEdit::SetTitle(FormatDate(date));
  return true;
}

DuiDate CDuiDateTime::GetTime() const {
  std::lock_guard lk(m_mutex);
  return m_date;
}

void CDuiDateTime::SetToday() { SetTime(Today()); }

void CDuiDateTime::SetTitle(const std::string& title) {
  DuiDate d;
  // Text that is no valid date is ignored, and both the date and the shown text stay.
  if (ParseDate(title, d)) SetTime(d);
}

void CDuiDateTime::SyncFromText() {
  DuiDate d;
  // Half-typed text leaves the last accepted date in place. The text is not reformatted here, so
  // "2024-3-5" stays as typed until focus leaves.
  if (!ParseDate(CControlBaseFont::GetTitle(), d)) return;
  std::lock_guard lk(m_mutex);
  m_date = d;
  m_nShownYear = d.year;
  m_nShownMonth = d.month;
}

bool CDuiDateTime::ApplyTyping(const std::string& text, bool bReplace) {
  // A date field takes digits and the date separators only.
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '/' && c != '.') return false;
  // One character outside the allowed set has refused the whole text by now, not just that
  // character.
  if (!CDuiEdit::ApplyTyping(text, bReplace)) return false;
  SyncFromText();
  return true;
}

bool CDuiDateTime::ApplyEditKey(UINT key, bool bShift, bool bCtrl) {
  constexpr UINT kUp = 38, kDown = 40;
  if (key == kUp || key == kDown) {
    // The arrows step the date a day, as a desktop date field does.
    if (GetReadOnly()) return true;
    const DuiDate d = GetTime();
    // Going through a day number carries over month ends: one day after 2024-01-31 is 2024-02-01.
    // SetTime refuses a step outside 1900 to 9999, so the date stops there.
    SetTime(CivilFromDays(DaysFromCivil(d.year, d.month, d.day) + (key == kUp ? 1 : -1)));
    return true;
  }
  if (!CDuiEdit::ApplyEditKey(key, bShift, bCtrl)) return false;
  SyncFromText();
  return true;
}

void CDuiDateTime::OnFocusLost() {
  // Whatever was typed, the field shows the date it holds.
  CDuiEdit::SetTitle(FormatDate(GetTime()));
  CloseDropList();
}

void CDuiDateTime::OnPlatformClick(int x, int y, std::vector<DuiEvent>& events) {
  CRect rc = GetRect();
  if (x >= rc.right - DropButtonWidth(rc)) ToggleDropList();
  CDuiEdit::OnPlatformClick(x, y, events);
}

bool CDuiDateTime::OnKeyDown(const DuiInput& in, std::vector<DuiEvent>& events) {
  if (in.key == DuiKey::F4 || (in.Alt() && (in.key == DuiKey::Up || in.key == DuiKey::Down))) {
    ToggleDropList();
    return true;
  }
  if ((in.key == DuiKey::Escape || in.key == DuiKey::Return) && IsDropListOpen()) {
    // Return closes the panel without picking a day; the date is the one already held.
    CloseDropList();
    return true;
  }
  return CDuiEdit::OnKeyDown(in, events);
}

DuiCursor CDuiDateTime::GetCursor(int x, int y) const {
  const CRect rc = GetRect();
  return x >= rc.right - DropButtonWidth(rc) ? DuiCursor::Hand : CDuiEdit::GetCursor(x, y);
}

void CDuiDateTime::ShowMonth(int year, int month) {
  // Carries a single month over the year's end, so 2024 with month 13 shows January 2025. Callers
  // therefore pass at most one month beyond the range.
  if (month < 1) {
    month = 12;
    --year;
  } else if (month > 12) {
    month = 1;
    ++year;
  }
  // Past either end of the supported years the panel stays where it is.
  if (year < 1900 || year > 9999) return;
  {
    std::lock_guard lk(m_mutex);
    m_nShownYear = year;
    m_nShownMonth = month;
  }
  UpdateControl();
}

int CDuiDateTime::GetShownYear() const {
  std::lock_guard lk(m_mutex);
  return m_nShownYear;
}

int CDuiDateTime::GetShownMonth() const {
  std::lock_guard lk(m_mutex);
  return m_nShownMonth;
}

void CDuiDateTime::OpenDropList() {
  CDlgBase* dlg = GetOwnerDialog();
  if (!dlg) return;
  {
    std::lock_guard lk(m_mutex);
    m_bDropOpen = true;
    // The panel opens on the month of the held date, wherever it was left by earlier browsing.
    m_nShownYear = m_date.year;
    m_nShownMonth = m_date.month;
  }
  dlg->SetDropDown(this);
  UpdateControl();
}

void CDuiDateTime::CloseDropList() {
  {
    std::lock_guard lk(m_mutex);
    // Closing a closed panel does nothing, so OnFocusLost can call this without checking.
    if (!m_bDropOpen) return;
    m_bDropOpen = false;
  }
  UpdateControl();
}

BOOL CDuiDateTime::IsDropListOpen() const {
  std::lock_guard lk(m_mutex);
  return m_bDropOpen;
}

CRect CDuiDateTime::GetDropListRect() const {
  // An empty rectangle stands for a closed panel; the rectangle getters below test its height for
  // that.
  if (!IsDropListOpen()) return {};
  CRect rc = GetRect();
  CDlgBase* dlg = GetOwnerDialog();
  CRect window = dlg ? dlg->GetWindowRect() : CRect{};
  return PanelRect(rc, window.Width(), window.Height());
}

bool CDuiDateTime::GetDayRect(const DuiDate& date, CRect& out) const {
  CRect panel = GetDropListRect();
  if (panel.Height() == 0) return false;
  const int index = CellIndex(GetShownYear(), GetShownMonth(), date);
  // A negative index means the date has no cell in the month now shown.
  if (index < 0) return false;
  out = DayCell(panel, index);
  return true;
}

bool CDuiDateTime::GetMonthArrowRect(bool bNext, CRect& out) const {
  CRect panel = GetDropListRect();
  if (panel.Height() == 0) return false;
  out = ArrowRect(panel, bNext);
  return true;
}

bool CDuiDateTime::GetTodayRect(CRect& out) const {
  CRect panel = GetDropListRect();
  if (panel.Height() == 0) return false;
  out = TodayRect(panel);
  return true;
}

bool CDuiDateTime::ScrollDropList(int nSteps) {
  if (!IsDropListOpen() || nSteps == 0) return false;
  // Just the sign counts: three steps at once still turn one month.
  ShowMonth(GetShownYear(), GetShownMonth() + (nSteps > 0 ? 1 : -1));
  return true;
}

void CDuiDateTime::OnDropListClick(int x, int y, std::vector<DuiEvent>& events) {
  CRect panel = GetDropListRect();
  if (!panel.PtInRect(x, y)) return;
  // Read once, so that the arrows and the day cells work from the same month.
  const int year = GetShownYear(), month = GetShownMonth();
  for (bool next : {false, true})
    if (ArrowRect(panel, next).PtInRect(x, y)) return ShowMonth(year, month + (next ? 1 : -1));
  DuiDate picked{};
  bool chosen = false;
  // The today button is tried before the day cells, and the loop below is skipped once it has
  // matched.
  if (TodayRect(panel).PtInRect(x, y)) {
    picked = Today();
    chosen = true;
  }
  for (int i = 0; i < kCells && !chosen; ++i)
    if (DayCell(panel, i).PtInRect(x, y)) {
      picked = CellDate(year, month, i);
      chosen = true;
    }
  // A date that SetTime refuses leaves the panel open and queues nothing.
  if (!chosen || !SetTime(picked)) return;
  CloseDropList();
  events.push_back({MSG_COMBO_SELECT, 0, 0});
}
