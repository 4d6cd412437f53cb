// "spin": up and down arrows that step the integer in their buddy edit
// ("buddy" names it) within a range, wrapping round at its ends ("wrap").
// Each step raises MSG_SPIN_CHANGE with the new value in wParam.
#pragma once

#include "dui/ControlBase.h"

constexpr UINT MSG_SPIN_CHANGE = 17;

class CDuiSpin : public CControlBase {
 public:
  using CControlBase::CControlBase;
  bool SetAttribute(const std::string& name, const std::string& value) override;
  bool IsClickable() const override { return true; }

  // The range as a 16-bit spin holds it: both ends are clamped to -32768..32767.
  void SetRange(int nLower, int nUpper);
  void GetRange(int& nLower, int& nUpper) const;
  void SetBuddy(const std::string& name);
  std::string GetBuddy() const;
  // One step up (true) or down, applied to the buddy; false without a buddy.
  bool Step(bool bUp, std::vector<DuiEvent>& events);

  // A click on an arrow steps; with the focus, Up and Down step and typed
  // text goes into the buddy.
  bool TakesFocus() const override { return true; }
  void OnPlatformClick(int x, int y, std::vector<DuiEvent>& events) override;
  bool OnKeyDown(const DuiInput& in, std::vector<DuiEvent>& events) override;
  bool AcceptsText() const override;
  bool OnTextInput(const std::string& text, std::vector<DuiEvent>& events) override;
  CRect GetCaretRect() const override;

 protected:
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;

 private:
  CControlBase* Buddy() const;
  std::string m_strBuddy;
  int m_nLower = 0;
  int m_nUpper = 100;
  bool m_bWrap = true;
};
