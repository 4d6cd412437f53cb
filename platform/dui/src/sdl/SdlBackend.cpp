/*
 * Shows dialogs as native SDL windows. Calls from any thread only queue requests under the mutex
 * and push one wake-up event; the platform thread, which opens the backend and stays in Run,
 * handles SDL events, applies the queued requests, paints the changed windows and sleeps until the
 * next deadline. Windows are keyed by dialog address, with a weak pointer beside it to tell a dead
 * dialog from a new one at the same address. Open comes first, then Run, which ends by closing all
 * windows and SDL itself.
 */
#include "dui/SdlBackend.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../DuiInternal.h"
#include "SdlBackendImpl.h"
#include "SdlFocus.h"
#include "SdlKeys.h"
#include "SdlThread.h"
#include "dui/DuiSystem.h"

namespace {

constexpr Uint32 kFrameMs = 16;
// A wait of about 12 days in milliseconds, large enough to lose to any real deadline in std::min.
constexpr int kNothingDue = 1 << 30;

// The skin's caption strip drags the window; with "resize" its edges resize it.
SDL_HitTestResult HitTestWindow(SDL_Window*, const SDL_Point* pt, void* data) {
  auto* w = static_cast<CSdlBackend::Impl::Window*>(data);
  auto dlg = w->dlg.lock();
  if (!dlg || dlg->IsZoomed()) return SDL_HITTEST_NORMAL;
  CRect rc = dlg->GetWindowRect();
  if (dlg->IsResizable()) {
    constexpr int kEdge = 4;
    // In a window 300 wide, x from 0 to 3 is the left edge and 296 to 299 the right one.
    bool l = pt->x < kEdge, r = pt->x >= rc.Width() - kEdge, t = pt->y < kEdge, b = pt->y >= rc.Height() - kEdge;
    // Corners are tested before sides; otherwise the plain top or bottom result would hide them.
    if (t && l) return SDL_HITTEST_RESIZE_TOPLEFT;
    if (t && r) return SDL_HITTEST_RESIZE_TOPRIGHT;
    if (b && l) return SDL_HITTEST_RESIZE_BOTTOMLEFT;
    if (b && r) return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
    if (t) return SDL_HITTEST_RESIZE_TOP;
    if (b) return SDL_HITTEST_RESIZE_BOTTOM;
    if (l) return SDL_HITTEST_RESIZE_LEFT;
    if (r) return SDL_HITTEST_RESIZE_RIGHT;
  }
  // The strip drags only where no control wants the click, as SDL keeps the mouse events of a
  // draggable area to itself.
  if (pt->y >= dlg->GetCaptionHeight()) return SDL_HITTEST_NORMAL;
  CControlBase* hit = dlg->HitTest(pt->x, pt->y);
  bool takesInput = hit && (hit->IsClickable() || hit->TakesFocus() || hit->TakesRawInput());
  return takesInput ? SDL_HITTEST_NORMAL : SDL_HITTEST_DRAGGABLE;
}

}  // namespace

// ---- any thread

void CSdlBackend::Impl::Push(Request r) {
  {
    std::lock_guard lk(mutex);
    requests.push_back(std::move(r));
  }
  Wake();
}

void CSdlBackend::Impl::Wake() {
  // The lock also covers the push: CloseAll sets closed under it before SDL_Quit, so no event is
  // pushed into a closed SDL.
  std::lock_guard lk(mutex);
  // One wake-up event at a time: a burst of requests is taken in one go.
  if (closed || wakePending) return;
  wakePending = true;
  SDL_Event ev{};
  ev.type = wakeEvent;
  SDL_PushEvent(&ev);
}

// Runs work on the platform thread and waits up to ten seconds for it; true only when it has run
// in that time.
bool CSdlBackend::Impl::RunOnPlatform(const std::function<void()>& work) {
  // Queueing from the platform thread would wait for itself, so the work runs directly.
  if (SdlThread::IsPlatformThread()) {
    work();
    return true;
  }
  struct Done {
    std::mutex mutex;
    std::condition_variable cv;
    bool over = false, ran = false;
  };
  // Shared with the queued call, which may still report after the caller has stopped waiting.
  auto done = std::make_shared<Done>();
  {
    std::lock_guard lk(mutex);
    // Checked under the mutex that CloseAll holds while it swaps out calls, so a call is either
    // dropped there or refused here, not left in the queue.
    if (closed) return false;
    // Work the platform thread drops as it closes is over without running.
    calls.push_back([work, done](bool run) {
      if (run) work();
      std::lock_guard d(done->mutex);
      done->over = true;
      done->ran = run;
      done->cv.notify_all();
    });
  }
  Wake();
  // The predicate also covers a call that finished before this wait began.
  std::unique_lock d(done->mutex);
  return done->cv.wait_for(d, std::chrono::seconds(10), [&] { return done->over; }) && done->ran;
}

