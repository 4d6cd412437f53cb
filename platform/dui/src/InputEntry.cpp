// The window's input entry: the one road from a platform event to the
// control that takes it. It hit-tests pointer input, hands keys and text to
// the focused control, does what the window itself does with the rest, and
// queues the events the controls raise for the window's modal loop.
#include <algorithm>

#include "DuiInternal.h"
#include "Utf8.h"
#include "dui/DlgBase.h"
#include "dui/DuiBackend.h"
#include "dui/DuiEnterKey.h"
#include "dui/DuiKeys.h"
#include "dui/DuiSystem.h"

namespace {

using Kind = DuiInput::Kind;

bool Usable(const CControlBase* c) {
  return c != nullptr && c->IsShownOnScreen() && c->IsEnabledForInput();
}

void PostAll(CControlBase* c, const std::vector<DuiEvent>& events) {
  for (const auto& ev : events) DuiInternal::PostControlEvent(c, ev);
}

// The shown popup (a menu) in front of the others: keys go to it, as a
// desktop's menu takes the keyboard while it is open.
std::shared_ptr<CDlgBase> FrontPopup() {
  std::shared_ptr<CDlgBase> front;
  for (auto& d : DuiSystem::GetAllDialogs())
    if (d->IsPopup() && d->IsWindowVisible() && (!front || d->GetZOrder() > front->GetZOrder()))
      front = d;
  return front;
}

// Lists scroll three rows a notch, as desktops scroll them.
constexpr int kRowsPerNotch = 3;

}  // namespace

bool CDlgBase::DismissPopups(CDlgBase* pExcept) {
  bool hid = false;
  for (auto& d : DuiSystem::GetAllDialogs()) {
    if (d.get() == pExcept || !d->IsPopup() || !d->IsWindowVisible()) continue;
    d->ShowWindow(SW_HIDE);
    hid = true;
  }
  return hid;
}

bool CDlgBase::HasModalChild() const {
  for (auto& d : DuiSystem::GetAllDialogs())
    if (d->GetParentDialog() == this && d->IsInModalLoop() && d->IsWindowVisible()) return true;
  return false;
}

DuiDropRef CDlgBase::OpenDropDown() {
  DuiDropRef drop = GetDropDown();
  // A panel whose control was hidden or disabled meanwhile closes.
  if (drop && !Usable(drop.get())) {
    drop->CloseDropList();
    return {};
  }
  return drop;
}

bool CDlgBase::DispatchInput(const DuiInput& in) {
  auto self = DuiSystem::LockDialog(this);
  if (!self || !IsWindowVisible() || HasModalChild()) return false;
  if (in.kind == Kind::KeyDown || in.kind == Kind::KeyUp)
    if (auto popup = FrontPopup(); popup && popup != self) return popup->DispatchInput(in);
  std::lock_guard entry(m_inputMutex);
  // Where the input lands depends on the layout; a headless window is laid
  // out only when painted, and input may come first.
  LayoutControls();
  switch (in.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp:
      return DispatchKey(in);
    case Kind::Char:
    case Kind::Text:
    case Kind::Composition:
    case Kind::Paste:
      return DispatchText(in);
    default:
      return DispatchPointer(in);
  }
}

void CDlgBase::Hover(CControlBase* pControl) {
  std::shared_ptr<CControlBase> before = m_hovered.lock();
  if (before.get() == pControl) return;
  m_hovered = pControl ? pControl->weak_from_this() : std::weak_ptr<CControlBase>{};
  if (before) before->OnMouseLeave();
}

