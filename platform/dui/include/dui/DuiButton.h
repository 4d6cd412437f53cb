// Buttons: "button", "imgbtn", "textbtn", "linkbtn"; "chkbtn" check buttons
// and "radiobtn" radio buttons with groups.
#pragma once

#include "dui/ControlBase.h"

class CDuiButton : public CControlBaseFont {
 public:
  using CControlBaseFont::CControlBaseFont;
  bool SetAttribute(const std::string& name, const std::string& value) override;
  bool IsClickable() const override { return true; }
  // shortcut="enter": Enter in the button's block clicks it.
  bool IsEnterShortcut() const;

 protected:
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;
  Color m_clrFill = Color::Rgb(0x2D, 0x7D, 0xD2);
  bool m_bEnterShortcut = false;
};

class CDuiCheckButton : public CControlBaseFont {
 public:
  using CControlBaseFont::CControlBaseFont;
  bool SetAttribute(const std::string& name, const std::string& value) override;
  bool IsClickable() const override { return true; }
  BOOL GetCheck() const;
  virtual BOOL SetCheck(BOOL bCheck);
  void OnPlatformClick(int x, int y, std::vector<DuiEvent>& events) override;

 protected:
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;
  bool m_bCheck = false;
};

class CDuiRadioButton : public CDuiCheckButton {
 public:
  using CDuiCheckButton::CDuiCheckButton;
  bool SetAttribute(const std::string& name, const std::string& value) override;
  // Checking a radio button clears the others of its group under the same parent.
  BOOL SetCheck(BOOL bCheck) override;
  std::string GetGroupName() const;
  std::string GetValue() const;
  // The value of the checked button of this button's group, empty when none.
  std::string GetGroupValue() const;
  void OnPlatformClick(int x, int y, std::vector<DuiEvent>& events) override;

 protected:
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;

 private:
  void SetCheckOnly(bool bCheck);
  std::string m_strGroup;
  std::string m_strValue;
};