CSdlBackend::CSdlBackend() : m_impl(std::make_unique<Impl>()) {}

CSdlBackend::~CSdlBackend() = default;

// Sets up SDL on the calling thread; null when there is no desktop to show windows on. The hints
// come first because SDL reads several of them only while it starts.
std::shared_ptr<CSdlBackend> CSdlBackend::Open() {
  // The program installs its own signal handlers and leaves the screensaver alone.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // A click on a window that is not yet focused still acts on what it hits.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Windows show finished bitmaps: the X server's shared memory takes them
  // straight, with no OpenGL driver loaded into the program.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "display: %s\n", SDL_GetError());
    return nullptr;
  }
  // Only a desktop counts: SDL's stand-ins (a console, an offscreen buffer) show nobody anything.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)) {
    std::fprintf(stderr, "display: no desktop (SDL chose \"%s\")\n", driver ? driver : "");
    // SDL_Init succeeded on this path, so it has to be undone before returning.
    SDL_Quit();
    return nullptr;
  }
  if (std::strcmp(driver, "x11") == 0) PassOverXErrors();
  // The calling thread becomes the platform thread, on which Run and the window work then have to
  // stay.
  SdlThread::Claim();
  std::shared_ptr<CSdlBackend> b(new CSdlBackend());
  Impl& m = *b->m_impl;
  m.wakeEvent = SDL_RegisterEvents(1);
  m.cursorArrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  m.cursorIBeam = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM);
  m.cursorHand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  m.cursorWait = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
  // Text input runs only while an edit has the focus.
  SDL_StopTextInput();
  m.ReadScreen();
  const char* whole = std::getenv("KORVANE_WHOLE_FRAMES");
  // Only the exact value "1" turns on whole frames.
  m.wholeFrames = whole != nullptr && std::strcmp(whole, "1") == 0;
  // Kept in an atomic, so other threads can ask without calling SDL.
  m.screenSaverAllowed.store(SDL_IsScreenSaverEnabled() == SDL_TRUE);
  return b;
}

CRect CSdlBackend::GetScreenRect() const {
  std::lock_guard lk(m_impl->screenMutex);
  return m_impl->screen;
}

// Show and Paint carry a weak pointer, since the dialog may be gone when they are applied. Hide
// and Remove need only the address as a key.
void CSdlBackend::OnWindowShown(CDlgBase* pDlg) { m_impl->Push({Impl::Op::Show, pDlg, pDlg->weak_from_this()}); }
void CSdlBackend::OnWindowHidden(CDlgBase* pDlg) { m_impl->Push({Impl::Op::Hide, pDlg, {}}); }
void CSdlBackend::OnWindowRemoved(CDlgBase* pDlg) { m_impl->Push({Impl::Op::Remove, pDlg, {}}); }
void CSdlBackend::Invalidate(CDlgBase* pDlg) { m_impl->Push({Impl::Op::Paint, pDlg, pDlg->weak_from_this()}); }

void CSdlBackend::SetWaitCursor(bool bWait) {
  // Only the flag changes here; the cursor itself is set by ApplyCursor after the wake-up.
  m_impl->waitCursor.store(bWait);
  m_impl->Wake();
}

void CSdlBackend::WarpPointer(int screenX, int screenY) {
  {
    std::lock_guard lk(m_impl->mutex);
    m_impl->warps.push_back({screenX, screenY});
  }
  m_impl->Wake();
}

void CSdlBackend::Quit() {
  // Set before the wake-up, so that the loop finds it when the event ends its wait.
  m_impl->quit.store(true);
  m_impl->Wake();
}

uint64_t CSdlBackend::GetFrameCount() const { return m_impl->frames.load(); }

