// "edit": a one-line text field; "password" shows stars, "readonly" refuses typing.
#pragma once

#include "dui/ControlBase.h"

class CDuiEdit : public CControlBaseFont {
 public:
  using CControlBaseFont::CControlBaseFont;
  bool SetAttribute(const std::string& name, const std::string& value) override;
  bool TakesFocus() const override { return true; }
  // The text as typed so far (the title once editing ends).
  std::string GetShownEditText() const;
  BOOL GetReadOnly() const;
  void SetReadOnly(BOOL bReadOnly);
  BOOL IsPassword() const;
  // Typing, as the platform thread applies it; false when refused.
  bool ApplyTyping(const std::string& text, bool bReplace);

 protected:
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;

 private:
  bool m_bPassword = false;
  bool m_bReadOnly = false;
  std::string m_strPrompt;
};
