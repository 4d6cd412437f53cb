/*
 * Handles attributes, check state and clicks for push, check and radio buttons. State is changed
 * under m_mutex, and the lock is released before UpdateControl asks for a repaint. A click on a
 * check or radio button stores the new state before it queues MSG_BUTTON_UP. Radio buttons with
 * the same parent and the same group name exclude one another.
 */
#include "dui/DuiButton.h"
#include "base/Trim.h"

bool CDuiButton::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "crfill") {
    {
      std::lock_guard lk(m_mutex);
      DuiAttr::ParseColor(value, m_clrFill);
    }
    UpdateControl();
    return true;
  }
  // An image button's picture, as the program names it for buttons it puts
  // into grid rows.
  if (name == "img-btn") return CControlBaseFont::SetAttribute("image", value);
  if (name == "shortcut") {
    std::lock_guard lk(m_mutex);
    // Any value other than "enter", once trimmed, turns the shortcut off again.
    m_bEnterShortcut = base::Trim(value) == "enter";
    return true;
  }
  return CControlBaseFont::SetAttribute(name, value);
}

bool CDuiButton::IsEnterShortcut() const {
  std::lock_guard lk(m_mutex);
  return m_bEnterShortcut;
}

bool CDuiCheckButton::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "check" || name == "checked") {
    SetCheck(DuiAttr::ParseBool(value));
    return true;
  }
  return CControlBaseFont::SetAttribute(name, value);
}

BOOL CDuiCheckButton::GetCheck() const {
  std::lock_guard lk(m_mutex);
  return m_bCheck;
}

BOOL CDuiCheckButton::SetCheck(BOOL bCheck) {
  {
    std::lock_guard lk(m_mutex);
    // Any nonzero BOOL is stored as plain true.
    m_bCheck = bCheck != 0;
  }
  UpdateControl();
  return TRUE;
}

void CDuiCheckButton::OnPlatformClick(int, int, std::vector<DuiEvent>& events) {
  SetCheck(!GetCheck());
  events.push_back({MSG_BUTTON_UP, 0, 0});
}

bool CDuiRadioButton::SetAttribute(const std::string& name, const std::string& value) {
  std::string v = std::string(base::Trim(value));
  if (name == "group") {
    std::lock_guard lk(m_mutex);
    m_strGroup = v;
    return true;
  }
  if (name == "value") {
    std::lock_guard lk(m_mutex);
    m_strValue = v;
    return true;
  }
  return CDuiCheckButton::SetAttribute(name, value);
}

std::string CDuiRadioButton::GetGroupName() const {
  std::lock_guard lk(m_mutex);
  return m_strGroup;
}

std::string CDuiRadioButton::GetValue() const {
  std::lock_guard lk(m_mutex);
  return m_strValue;
}

// Touches this button alone. SetCheck clears the siblings through it, so clearing one does not
// walk the group again.
void CDuiRadioButton::SetCheckOnly(bool bCheck) {
  {
    std::lock_guard lk(m_mutex);
    m_bCheck = bCheck;
  }
  UpdateControl();
}

BOOL CDuiRadioButton::SetCheck(BOOL bCheck) {
  SetCheckOnly(bCheck != 0);
  // Unchecking leaves the siblings as they are, so a group can end up with no button checked.
  if (!bCheck) return TRUE;
  // One lock at a time: the siblings are cleared after this button is set.
  std::string group = GetGroupName();
  if (CControlBase* parent = GetParentControl()) {
    for (auto& c : parent->GetChildren()) {
      auto* r = dynamic_cast<CDuiRadioButton*>(c.get());
      if (r && r != this && r->GetGroupName() == group) r->SetCheckOnly(false);
    }
  }
  return TRUE;
}

std::string CDuiRadioButton::GetGroupValue() const {
  std::string group = GetGroupName();
  if (CControlBase* parent = GetParentControl()) {
    for (auto& c : parent->GetChildren()) {
      auto* r = dynamic_cast<CDuiRadioButton*>(c.get());
      if (r && r->GetGroupName() == group && r->GetCheck()) return r->GetValue();
    }
  }
  // An empty result means no parent or no checked button, but a checked button without a value
  // gives the same.
  return "";
}

void CDuiRadioButton::OnPlatformClick(int, int, std::vector<DuiEvent>& events) {
  // Clicking a checked radio button leaves it checked, and the event is still queued.
  SetCheck(TRUE);
  events.push_back({MSG_BUTTON_UP, 0, 0});
}