bool CSdlBackend::IsShowingWaitCursor() const { return m_impl->showingWait.load(); }

bool CSdlBackend::IsScreenSaverAllowed() const { return m_impl->screenSaverAllowed.load(); }

// True only after the first paint since the window was last hidden, not as soon as a show is
// requested.
bool CSdlBackend::IsShownOnScreen(CDlgBase* pDlg) const {
  std::lock_guard lk(m_impl->mutex);
  auto it = m_impl->onScreen.find(pDlg);
  return it != m_impl->onScreen.end() && it->second;
}

// The clipboard belongs to SDL's video side, so both directions go through the platform thread.
void CSdlBackend::SetClipboardText(const std::string& text) {
  m_impl->RunOnPlatform([text] { SDL_SetClipboardText(text.c_str()); });
}

std::string CSdlBackend::GetClipboardText() {
  std::string text;
  m_impl->RunOnPlatform([&text] {
    if (char* got = SDL_GetClipboardText()) {
      text = got;
      // SDL allocated the text, so SDL has to free it.
      SDL_free(got);
    }
  });
  return text;
}

bool CSdlBackend::InjectInput(CDlgBase* pDlg, const DuiInput& in) {
  auto dlg = DuiSystem::LockDialog(pDlg);
  bool taken = false;
  // False when the dialog is gone, the work did not run or no one took the input. The shared
  // pointer keeps the dialog alive during the dispatch.
  return dlg && m_impl->RunOnPlatform([&] { taken = dlg->DispatchInput(in); }) && taken;
}

void CSdlBackend::InjectCommittedText(const std::string& utf8) {
  {
    std::lock_guard lk(m_impl->mutex);
    // True marks committed text, false a composition still being typed; TakeRequests picks OnText
    // or OnEditing by it.
    m_impl->injectedText.emplace_back(true, utf8);
  }
  m_impl->Wake();
}

void CSdlBackend::InjectComposition(const std::string& utf8) {
  {
    std::lock_guard lk(m_impl->mutex);
    m_impl->injectedText.emplace_back(false, utf8);
  }
  m_impl->Wake();
}

// ---- platform thread

void CSdlBackend::Run() {
  SDL_ON_PLATFORM_THREAD();
  Impl& m = *m_impl;
  // Milliseconds until a window held back by the frame limit may be painted; PaintDirty sets it
  // anew in each round.
  int paintDue = kNothingDue;
  while (!m.quit.load()) {
    SDL_Event ev;
    int wait;
    {
      // Held only in this block, so the toolkit's lifetime lock is free while the thread sleeps in
      // SDL.
      std::shared_lock toolkit(DuiInternal::ToolkitLifetime());
      wait = std::min(m.ShowTipIfDue(), paintDue);
    }
    // The time-out also sweeps windows whose toolkit went away without removing them.
    bool got = SDL_WaitEventTimeout(&ev, wait);
    std::shared_lock toolkit(DuiInternal::ToolkitLifetime());
    if (got) {
      // Empties the event queue before painting, so a burst of input leads to one repaint of its
      // final state.
      do m.Handle(ev);
      while (!m.quit.load() && SDL_PollEvent(&ev));
    }
    // Requests come before painting because they create windows and mark them dirty; dead windows
    // are swept in between so that none is painted.
    m.TakeRequests();
    m.SweepGone();
    paintDue = m.PaintDirty();
    m.UpdateTextInput();
    m.PlayPendingSounds();
  }
  m.CloseAll();
}

void CSdlBackend::Impl::ReadScreen() {
  SDL_ON_PLATFORM_THREAD();
  SDL_Rect r;
  // The usable area leaves out panels; the whole display stands in when it is unknown. If both
  // calls fail, the previous rectangle stays.
  if (SDL_GetDisplayUsableBounds(0, &r) != 0 && SDL_GetDisplayBounds(0, &r) != 0) return;
  std::lock_guard lk(screenMutex);
  screen = {r.x, r.y, r.x + r.w, r.y + r.h};
}

