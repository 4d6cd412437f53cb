// What a control does with input by default: a control that takes raw input
// gets every kind on its loop thread, with points relative to itself; any
// other control answers a click with MSG_BUTTON_UP when it is clickable and a
// right click with MSG_MOUSE_RUP, and leaves keys and text to the window.
#include "DuiInternal.h"
#include "Utf8.h"
#include "dui/DlgBase.h"
#include "dui/DuiKeys.h"

namespace {

bool PostRaw(CControlBase* c, const DuiInput& at) {
  if (!c->TakesRawInput()) return false;
  const CRect rc = c->GetRect();
  DuiInput in = at;
  in.x -= rc.left;
  in.y -= rc.top;
  in.text.clear();
  DuiInternal::PostControlInput(c, in);
  return true;
}

}  // namespace

void CControlBase::OnLButtonDown(const DuiInput& in, std::vector<DuiEvent>&) { PostRaw(this, in); }

void CControlBase::OnLButtonDblClk(const DuiInput& in, std::vector<DuiEvent>& events) {
  if (!PostRaw(this, in)) OnLButtonDown(in, events);
}

void CControlBase::OnLButtonUp(const DuiInput& in, std::vector<DuiEvent>&) { PostRaw(this, in); }

void CControlBase::OnPlatformClick(int, int, std::vector<DuiEvent>& events) {
  if (IsClickable()) events.push_back({MSG_BUTTON_UP, 0, 0});
}

void CControlBase::OnRButtonDown(const DuiInput& in, std::vector<DuiEvent>&) { PostRaw(this, in); }

void CControlBase::OnRButtonUp(const DuiInput& in, std::vector<DuiEvent>& events) {
  if (!PostRaw(this, in)) events.push_back({MSG_MOUSE_RUP, WPARAM(-1), MakePointParam(in.x, in.y)});
}

void CControlBase::OnMouseMove(const DuiInput& in) { PostRaw(this, in); }

void CControlBase::OnMouseLeave() {
  DuiInput in;
  in.kind = DuiInput::Kind::MouseLeave;
  const CRect rc = GetRect();
  in.x = rc.left;
  in.y = rc.top;
  PostRaw(this, in);
}

bool CControlBase::OnMouseWheel(const DuiInput& in) { return PostRaw(this, in); }

bool CControlBase::OnKeyDown(const DuiInput& in, std::vector<DuiEvent>&) {
  // Tab still moves the focus on from a control that takes every key.
  return PostRaw(this, in) && in.key != DuiKey::Tab;
}

void CControlBase::OnKeyUp(const DuiInput& in) { PostRaw(this, in); }

bool CControlBase::OnTextInput(const std::string& text, std::vector<DuiEvent>&) {
  if (!TakesRawInput()) return false;
  // One character at a time, as a keyboard types them.
  const CRect rc = GetRect();
  DuiInput in;
  in.kind = DuiInput::Kind::Char;
  in.x = rc.left;
  in.y = rc.top;
  for (char32_t ch : Utf8::Decode(text)) {
    in.key = UINT(ch);
    PostRaw(this, in);
  }
  return true;
}

bool CControlBase::OnPaste(const std::string& text, std::vector<DuiEvent>& events) {
  return AcceptsText() && OnTextInput(text, events);
}

CRect CControlBase::GetCaretRect() const {
  const CRect rc = GetRect();
  return {rc.left, rc.top, rc.left + 1, rc.bottom};
}

DuiCursor CControlBase::GetCursor(int, int) const {
  return IsClickable() && IsEnabledForInput() ? DuiCursor::Hand : DuiCursor::Arrow;
}

void CControlBase::OnInput(const DuiInput&) {}

void CControlBase::ScrollIntoView() {
  const CRect rc = GetRect();
  for (CControlBase* c = GetParentControl(); c != nullptr; c = c->GetParentControl())
    c->RevealRect(rc);
}