bool CDlgBase::DispatchPointer(const DuiInput& in) {
  std::vector<DuiEvent> events;
  switch (in.kind) {
    case Kind::MouseMove: {
      if (m_bPressInDrop) {
        if (auto drop = OpenDropDown()) drop->OnDropListDrag(in.x, in.y);
        return true;
      }
      // While the button is held the pressed control has the pointer, wherever it goes.
      if (auto pressed = m_pressed.lock()) {
        pressed->OnMouseMove(in);
        return true;
      }
      if (auto drop = OpenDropDown(); drop && drop->GetDropListRect().PtInRect(in.x, in.y)) {
        Hover(nullptr);
        drop->OnDropListHover(in.x, in.y);
        return true;
      }
      CControlBase* hit = HitTest(in.x, in.y);
      Hover(hit);
      if (hit && hit->IsEnabledForInput()) hit->OnMouseMove(in);
      return hit != nullptr;
    }
    case Kind::MouseLeave:
      Hover(nullptr);
      return true;
    case Kind::LButtonDown:
    case Kind::LButtonDblClk:
    case Kind::RButtonDown: {
      // A press anywhere but on a popup closes the popups.
      DismissPopups(this);
      const bool left = in.kind != Kind::RButtonDown;
      bool closed = false;
      if (auto drop = OpenDropDown()) {
        if (drop->GetDropListRect().PtInRect(in.x, in.y)) {
          if (left) {
            m_pressed.reset();
            m_bPressInDrop = true;
            drop->OnDropListPress(in.x, in.y);
          }
          return true;
        }
        // A press elsewhere closes the panel and then acts on what it hits;
        // a press on the panel's own control toggles it on release.
        if (!drop.get()->GetRect().PtInRect(in.x, in.y)) {
          drop->CloseDropList();
          closed = true;
        }
      }
      CControlBase* hit = HitTest(in.x, in.y);
      if (left) {
        m_bPressInDrop = false;
        m_pressed = hit ? hit->weak_from_this() : std::weak_ptr<CControlBase>{};
      }
      if (!hit || !hit->IsEnabledForInput()) {
        m_pressed.reset();
        return closed;
      }
      if (left && hit->TakesFocus()) SetFocusControl(hit);
      if (in.kind == Kind::LButtonDown)
        hit->OnLButtonDown(in, events);
      else if (in.kind == Kind::LButtonDblClk)
        hit->OnLButtonDblClk(in, events);
      else
        hit->OnRButtonDown(in, events);
      PostAll(hit, events);
      return true;
    }
    case Kind::LButtonUp: {
      const bool inDrop = std::exchange(m_bPressInDrop, false);
      std::shared_ptr<CControlBase> pressed = m_pressed.lock();
      m_pressed.reset();
      if (inDrop) {
        auto drop = OpenDropDown();
        if (!drop) return true;
        drop->OnDropListRelease();
        if (drop->GetDropListRect().PtInRect(in.x, in.y)) {
          drop->OnDropListClick(in.x, in.y, events);
          PostAll(drop.get(), events);
        }
        return true;
      }
      if (!pressed) return false;
      pressed->OnLButtonUp(in, events);
      // A click is a press and a release on the same control.
      if (HitTest(in.x, in.y) == pressed.get() && Usable(pressed.get()))
        pressed->OnPlatformClick(in.x, in.y, events);
      PostAll(pressed.get(), events);
      return true;
    }
    case Kind::RButtonUp: {
      CControlBase* hit = HitTest(in.x, in.y);
      if (!hit || !hit->IsEnabledForInput()) return false;
      hit->OnRButtonUp(in, events);
      PostAll(hit, events);
      return true;
    }
    case Kind::Wheel: {
      // An open panel takes the wheel wherever the pointer is.
      if (auto drop = OpenDropDown())
        return drop->ScrollDropList((in.key == 0 ? -1 : 1) * kRowsPerNotch * std::max(in.count, 1));
      // The control under the pointer scrolls, or the nearest around it that can.
      for (CControlBase* c = HitTest(in.x, in.y); c != nullptr; c = c->GetParentControl())
        if (c->IsEnabledForInput() && c->OnMouseWheel(in)) return true;
      return false;
    }
    default:
      return false;
  }
}

void CDlgBase::PostKeyToHandlers(UINT key) {
  auto queue = GetEventQueue();
  if (!queue) return;
  DuiQueuedMsg m;
  m.kind = DuiQueuedMsg::Kind::Key;
  m.dlg = DuiSystem::LockDialog(this);
  m.msg = key;
  queue->Post(std::move(m));
}