void CSdlBackend::Impl::TakeRequests() {
  std::vector<Request> taken;
  std::deque<std::pair<bool, std::string>> texts;
  std::deque<SDL_Point> warpTo;
  std::deque<std::function<void(bool)>> work;
  {
    std::lock_guard lk(mutex);
    // Cleared under the same lock that takes the queues: whatever is pushed afterwards sends a new
    // wake-up event.
    wakePending = false;
    taken.swap(requests);
    texts.swap(injectedText);
    warpTo.swap(warps);
    work.swap(calls);
  }
  for (const auto& p : warpTo) SDL_WarpMouseGlobal(p.x, p.y);
  ApplyCursor();
  // Applied without the mutex, which Apply and the calls below may lock themselves.
  for (const auto& r : taken) Apply(r);
  for (const auto& [committed, text] : texts) committed ? OnText(text) : OnEditing(text);
  // Synchronous calls run last, so they find the window requests of this batch already applied.
  for (const auto& w : work) w(true);
}

void CSdlBackend::InjectClick(CDlgBase* pDlg, int x, int y) {
  m_impl->Push({Impl::Op::Click, pDlg, pDlg->weak_from_this(), x, y});
}

void CSdlBackend::InjectKeyPress(CDlgBase* pDlg, UINT key, const std::string& text) {
  m_impl->Push({Impl::Op::Key, pDlg, pDlg->weak_from_this(), int(key), 0, text});
}

void CSdlBackend::RequestClose(CDlgBase* pDlg) { m_impl->Push({Impl::Op::Close, pDlg, pDlg->weak_from_this()}); }

// Carries out one request. Remove, the injected inputs and Hide end early; Show and Paint go on to
// create the window if needed, mark it dirty and perhaps show it.
void CSdlBackend::Impl::Apply(const Request& r) {
  SDL_ON_PLATFORM_THREAD();
  // Handled by key alone, because the dialog itself may no longer exist.
  if (r.op == Op::Remove) {
    Destroy(r.key);
    return;
  }
  auto it = windows.find(r.key);
  if (r.op == Op::Click || r.op == Op::Close || r.op == Op::Key) {
    // Input meant for one dialog must not reach another that now has the same address.
    if (it == windows.end() || it->second->dlg.lock() != r.dlg.lock()) return;
    if (r.op == Op::Close) {
      if (auto dlg = r.dlg.lock()) CloseAsButton(*dlg);
      return;
    }
    if (r.op == Op::Key) {
      // The key goes through SDL's own queue and so takes the same path as a real one: key down,
      // text if there is some, key up.
      SDL_Event ev{};
      ev.key.windowID = SDL_GetWindowID(it->second->win);
      ev.key.keysym.sym = SdlKeys::FromLetterOrDigit(UINT(r.x));
      ev.type = SDL_KEYDOWN;
      ev.key.state = SDL_PRESSED;
      SDL_PushEvent(&ev);
      if (!r.text.empty()) {
        SDL_Event typed{};
        typed.type = SDL_TEXTINPUT;
        typed.text.windowID = ev.key.windowID;
        // Text longer than the event's fixed array is cut, with room kept for the closing zero.
        std::snprintf(typed.text.text, sizeof typed.text.text, "%s", r.text.c_str());
        SDL_PushEvent(&typed);
      }
      ev.type = SDL_KEYUP;
      ev.key.state = SDL_RELEASED;
      SDL_PushEvent(&ev);
      return;
    }
    // A click is a press and a release at the same point in window coordinates, handled in a later
    // step of the event loop.
    SDL_Event ev{};
    ev.button.windowID = SDL_GetWindowID(it->second->win);
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.clicks = 1;
    ev.button.x = r.x;
    ev.button.y = r.y;
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.state = SDL_PRESSED;
    SDL_PushEvent(&ev);
    ev.type = SDL_MOUSEBUTTONUP;
    ev.button.state = SDL_RELEASED;
    SDL_PushEvent(&ev);
    return;
  }
  // A window at the address of one that went is a new window.
  if (it != windows.end() && (it->second->dlg.expired() || r.dlg.owner_before(it->second->dlg) ||
                              it->second->dlg.owner_before(r.dlg))) {
    // Hide carries no weak pointer and so always looks like another owner in the test above;
    // without this exception each hide would destroy the window.
    if (r.op != Op::Hide) {
      Destroy(r.key);
      it = windows.end();
    }
  }
  if (r.op == Op::Hide) {
    if (it != windows.end() && it->second->shown) {
      SDL_HideWindow(it->second->win);
      // The native window is kept for the next show, which then skips the creation below.
      it->second->shown = false;
      PassKeyboardFocus(it->second->win);
      std::lock_guard lk(mutex);
      onScreen[r.key] = false;
    }
    return;
  }
  auto dlg = r.dlg.lock();
  if (!dlg) return;
  if (it == windows.end()) {
    // Only a shown dialog gets a native window; repaint requests of others wait for it.
    if (r.op != Op::Show && !dlg->IsWindowVisible()) return;
    // Created hidden, so that the hit test and the owner are in place before it appears.
    auto w = std::make_unique<Window>();
    w->dlg = dlg;
    CRect rc = dlg->GetWindowRect();
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    if (dlg->IsTopMost()) flags |= SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
    w->win = SDL_CreateWindow(dlg->GetTitle().c_str(), rc.left, rc.top, std::max(1, rc.Width()),
                              std::max(1, rc.Height()), flags);
    if (!w->win) {
      std::fprintf(stderr, "display: window %s: %s\n", dlg->GetLayoutName().c_str(), SDL_GetError());
      return;
    }
    w->placed = rc;
    w->title = dlg->GetTitle();
    // SDL keeps this raw pointer. The Window lives behind a unique_ptr, so its address survives
    // the move into the map.
    SDL_SetWindowHitTest(w->win, HitTestWindow, w.get());
    it = windows.emplace(r.key, std::move(w)).first;
  }
  Window& w = *it->second;
  w.dirty = true;
  // A repaint request can also show a window: its dialog may have become visible while the native
  // window is still hidden.
  if (r.op == Op::Show || (!w.shown && dlg->IsWindowVisible())) {
    // The dialog may have been hidden again after the show was queued.
    if (!dlg->IsWindowVisible()) return;
    // A dialog with an owner on screen stays above it and blocks it while modal.
    if (CDlgBase* owner = dlg->GetParentDialog()) {
      auto o = windows.find(owner);
      if (o != windows.end() && o->second->shown) SDL_SetWindowModalFor(w.win, o->second->win);
    }
    SDL_ShowWindow(w.win);
    SDL_RaiseWindow(w.win);
    w.shown = true;
    // A window that opens takes the keyboard, as a desktop gives it a new
    // dialog; a popup leaves it where it is (its keys come through its owner),
    // and so does a passing notice (the person goes on typing where they were).
    if (dlg->IsPopup()) return;
    // Raising the window may have drawn the focus to it; for a notice the present holder therefore
    // takes the keyboard back.
    if (!dlg->IsShownWithoutActivation())
      GiveKeyboard(w.win);
    else if (keyboardHolder != nullptr && keyboardHolder != w.win)
      TakeKeyboard(keyboardHolder);
  }
}

