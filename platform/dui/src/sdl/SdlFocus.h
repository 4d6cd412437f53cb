// The desktop's keyboard focus for a native window, and the X server's
// errors about windows.
#pragma once

#include <SDL2/SDL.h>

// Gives the shown window the keyboard focus. Without a window manager the
// focus stays where the pointer is, so the request goes to the X server
// itself; when that window goes, the focus returns to the pointer.
void TakeKeyboard(SDL_Window* win);

// X protocol errors arrive late and name what the request touched: a window
// that has just gone (a popup closed while a request about it was on its way)
// is an error the program can live with, where Xlib's default handler ends the
// process. Each kind is told once on standard error and otherwise passed over.
void PassOverXErrors();
