// Native input made into the toolkit's input events, each handed to the
// window's input entry. Everything here runs on the platform thread, knows
// no control class and never runs program code: the entry posts the events
// the controls raise to the windows' modal loops.
#include <algorithm>
#include <cstdlib>

#include "SdlBackendImpl.h"
#include "SdlKeys.h"
#include "SdlThread.h"
#include "dui/DuiSystem.h"

namespace {

// A dialog whose modal child is running takes no input; the child comes forward instead.
std::shared_ptr<CDlgBase> ModalChildOf(CDlgBase* dlg) {
  for (auto& d : DuiSystem::GetAllDialogs())
    if (d->GetParentDialog() == dlg && d->IsInModalLoop() && d->IsWindowVisible()) return d;
  return nullptr;
}

UINT ModsOf(Uint16 mod) {
  UINT mods = 0;
  if (mod & KMOD_SHIFT) mods |= DuiInput::kShift;
  if (mod & KMOD_CTRL) mods |= DuiInput::kCtrl;
  if (mod & KMOD_ALT) mods |= DuiInput::kAlt;
  return mods;
}

DuiInput At(DuiInput::Kind kind, int x, int y) {
  DuiInput in;
  in.kind = kind;
  in.x = x;
  in.y = y;
  in.mods = ModsOf(Uint16(SDL_GetModState()));
  return in;
}

}  // namespace

void CSdlBackend::Impl::Handle(const SDL_Event& ev) {
  SDL_ON_PLATFORM_THREAD();
  if (ev.type == wakeEvent) return;  // the requests are taken after the batch
  switch (ev.type) {
    case SDL_WINDOWEVENT: OnWindowEvent(ev.window); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: OnButton(ev.button); break;
    case SDL_MOUSEMOTION: OnMotion(ev.motion); break;
    case SDL_MOUSEWHEEL: OnWheel(ev.wheel); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: OnKey(ev.key); break;
    case SDL_TEXTINPUT: OnText(ev.text.text); break;
    case SDL_TEXTEDITING: OnEditing(ev.edit.text); break;
    case SDL_DISPLAYEVENT: ReadScreen(); break;
    default: break;
  }
}

void CSdlBackend::Impl::OnWindowEvent(const SDL_WindowEvent& ev) {
  std::shared_ptr<CDlgBase> dlg;
  Window* w = Find(ev.windowID, dlg);
  if (!w) return;
  switch (ev.event) {
    case SDL_WINDOWEVENT_CLOSE: CloseAsButton(*dlg); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      DuiSystem::SetActiveWindow(dlg.get());
      if (!dlg->IsShownWithoutActivation()) keyboardHolder = w->win;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (DuiSystem::GetActiveWindow() == dlg.get()) DuiSystem::SetActiveWindow(nullptr);
      if (dlg->IsPopup()) dlg->ShowWindow(SW_HIDE);
      break;
    // The display lost what the window showed (a window over it went, or it
    // unfolded): the retained picture is handed over again, not repainted.
    case SDL_WINDOWEVENT_EXPOSED:
      w->dirty = true;
      w->presentAll = true;
      break;
    case SDL_WINDOWEVENT_LEAVE:
      TrackTip(nullptr, 0, 0);
      dlg->DispatchInput(At(DuiInput::Kind::MouseLeave, 0, 0));
      break;
    // Folded or unfolded from the taskbar: the dialog follows.
    case SDL_WINDOWEVENT_MINIMIZED:
      w->minimized = true;
      if (!dlg->IsIconic()) dlg->ShowWindow(SW_MINIMIZE);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      w->minimized = false;
      if (dlg->IsIconic()) dlg->ShowWindow(SW_RESTORE);
      break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      if (ev.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        w->dirty = true;
        w->presentAll = true;
      }
      // Moved or resized by a person (caption drag, edges): the dialog follows.
      if (dlg->IsZoomed()) break;
      int x, y, width, height;
      SDL_GetWindowPosition(w->win, &x, &y);
      SDL_GetWindowSize(w->win, &width, &height);
      CRect now{x, y, x + width, y + height};
      if (now == w->placed) break;
      w->placed = now;
      dlg->MoveWindow(x, y, width, height);
      break;
    }
    default: break;
  }
}

void CSdlBackend::Impl::CloseAsButton(CDlgBase& dlg) {
  // The window manager's close button is the dialog's own, never a kill.
  if (ModalChildOf(&dlg)) return;
  if (dlg.IsPopup()) {
    dlg.ShowWindow(SW_HIDE);
    return;
  }
  if (CControlBase* close = dlg.GetControl("button.close")) {
    const CRect rc = close->GetRect();
    const int x = (rc.left + rc.right) / 2, y = (rc.top + rc.bottom) / 2;
    if (dlg.HitTest(x, y) == close && dlg.DispatchInput(At(DuiInput::Kind::LButtonDown, x, y)) &&
        dlg.DispatchInput(At(DuiInput::Kind::LButtonUp, x, y)))
      return;
  }
  dlg.EndDialog(IDCANCEL);
}