// Unknown keys are ignored, so a repeated removal does no harm.
void CSdlBackend::Impl::Destroy(CDlgBase* key) {
  SDL_ON_PLATFORM_THREAD();
  auto it = windows.find(key);
  if (it == windows.end()) return;
  Window& w = *it->second;
  SDL_Window* win = w.win;
  // This surface only borrows the bitmap's memory, so it goes before the entry that owns the
  // bitmap.
  if (w.pixels) SDL_FreeSurface(w.pixels);
  // Erased before the focus is passed on, so that the search there cannot meet the closing window.
  // The handle was copied because w ends here.
  windows.erase(it);
  if (win) {
    PassKeyboardFocus(win);
    SDL_DestroyWindow(win);
  }
  std::lock_guard lk(mutex);
  onScreen.erase(key);
}

void CSdlBackend::Impl::GiveKeyboard(SDL_Window* win) {
  SDL_ON_PLATFORM_THREAD();
  if (keyboardHolder == win) return;
  keyboardHolder = win;
  TakeKeyboard(win);
}

// Does nothing unless the leaving window holds the keyboard. Otherwise the shown window with the
// highest z-order gets it, popups and passing notices aside; with no candidate nobody holds it.
void CSdlBackend::Impl::PassKeyboardFocus(SDL_Window* leaving) {
  SDL_ON_PLATFORM_THREAD();
  if (keyboardHolder != leaving) return;
  keyboardHolder = nullptr;
  Window* next = nullptr;
  uint64_t z = 0;
  for (auto& [key, w] : windows) {
    auto d = w->dlg.lock();
    // With >= a window of z-order 0 can be chosen too, although z starts at 0.
    if (d && w->shown && w->win != leaving && !d->IsPopup() && !d->IsShownWithoutActivation() &&
        d->GetZOrder() >= z) {
      z = d->GetZOrder();
      next = w.get();
    }
  }
  if (next != nullptr) GiveKeyboard(next->win);
}

