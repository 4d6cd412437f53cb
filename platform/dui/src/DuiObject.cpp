/*
 * Gives toolkit objects a numeric id and a mutex-guarded name, and reads the attribute strings of
 * layout nodes. A real change of name is reported to the owner dialog, after the lock is released.
 */
#include "dui/DuiObject.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/Trim.h"
#include "dui/DlgBase.h"

std::atomic<UINT> CDuiObject::s_nextId{1000};

CDuiObject::CDuiObject() : m_uID(s_nextId.fetch_add(1)) {}
CDuiObject::~CDuiObject() = default;

std::string CDuiObject::GetName() const {
  std::lock_guard lk(m_mutex);
  return m_strName;
}

void CDuiObject::SetName(const std::string& name) {
  {
    std::lock_guard lk(m_mutex);
    if (m_strName == name) return;
    m_strName = name;
  }
  if (CDlgBase* dlg = GetOwnerDialog()) dlg->ControlsChanged();
}

bool CDuiObject::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "name") {
    SetName(value);
    return true;
  }
  return false;
}

std::string DuiXmlNode::Attr(const std::string& name, const std::string& def) const {
  for (const auto& [k, v] : attrs)
    if (k == name) return v;
  return def;
}

bool DuiXmlNode::HasAttr(const std::string& name) const {
  return std::any_of(attrs.begin(), attrs.end(), [&](const auto& a) { return a.first == name; });
}

namespace DuiAttr {

bool ParseBool(const std::string& v) {
  std::string t(base::Trim(v));
  return t == "1" || t == "true" || t == "TRUE" || t == "yes";
}

// The default applies when no number can be read: "12px" gives 12, while "px" and blank text give
// def.
int ParseInt(const std::string& v, int def) {
  std::string t(base::Trim(v));
  if (t.empty()) return def;
  char* end = nullptr;
  long n = std::strtol(t.c_str(), &end, 10);
  if (end == t.c_str()) return def;
  return int(n);
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes out only on success, so after a false return the caller's color is unchanged.
bool ParseColor(const std::string& v, Color& out) {
  std::string t(base::Trim(v));
  if (!t.empty() && t[0] == '#') t.erase(0, 1);
  if (t.find(',') != std::string::npos) {
    // The fourth number is the alpha and may be left out: "10,20,300" is opaque, with the last
    // component limited to 255.
    int c[4] = {0, 0, 0, 255};
    int n = std::sscanf(t.c_str(), "%d,%d,%d,%d", &c[0], &c[1], &c[2], &c[3]);
    if (n < 3) return false;
    for (int& x : c) x = std::clamp(x, 0, 255);
    out = Color::Argb(uint8_t(c[3]), uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]));
    return true;
  }
  if (t.size() != 6 && t.size() != 8) return false;
  uint32_t x = 0;
  for (char ch : t) {
    int d = HexDigit(ch);
    if (d < 0) return false;
    x = (x << 4) | uint32_t(d);
  }
  // Eight digits put the alpha first, so "80FF0000" has alpha 0x80; six digits are opaque.
  uint8_t a = t.size() == 8 ? uint8_t(x >> 24) : 255;
  out = Color::Argb(a, uint8_t(x >> 16), uint8_t(x >> 8), uint8_t(x));
  return true;
}

}  // namespace DuiAttr
