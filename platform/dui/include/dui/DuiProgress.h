// "progress": a bar with a value from 0 to its maximum.
#pragma once

#include "dui/ControlBase.h"

class CDuiProgress : public CControlBaseFont {
 public:
  using CControlBaseFont::CControlBaseFont;
  bool SetAttribute(const std::string& name, const std::string& value) override;
  void SetProgress(int nProgress);
  int GetProgress() const;
  void SetMaxProgress(int nMax);

 protected:
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;

 private:
  int m_nProgress = 0;
  int m_nMax = 100;
  Color m_clrFore = Color::Rgb(0x3C, 0xB3, 0x71);
};