void CSdlBackend::Impl::SweepGone() {
  // Keys are collected first, because Destroy erases from the map this loop walks.
  std::vector<CDlgBase*> gone;
  for (auto& [key, w] : windows)
    if (w->dlg.expired() || !DuiSystem::LockDialog(key)) gone.push_back(key);
  for (CDlgBase* key : gone) Destroy(key);
}

// Paints the changed windows and returns the milliseconds until the next one held back may be
// painted, or kNothingDue.
int CSdlBackend::Impl::PaintDirty() {
  if (!DuiSystem::Instance()) return kNothingDue;
  int due = kNothingDue;
  const Uint32 now = SDL_GetTicks();
  for (auto& [key, w] : windows) {
    if (!w->dirty || !w->shown) continue;
    // One frame per window at most every kFrameMs: the rest of a burst of
    // changes (a refresh writes a hundred cells one after another) goes into
    // the next frame, not into one frame each.
    const Uint32 since = now - w->paintedAt;
    if (w->painted && since < kFrameMs) {
      // Painted at 1000 and asked again at 1005, the window waits another 11 ms and stays dirty.
      due = std::min(due, int(kFrameMs - since));
      continue;
    }
    auto dlg = w->dlg.lock();
    if (!dlg) continue;
    // Cleared before painting; a change made during the paint arrives as a new request and sets it
    // again.
    w->dirty = false;
    w->paintedAt = now;
    Paint(*w, *dlg);
    std::lock_guard lk(mutex);
    onScreen[key] = true;
  }
  return due;
}

// Brings position, size, title and state of the native window in line with the dialog. Position,
// size and title are compared with the values last set, so an unchanged window does not trouble
// the window manager.
void CSdlBackend::Impl::Place(Window& w, CDlgBase& dlg) {
  SDL_ON_PLATFORM_THREAD();
  CRect rc = dlg.GetWindowRect();
  // An empty rectangle is skipped, leaving placed as it was.
  if (rc.Width() <= 0 || rc.Height() <= 0) return;
  if (rc.left != w.placed.left || rc.top != w.placed.top) SDL_SetWindowPosition(w.win, rc.left, rc.top);
  if (rc.Width() != w.placed.Width() || rc.Height() != w.placed.Height())
    SDL_SetWindowSize(w.win, rc.Width(), rc.Height());
  w.placed = rc;
  std::string title = dlg.GetTitle();
  if (title != w.title) {
    SDL_SetWindowTitle(w.win, title.c_str());
    w.title = title;
  }
  SDL_SetWindowAlwaysOnTop(w.win, dlg.IsTopMost() ? SDL_TRUE : SDL_FALSE);
  // Compared with the last state set here, so restoring or minimizing happens only on a change.
  if (dlg.IsIconic() != w.minimized) {
    w.minimized = dlg.IsIconic();
    w.minimized ? SDL_MinimizeWindow(w.win) : SDL_RestoreWindow(w.win);
  }
}

void CSdlBackend::Impl::Paint(Window& w, CDlgBase& dlg) {
  SDL_ON_PLATFORM_THREAD();
  // The window gets its new size first, so that Present fetches a surface of that size.
  Place(w, dlg);
  if (w.placed.Width() <= 0 || w.placed.Height() <= 0) return;
  if (wholeFrames) w.presentAll = true;
  // Repaint draws into the window's bitmap and returns the changed rectangles, which Present
  // copies to the screen.
  Present(w, w.surface.Repaint(dlg, wholeFrames));
  w.painted = true;
  frames.fetch_add(1);
}

