// "datetime": a date picker drawn by the toolkit (in place of a native one).
#pragma once

#include "dui/ControlBase.h"

struct DuiDate {
  int year = 1970, month = 1, day = 1;
  friend bool operator==(const DuiDate&, const DuiDate&) = default;
};

class CDuiDateTime : public CControlBaseFont {
 public:
  CDuiDateTime(CDlgBase* pParentDlg, CDuiObject* pParent);
  bool SetAttribute(const std::string& name, const std::string& value) override;
  // False for an impossible date, which leaves the picker unchanged.
  bool SetTime(const DuiDate& date);
  DuiDate GetTime() const;
  // "%Y-%m-%d".
  std::string GetTitle() const override;
  void SetTitle(const std::string& title) override;
  static bool IsValidDate(const DuiDate& d);
};