bool CDlgBase::DispatchKey(const DuiInput& in) {
  std::shared_ptr<CControlBase> focus = GetFocusControl();
  if (!Usable(focus.get())) focus.reset();
  if (in.kind == Kind::KeyUp) {
    if (focus) focus->OnKeyUp(in);
    return focus != nullptr;
  }
  std::vector<DuiEvent> events;
  if (focus) {
    // The clipboard keys of a control that edits text; a control that takes
    // every key gets them as keys.
    const bool clipboard = in.Ctrl() && !in.Alt() && !focus->TakesRawInput();
    auto backend = DuiSystem::GetBackend();
    if (clipboard && (in.key == 'C' || in.key == 'X')) {
      std::string text;
      if (focus->OnCopy(in.key == 'X', text, events)) {
        if (!text.empty() && backend) backend->SetClipboardText(text);
        PostAll(focus.get(), events);
        return true;
      }
    }
    if (clipboard && in.key == 'V' && focus->AcceptsText()) {
      focus->OnPaste(backend ? backend->GetClipboardText() : std::string(), events);
      PostAll(focus.get(), events);
      return true;
    }
    if (focus->OnKeyDown(in, events)) {
      PostAll(focus.get(), events);
      return true;
    }
  }
  switch (in.key) {
    case DuiKey::Tab:
      return MoveFocus(in.Shift());
    case DuiKey::Escape:
      // A popup goes away, an open panel closes; only then does the window hear it.
      if (IsPopup()) {
        ShowWindow(SW_HIDE);
        return true;
      }
      if (auto drop = OpenDropDown()) {
        drop->CloseDropList();
        return true;
      }
      break;
    case DuiKey::Return:
      if (auto button = FindEnterButton(this)) {
        const CRect rc = button->GetRect();
        button->OnPlatformClick((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, events);
        PostAll(button.get(), events);
        return true;
      }
      break;
    default:
      break;
  }
  PostKeyToHandlers(in.key);
  return true;
}

bool CDlgBase::DispatchText(const DuiInput& in) {
  std::shared_ptr<CControlBase> focus = GetFocusControl();
  if (!Usable(focus.get()) || !focus->AcceptsText()) return false;
  std::vector<DuiEvent> events;
  bool taken = true;
  switch (in.kind) {
    case Kind::Composition:
      focus->OnComposition(in.text);
      break;
    case Kind::Paste:
      taken = focus->OnPaste(in.text, events);
      break;
    case Kind::Char:
      taken = focus->OnTextInput(Utf8::Encode(char32_t(in.key)), events);
      break;
    default:
      taken = focus->OnTextInput(in.text, events);
      break;
  }
  PostAll(focus.get(), events);
  return taken;
}

bool CDlgBase::MoveFocus(bool bBackward) {
  std::vector<CControlBase*> order;
  std::vector<CControlBase*> stack{GetRoot()};
  while (!stack.empty()) {
    CControlBase* c = stack.back();
    stack.pop_back();
    if (c != GetRoot() && c->TakesFocus() && Usable(c)) order.push_back(c);
    auto children = c->GetChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
  }
  if (order.empty()) return false;
  auto at = std::find(order.begin(), order.end(), GetFocusControl().get());
  const size_t n = order.size();
  size_t i;
  if (at == order.end())
    i = bBackward ? n - 1 : 0;
  else
    i = (size_t(at - order.begin()) + (bBackward ? n - 1 : 1)) % n;
  order[i]->SetFocus();
  order[i]->ScrollIntoView();
  return true;
}

bool CDlgBase::GetTextInputRect(CRect& caret) const {
  std::shared_ptr<CControlBase> focus = GetFocusControl();
  if (!Usable(focus.get()) || !focus->AcceptsText()) return false;
  caret = focus->GetCaretRect();
  return true;
}

DuiCursor CDlgBase::GetCursorAt(int x, int y) const {
  if (DuiDropRef drop = GetDropDown(); drop && drop->GetDropListRect().PtInRect(x, y))
    return DuiCursor::Arrow;
  CControlBase* hit = HitTest(x, y);
  return hit && hit->IsEnabledForInput() ? hit->GetCursor(x, y) : DuiCursor::Arrow;
}