void CSdlBackend::Impl::Present(Window& w, std::vector<CRect> rects) {
  SDL_ON_PLATFORM_THREAD();
  const gfx::Bitmap* bitmap = w.surface.GetBitmap();
  if (!bitmap) return;
  auto* cairo = static_cast<cairo_surface_t*>(bitmap->CairoSurface());
  // The SDL surface wraps the cairo image without copying it. A new generation means another
  // bitmap, so the old wrapper is replaced and everything is shown again.
  if (!w.pixels || w.pixelsGeneration != w.surface.GetGeneration()) {
    if (w.pixels) SDL_FreeSurface(w.pixels);
    w.pixels = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(cairo), bitmap->Width(),
                                                  bitmap->Height(), 32, cairo_image_surface_get_stride(cairo),
                                                  SDL_PIXELFORMAT_ARGB8888);
    if (!w.pixels) return;
    // Copied as they are: the window is opaque, its picture finished.
    SDL_SetSurfaceBlendMode(w.pixels, SDL_BLENDMODE_NONE);
    w.pixelsGeneration = w.surface.GetGeneration();
    w.presentAll = true;
  }
  // The display's own pixels for the window: the X server's shared memory
  // takes each changed rectangle straight, with no renderer in between.
  SDL_Surface* target = SDL_GetWindowSurface(w.win);
  if (!target) return;
  // A surface that is new or has another size does not hold the earlier picture, so the changed
  // rectangles alone would leave gaps.
  if (target != w.target || target->w != w.targetW || target->h != w.targetH) {
    w.target = target;
    w.targetW = target->w;
    w.targetH = target->h;
    w.presentAll = true;
  }
  if (w.presentAll) rects.assign(1, CRect{0, 0, bitmap->Width(), bitmap->Height()});
  if (rects.empty()) return;
  // Cairo has to finish pending drawing before its memory is read directly.
  cairo_surface_flush(cairo);
  std::vector<SDL_Rect> shown;
  for (const CRect& r : rects) {
    SDL_Rect from{r.left, r.top, r.Width(), r.Height()};
    // A copy, because SDL_BlitSurface writes the clipped result back into its target rectangle.
    SDL_Rect to = from;
    SDL_BlitSurface(w.pixels, &from, target, &to);
    shown.push_back(from);
  }
  // After a failed update presentAll stays set, so the next paint shows the whole picture.
  if (SDL_UpdateWindowSurfaceRects(w.win, shown.data(), int(shown.size())) == 0) w.presentAll = false;
}

// Finds the entry for an SDL window ID and hands back its dialog locked, so that it outlives the
// handling of the event. Null when the window is unknown or its dialog is gone.
CSdlBackend::Impl::Window* CSdlBackend::Impl::Find(Uint32 windowId, std::shared_ptr<CDlgBase>& dlg) {
  SDL_ON_PLATFORM_THREAD();
  SDL_Window* win = SDL_GetWindowFromID(windowId);
  if (!win) return nullptr;
  for (auto& [key, w] : windows) {
    if (w->win != win) continue;
    // A window being removed keeps no dialog: its events go nowhere.
    dlg = DuiSystem::LockDialog(key);
    // The second test turns down a new dialog that has taken the address of the old one.
    if (!dlg || w->dlg.lock() != dlg) return nullptr;
    return w.get();
  }
  return nullptr;
}

// Takes everything down in order: windows, audio and cursors first, then the queues, and SDL last.
void CSdlBackend::Impl::CloseAll() {
  SDL_ON_PLATFORM_THREAD();
  HideTip(true);
  // The renderer draws into the tip window and so goes before it.
  if (tip.renderer) SDL_DestroyRenderer(tip.renderer);
  if (tip.win) SDL_DestroyWindow(tip.win);
  std::vector<CDlgBase*> keys;
  for (auto& [key, w] : windows) keys.push_back(key);
  for (CDlgBase* key : keys) Destroy(key);
  if (audio) SDL_CloseAudioDevice(audio);
  for (SDL_Cursor* c : {cursorArrow, cursorIBeam, cursorHand, cursorWait})
    if (c) SDL_FreeCursor(c);
  std::deque<std::function<void(bool)>> dropped;
  {
    std::lock_guard lk(mutex);
    // From here on Wake pushes nothing and RunOnPlatform refuses work, which has to hold before
    // SDL_Quit.
    closed = true;
    requests.clear();
    dropped.swap(calls);
  }
  // Ends the wait of callers whose work is dropped. It runs outside the mutex, as each call locks
  // its own.
  for (const auto& w : dropped) w(false);
  SDL_Quit();
  SdlThread::Release();
}
