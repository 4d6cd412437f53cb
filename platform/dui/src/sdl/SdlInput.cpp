// Native input turned into the core's input calls. Everything here runs on
// the platform thread and never runs program code: the core posts the
// resulting events to the windows' modal loops.
#include <algorithm>

#include "SdlBackendImpl.h"
#include "SdlKeys.h"
#include "SdlThread.h"
#include "dui/DuiEdit.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiInputs.h"
#include "dui/DuiSystem.h"

namespace {

// A dialog whose modal child is running takes no input; the child comes forward instead.
std::shared_ptr<CDlgBase> ModalChildOf(CDlgBase* dlg) {
  for (auto& d : DuiSystem::GetAllDialogs())
    if (d->GetParentDialog() == dlg && d->IsInModalLoop() && d->IsWindowVisible()) return d;
  return nullptr;
}

DuiInput RawAt(DuiInput::Kind kind, CControlBase* c, int x, int y, UINT key = 0) {
  CRect rc = c->GetRect();
  DuiInput in;
  in.kind = kind;
  in.x = x - rc.left;
  in.y = y - rc.top;
  in.key = key;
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
    case SDL_KEYDOWN: OnKey(ev.key); break;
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
    case SDL_WINDOWEVENT_FOCUS_GAINED: DuiSystem::SetActiveWindow(dlg.get()); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (DuiSystem::GetActiveWindow() == dlg.get()) DuiSystem::SetActiveWindow(nullptr);
      if (dlg->IsPopup()) dlg->ShowWindow(SW_HIDE);
      break;
    case SDL_WINDOWEVENT_EXPOSED: w->dirty = true; break;
    case SDL_WINDOWEVENT_LEAVE: TrackTip(nullptr, 0, 0); break;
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
  if (CControlBase* close = dlg.GetControl("button.close"); close && DuiInputs::Click(close)) return;
  dlg.EndDialog(IDCANCEL);
}

void CSdlBackend::Impl::OnButton(const SDL_MouseButtonEvent& ev) {
  std::shared_ptr<CDlgBase> dlg;
  if (!Find(ev.windowID, dlg)) return;
  if (auto child = ModalChildOf(dlg.get())) {
    auto it = windows.find(child.get());
    if (it != windows.end()) SDL_RaiseWindow(it->second->win);
    return;
  }
  HideTip(true);
  // A press anywhere but on a popup closes the popups.
  if (ev.state == SDL_PRESSED) DuiInputs::DismissPopups(dlg.get());
  dlg->LayoutControls();
  CControlBase* hit = dlg->HitTest(ev.x, ev.y);
  if (ev.button == SDL_BUTTON_LEFT && ev.state == SDL_PRESSED) {
    press = {dlg, hit ? hit->weak_from_this() : std::weak_ptr<CControlBase>{}};
    SDL_CaptureMouse(SDL_TRUE);
    if (hit && hit->TakesRawInput()) {
      hit->SetFocus();
      DuiInputs::Raw(hit, RawAt(ev.clicks >= 2 ? DuiInput::Kind::LButtonDblClk : DuiInput::Kind::LButtonDown, hit,
                                ev.x, ev.y));
    } else if (ev.clicks >= 2) {
      if (auto* grid = dynamic_cast<CDuiGridCtrl*>(hit)) {
        int row = grid->RowAtPoint(ev.y);
        if (row >= 0) DuiInputs::DoubleClickRow(grid, row);
      }
    }
    return;
  }
  if (ev.button == SDL_BUTTON_LEFT) {
    SDL_CaptureMouse(SDL_FALSE);
    Press p = std::exchange(press, {});
    auto pressed = p.control.lock();
    if (p.dlg.lock() != dlg) return;
    if (pressed && pressed->TakesRawInput()) {
      DuiInputs::Raw(pressed.get(), RawAt(DuiInput::Kind::LButtonUp, pressed.get(), ev.x, ev.y));
      return;
    }
    // A click is a press and a release on the same control; an open list takes either.
    if (dlg->GetDropDown() || pressed.get() == hit) DuiInputs::ClickAt(dlg.get(), ev.x, ev.y);
    return;
  }
  if (ev.button == SDL_BUTTON_RIGHT && ev.state == SDL_RELEASED && hit) {
    if (hit->TakesRawInput()) {
      DuiInputs::Raw(hit, RawAt(DuiInput::Kind::RButtonUp, hit, ev.x, ev.y));
      return;
    }
    auto* grid = dynamic_cast<CDuiGridCtrl*>(hit);
    DuiInputs::RightClick(hit, grid ? grid->RowAtPoint(ev.y) : -1, ev.x, ev.y);
  }
}

void CSdlBackend::Impl::OnMotion(const SDL_MouseMotionEvent& ev) {
  std::shared_ptr<CDlgBase> dlg;
  Window* w = Find(ev.windowID, dlg);
  if (!w) return;
  // While a button is held the pressed control has the mouse, wherever it goes.
  if (auto pressed = press.control.lock(); pressed && press.dlg.lock() == dlg) {
    if (pressed->TakesRawInput()) DuiInputs::Raw(pressed.get(), RawAt(DuiInput::Kind::MouseMove, pressed.get(), ev.x, ev.y));
    return;
  }
  CControlBase* hit = dlg->HitTest(ev.x, ev.y);
  TrackTip(hit, w->placed.left + ev.x, w->placed.top + ev.y);
  shownCursor = cursorArrow;
  if (dynamic_cast<CDuiEdit*>(hit)) shownCursor = cursorIBeam;
  else if (hit && hit->IsClickable() && hit->IsEnabledForInput()) shownCursor = cursorHand;
  ApplyCursor();
  if (hit && hit->TakesRawInput()) DuiInputs::Raw(hit, RawAt(DuiInput::Kind::MouseMove, hit, ev.x, ev.y));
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
  if (!Find(ev.windowID, dlg) || ModalChildOf(dlg.get()) || ev.y == 0) return;
  int x = ev.mouseX, y = ev.mouseY;
  int notches = ev.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.y : ev.y;
  CControlBase* hit = dlg->HitTest(x, y);
  if (hit && hit->TakesRawInput() && !dlg->GetDropDown()) {
    DuiInputs::Raw(hit, RawAt(DuiInput::Kind::Wheel, hit, x, y, notches > 0 ? 0 : 1));
    return;
  }
  // Three rows a notch, as desktops scroll lists; positive rows go down.
  DuiInputs::ScrollAt(dlg.get(), x, y, -3 * notches);
}

void CSdlBackend::Impl::OnKey(const SDL_KeyboardEvent& ev) {
  std::shared_ptr<CDlgBase> dlg;
  if (ev.windowID == 0)
    dlg = FocusedDialog();
  else
    Find(ev.windowID, dlg);
  if (!dlg || ModalChildOf(dlg.get())) return;
  UINT key = SdlKeys::ToKeyCode(ev.keysym.sym);
  if (!key) return;
  HideTip(true);
  bool ctrl = (ev.keysym.mod & KMOD_CTRL) != 0, shift = (ev.keysym.mod & KMOD_SHIFT) != 0;
  if (key == 9) {
    DuiInputs::MoveFocus(dlg.get(), shift);
    return;
  }
  const std::shared_ptr<CControlBase> held = dlg->GetFocusControl();
  CControlBase* focus = held.get();
  if (auto* edit = dynamic_cast<CDuiEdit*>(focus); edit && edit->IsShownOnScreen() && edit->IsEnabledForInput()) {
    if (ctrl && (key == 'C' || key == 'X')) {
      std::string text = key == 'C' ? edit->GetCopyText() : edit->CutSelection();
      if (!text.empty()) SDL_SetClipboardText(text.c_str());
      return;
    }
    if (ctrl && key == 'V') {
      if (char* text = SDL_GetClipboardText()) {
        std::string pasted(text);
        SDL_free(text);
        // One line: a pasted line break ends the text.
        pasted = pasted.substr(0, pasted.find_first_of("\r\n"));
        if (!pasted.empty()) edit->ApplyTyping(pasted, false);
      }
      return;
    }
    if (edit->ApplyEditKey(key, shift, ctrl)) return;
  } else if (focus && focus->TakesRawInput() && focus->IsShownOnScreen()) {
    DuiInput in;
    in.kind = DuiInput::Kind::KeyDown;
    in.key = key;
    DuiInputs::Raw(focus, in);
    return;
  }
  DuiInputs::KeyDown(dlg.get(), key);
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
  auto dlg = FocusedDialog();
  if (!dlg || ModalChildOf(dlg.get())) return;
  DuiInputs::TypeIntoFocus(dlg.get(), text);
}

void CSdlBackend::Impl::OnEditing(const std::string& text) {
  auto dlg = FocusedDialog();
  if (!dlg) return;
  const std::shared_ptr<CControlBase> focus = dlg->GetFocusControl();
  if (auto* edit = dynamic_cast<CDuiEdit*>(focus.get())) edit->SetComposition(text);
}

void CSdlBackend::Impl::UpdateTextInput() {
  SDL_ON_PLATFORM_THREAD();
  auto dlg = FocusedDialog();
  const std::shared_ptr<CControlBase> focus = dlg ? dlg->GetFocusControl() : nullptr;
  auto* edit = dynamic_cast<CDuiEdit*>(focus.get());
  bool wanted = edit && !edit->GetReadOnly() && edit->IsShownOnScreen() && edit->IsEnabledForInput();
  if (!wanted) {
    if (SDL_IsTextInputActive()) SDL_StopTextInput();
    return;
  }
  if (!SDL_IsTextInputActive()) SDL_StartTextInput();
  // The candidate window of the input method opens at the caret.
  CRect rc = edit->GetCaretRect();
  SDL_Rect r{rc.left, rc.top, std::max(1, rc.Width()), std::max(1, rc.Height())};
  SDL_SetTextInputRect(&r);
}
