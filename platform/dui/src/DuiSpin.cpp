/*
 * Steps the number shown by another control, its buddy, up or down. The spin stores no value: each
 * step reads the buddy's title, adds or subtracts one, applies the range and writes the title
 * back, then reports the result as an event. Clicks and the arrow keys both go through Step, while
 * typed text and the caret are handed on to the buddy. The buddy is looked up by name in the owner
 * dialog on each use.
 */
#include "dui/DuiSpin.h"

#include <algorithm>
#include <cstdlib>

#include "DuiInternal.h"
#include "dui/DlgBase.h"
#include "dui/DuiKeys.h"

namespace {
int Clamp16(int v) { return std::clamp(v, -32768, 32767); }
}  // namespace

bool CDuiSpin::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "buddy") {
    SetBuddy(value);
  } else if (name == "min" || name == "max") {
    // Each of the two attributes changes its own end and writes the other back as read, so they
    // may come in either order.
    int lo, hi;
    GetRange(lo, hi);
    (name == "min" ? lo : hi) = DuiAttr::ParseInt(value, 0);
    SetRange(lo, hi);
  } else if (name == "wrap") {
    std::lock_guard lk(m_mutex);
    m_bWrap = DuiAttr::ParseBool(value);
  } else {
    return CControlBase::SetAttribute(name, value);
  }
  return true;
}

void CDuiSpin::SetRange(int nLower, int nUpper) {
  std::lock_guard lk(m_mutex);
  // The ends are stored as given, even with the lower above the upper; Step sorts them when it
  // reads them.
  m_nLower = Clamp16(nLower);
  m_nUpper = Clamp16(nUpper);
}

void CDuiSpin::GetRange(int& nLower, int& nUpper) const {
  std::lock_guard lk(m_mutex);
  nLower = m_nLower;
  nUpper = m_nUpper;
}

void CDuiSpin::SetBuddy(const std::string& name) {
  std::lock_guard lk(m_mutex);
  m_strBuddy = name;
}

std::string CDuiSpin::GetBuddy() const {
  std::lock_guard lk(m_mutex);
  return m_strBuddy;
}

CControlBase* CDuiSpin::Buddy() const {
  CDlgBase* dlg = GetOwnerDialog();
  return dlg ? dlg->GetControl(GetBuddy()) : nullptr;
}

bool CDuiSpin::Step(bool bUp, std::vector<DuiEvent>& events) {
  auto* buddy = dynamic_cast<CControlBaseFont*>(Buddy());
  if (!buddy) return false;
  int lo, hi;
  bool wrap;
  {
    std::lock_guard lk(m_mutex);
    lo = std::min(m_nLower, m_nUpper);
    hi = std::max(m_nLower, m_nUpper);
    wrap = m_bWrap;
  }
  // A title that does not start with a number reads as 0, so stepping up from an empty title gives
  // 1 if the range allows it.
  long value = std::strtol(buddy->GetTitle().c_str(), nullptr, 10);
  value += bUp ? 1 : -1;
  // With a range of 0 to 10, stepping up from 10 gives 11, which becomes 0 with wrap and 10
  // without. At a limit without wrap the title is still written and the event still sent.
  if (value > hi) value = wrap ? lo : hi;
  if (value < lo) value = wrap ? hi : lo;
  buddy->SetTitle(std::to_string(value));
  events.push_back({MSG_SPIN_CHANGE, WPARAM(value), 0});
  return true;
}

void CDuiSpin::OnPlatformClick(int, int y, std::vector<DuiEvent>& events) {
  CRect rc = GetRect();
  // With rc from 10 to 30 the middle is 20: a click at 19 steps up, one at 20 steps down.
  Step(y < (rc.top + rc.bottom) / 2, events);
}

bool CDuiSpin::OnKeyDown(const DuiInput& in, std::vector<DuiEvent>& events) {
  if (in.key != DuiKey::Up && in.key != DuiKey::Down) return false;
  // The key counts as handled even when there is no buddy to step.
  Step(in.key == DuiKey::Up, events);
  return true;
}

bool CDuiSpin::AcceptsText() const {
  CControlBase* buddy = Buddy();
  return buddy != nullptr && buddy->IsEnabledForInput() && buddy->AcceptsText();
}

bool CDuiSpin::OnTextInput(const std::string& text, std::vector<DuiEvent>&) {
  CControlBase* buddy = Buddy();
  if (buddy == nullptr || !buddy->IsEnabledForInput()) return false;
  std::vector<DuiEvent> typed;
  const bool taken = buddy->OnTextInput(text, typed);
  // The buddy's events are posted in its own name rather than added to the spin's list.
  for (const auto& ev : typed) DuiInternal::PostControlEvent(buddy, ev);
  return taken;
}

CRect CDuiSpin::GetCaretRect() const {
  CControlBase* buddy = Buddy();
  return buddy ? buddy->GetCaretRect() : CControlBase::GetCaretRect();
}

void CDuiSpin::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  const bool enabled = IsEnabledForInput();
  const float mid = (rc.top + rc.bottom) / 2.0f, cx = (rc.left + rc.right) / 2.0f;
  const Color face = Color::Rgb(0x3A, 0x42, 0x50), arrow = enabled ? Color::Rgb(0xE8, 0xEA, 0xED) : Color::Rgb(0x7D, 0x86, 0x96);
  canvas.FillRect(gfx::Brush::Solid(face), DuiInternal::ToRectF(rc));
  canvas.DrawLine(gfx::Pen{Color::Rgb(0x1B, 0x1F, 0x27), 1}, {float(rc.left), mid}, {float(rc.right), mid});
  canvas.FillPolygon(gfx::Brush::Solid(arrow), {{cx - 3, mid - 2}, {cx + 3, mid - 2}, {cx, mid - 5}});
  canvas.FillPolygon(gfx::Brush::Solid(arrow), {{cx - 3, mid + 2}, {cx + 3, mid + 2}, {cx, mid + 5}});
}
