/*
 * Keyboard focus is requested straight from the X server on X11 and through SDL elsewhere, while
 * one process-wide Xlib handler absorbs the errors that such requests raise later.
 */
#include "SdlFocus.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

#include "SdlThread.h"

void TakeKeyboard(SDL_Window* win) {
  SDL_ON_PLATFORM_THREAD();
  SDL_SysWMinfo info;
  // SDL reads this version before filling the struct, so it must be set first or the query fails.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11) {
    SDL_SetWindowInputFocus(win);
    return;
  }
  Display* display = info.info.x11.display;
  const Window xwin = info.info.x11.window;
  // Only a window on screen may take the focus (the server refuses any other).
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(display, xwin, &attrs) || attrs.map_state != IsViewable) return;
  XSetInputFocus(display, xwin, RevertToPointerRoot, CurrentTime);
  // Xlib buffers requests; without the flush the focus change could wait for later traffic.
  XFlush(display);
}

namespace {

int PassOverXError(Display* display, XErrorEvent* e) {
  static std::mutex told_lock;
  static std::set<std::pair<int, int>> told;
  std::lock_guard lock(told_lock);
  // Error 3 on request 42 prints once, then again only for a different request code.
  if (told.insert({e->error_code, e->request_code}).second) {
    char text[160] = {};
    XGetErrorText(display, e->error_code, text, sizeof text);
    std::fprintf(stderr, "display: the X server refused request %d (%s); passed over\n", e->request_code, text);
  }
  return 0;
}

}  // namespace

void PassOverXErrors() { XSetErrorHandler(PassOverXError); }