void CSdlBackend::Impl::OnButton(const SDL_MouseButtonEvent& ev) {
  std::shared_ptr<CDlgBase> dlg;
  Window* w = Find(ev.windowID, dlg);
  if (!w) return;
  if (ev.state == SDL_PRESSED && !dlg->IsPopup()) GiveKeyboard(w->win);
  if (auto child = ModalChildOf(dlg.get())) {
    auto it = windows.find(child.get());
    if (it != windows.end()) SDL_RaiseWindow(it->second->win);
    return;
  }
  HideTip(true);
  const bool down = ev.state == SDL_PRESSED;
  DuiInput::Kind kind;
  if (ev.button == SDL_BUTTON_LEFT) {
    // The pressed control keeps the pointer until the release, wherever it goes.
    SDL_CaptureMouse(down ? SDL_TRUE : SDL_FALSE);
    kind = !down ? DuiInput::Kind::LButtonUp : ev.clicks >= 2 ? DuiInput::Kind::LButtonDblClk : DuiInput::Kind::LButtonDown;
  } else if (ev.button == SDL_BUTTON_RIGHT) {
    kind = down ? DuiInput::Kind::RButtonDown : DuiInput::Kind::RButtonUp;
  } else {
    return;
  }
  dlg->DispatchInput(At(kind, ev.x, ev.y));
}

void CSdlBackend::Impl::OnMotion(const SDL_MouseMotionEvent& ev) {
  std::shared_ptr<CDlgBase> dlg;
  Window* w = Find(ev.windowID, dlg);
  if (!w) return;
  dlg->LayoutControls();
  if (!(ev.state & SDL_BUTTON_LMASK)) {
    TrackTip(dlg->HitTest(ev.x, ev.y), w->placed.left + ev.x, w->placed.top + ev.y);
    switch (dlg->GetCursorAt(ev.x, ev.y)) {
      case DuiCursor::IBeam: shownCursor = cursorIBeam; break;
      case DuiCursor::Hand: shownCursor = cursorHand; break;
      default: shownCursor = cursorArrow; break;
    }
    ApplyCursor();
  }
  dlg->DispatchInput(At(DuiInput::Kind::MouseMove, ev.x, ev.y));
}

void CSdlBackend::Impl::ApplyCursor() {
  SDL_ON_PLATFORM_THREAD();
  // While the program is busy its cursor says so over every window.
  SDL_Cursor* want = waitCursor.load() ? cursorWait : shownCursor ? shownCursor : cursorArrow;
  if (want && SDL_GetCursor() != want) SDL_SetCursor(want);
  showingWait.store(want == cursorWait);
}

void CSdlBackend::Impl::OnWheel(const SDL_MouseWheelEvent& ev) {
  std::shared_ptr<CDlgBase> dlg;
  if (!Find(ev.windowID, dlg) || ev.y == 0) return;
  const int notches = ev.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.y : ev.y;
  DuiInput in = At(DuiInput::Kind::Wheel, ev.mouseX, ev.mouseY);
  in.key = notches > 0 ? 0 : 1;
  in.count = std::abs(notches);
  dlg->DispatchInput(in);
}

void CSdlBackend::Impl::OnKey(const SDL_KeyboardEvent& ev) {
  std::shared_ptr<CDlgBase> dlg;
  if (ev.windowID == 0)
    dlg = FocusedDialog();
  else
    Find(ev.windowID, dlg);
  if (!dlg) return;
  UINT key = SdlKeys::ToKeyCode(ev.keysym.sym);
  if (!key) return;
  HideTip(true);
  DuiInput in;
  in.kind = ev.state == SDL_PRESSED ? DuiInput::Kind::KeyDown : DuiInput::Kind::KeyUp;
  in.key = key;
  in.mods = ModsOf(ev.keysym.mod);
  dlg->DispatchInput(in);
}

std::shared_ptr<CDlgBase> CSdlBackend::Impl::FocusedDialog() {
  SDL_Window* win = SDL_GetKeyboardFocus();
  std::shared_ptr<CDlgBase> dlg;
  if (win) Find(SDL_GetWindowID(win), dlg);
  // Without a window manager nothing may hold the keyboard focus: the
  // topmost shown dialog takes the keys then.
  if (!dlg) {
    uint64_t z = 0;
    for (auto& [key, w] : windows) {
      auto d = w->dlg.lock();
      if (d && w->shown && d->GetZOrder() >= z) {
        z = d->GetZOrder();
        dlg = d;
      }
    }
  }
  return dlg;
}

void CSdlBackend::Impl::OnText(const std::string& text) {
  DuiInput in;
  in.kind = DuiInput::Kind::Text;
  in.text = text;
  if (auto dlg = FocusedDialog()) dlg->DispatchInput(in);
}

void CSdlBackend::Impl::OnEditing(const std::string& text) {
  DuiInput in;
  in.kind = DuiInput::Kind::Composition;
  in.text = text;
  if (auto dlg = FocusedDialog()) dlg->DispatchInput(in);
}

void CSdlBackend::Impl::UpdateTextInput() {
  SDL_ON_PLATFORM_THREAD();
  auto dlg = FocusedDialog();
  CRect rc;
  if (!dlg || !dlg->GetTextInputRect(rc)) {
    if (SDL_IsTextInputActive()) SDL_StopTextInput();
    return;
  }
  if (!SDL_IsTextInputActive()) SDL_StartTextInput();
  // The candidate window of the input method opens at the caret.
  SDL_Rect r{rc.left, rc.top, std::max(1, rc.Width()), std::max(1, rc.Height())};
  SDL_SetTextInputRect(&r);
}
