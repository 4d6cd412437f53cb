/*
 * A text control that adds a mask string and a mark colour to its font base; both are written
 * under m_mutex, and UpdateControl is called once it is released.
 */
#include "dui/DuiText.h"

bool CDuiText::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "mask") {
    SetMask(value);
    return true;
  }
  if (name == "crmark") {
    {
      std::lock_guard lk(m_mutex);
      DuiAttr::ParseColor(value, m_clrMark);
    }
    UpdateControl();
    return true;
  }
  return CControlBaseFont::SetAttribute(name, value);
}

void CDuiText::SetMask(const std::string& mask) {
  {
    std::lock_guard lk(m_mutex);
    m_strMask = mask;
  }
  UpdateControl();
}

std::string CDuiText::GetMask() const {
  std::lock_guard lk(m_mutex);
  return m_strMask;
}
