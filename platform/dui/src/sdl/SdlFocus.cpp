#include "SdlFocus.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include "SdlThread.h"

void TakeKeyboard(SDL_Window* win) {
  SDL_ON_PLATFORM_THREAD();
  SDL_SysWMinfo info;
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
  XFlush(display);
}
