#include "dui/DuiEdit.h"

bool CDuiEdit::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "password") {
    std::lock_guard lk(m_mutex);
    m_bPassword = DuiAttr::ParseBool(value);
  } else if (name == "readonly") {
    std::lock_guard lk(m_mutex);
    m_bReadOnly = DuiAttr::ParseBool(value);
  } else if (name == "prompt") {
    std::lock_guard lk(m_mutex);
    m_strPrompt = value;
  } else {
    return CControlBaseFont::SetAttribute(name, value);
  }
  UpdateControl();
  return true;
}

std::string CDuiEdit::GetShownEditText() const { return GetTitle(); }

BOOL CDuiEdit::GetReadOnly() const {
  std::lock_guard lk(m_mutex);
  return m_bReadOnly;
}

void CDuiEdit::SetReadOnly(BOOL bReadOnly) {
  std::lock_guard lk(m_mutex);
  m_bReadOnly = bReadOnly != 0;
}

BOOL CDuiEdit::IsPassword() const {
  std::lock_guard lk(m_mutex);
  return m_bPassword;
}

bool CDuiEdit::ApplyTyping(const std::string& text, bool bReplace) {
  {
    std::lock_guard lk(m_mutex);
    if (m_bReadOnly) return false;
    if (bReplace)
      m_strTitle = text;
    else
      m_strTitle += text;
  }
  UpdateControl();
  return true;
}
