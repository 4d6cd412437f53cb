// "text": a static text; a mask part of the text is drawn in the mark colour.
#pragma once

#include "dui/ControlBase.h"

class CDuiText : public CControlBaseFont {
 public:
  using CControlBaseFont::CControlBaseFont;
  bool SetAttribute(const std::string& name, const std::string& value) override;
  void SetMask(const std::string& mask);
  std::string GetMask() const;

 protected:
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;

 private:
  std::string m_strMask;
  Color m_clrMark = Color::Rgb(255, 0, 0);
};
