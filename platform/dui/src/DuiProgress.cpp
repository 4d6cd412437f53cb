/*
 * Keeps a progress value between zero and a maximum of at least 1, both settable from code or from
 * attributes. Setting either one calls UpdateControl once the lock is released.
 */
#include "dui/DuiProgress.h"

#include <algorithm>

bool CDuiProgress::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "value" || name == "progress") {
    SetProgress(DuiAttr::ParseInt(value));
    return true;
  }
  if (name == "max") {
    SetMaxProgress(DuiAttr::ParseInt(value, 100));
    return true;
  }
  if (name == "crfore") {
    std::lock_guard lk(m_mutex);
    DuiAttr::ParseColor(value, m_clrFore);
    return true;
  }
  return CControlBaseFont::SetAttribute(name, value);
}

void CDuiProgress::SetProgress(int nProgress) {
  {
    std::lock_guard lk(m_mutex);
    m_nProgress = std::clamp(nProgress, 0, m_nMax);
  }
  UpdateControl();
}

int CDuiProgress::GetProgress() const {
  std::lock_guard lk(m_mutex);
  return m_nProgress;
}

void CDuiProgress::SetMaxProgress(int nMax) {
  {
    std::lock_guard lk(m_mutex);
    m_nMax = std::max(nMax, 1);
    // A lowered maximum pulls the value down with it: 80 becomes 50 when the maximum drops to 50.
    m_nProgress = std::min(m_nProgress, m_nMax);
  }
  UpdateControl();
}
