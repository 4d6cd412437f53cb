#include "dui/DuiDateTime.h"

#include <cstdio>
#include <ctime>

CDuiDateTime::CDuiDateTime(CDlgBase* pParentDlg, CDuiObject* pParent) : CControlBaseFont(pParentDlg, pParent) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  SetTime({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday});
}

bool CDuiDateTime::IsValidDate(const DuiDate& d) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.year < 1900 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  int max = days[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
  return d.day <= max;
}

bool CDuiDateTime::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "date" || name == "title") {
    SetTitle(value);
    return true;
  }
  return CControlBaseFont::SetAttribute(name, value);
}

bool CDuiDateTime::SetTime(const DuiDate& date) {
  if (!IsValidDate(date)) return false;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year, date.month, date.day);
  CControlBaseFont::SetTitle(buf);
  return true;
}

DuiDate CDuiDateTime::GetTime() const {
  DuiDate d;
  std::string t = CControlBaseFont::GetTitle();
  std::sscanf(t.c_str(), "%d-%d-%d", &d.year, &d.month, &d.day);
  return d;
}

std::string CDuiDateTime::GetTitle() const { return CControlBaseFont::GetTitle(); }

void CDuiDateTime::SetTitle(const std::string& title) {
  DuiDate d;
  if (std::sscanf(title.c_str(), "%d-%d-%d", &d.year, &d.month, &d.day) == 3) SetTime(d);
}
