// The desktop's keyboard focus for a native window.
#pragma once

#include <SDL2/SDL.h>

// Gives the shown window the keyboard focus. Without a window manager the
// focus stays where the pointer is, so the request goes to the X server
// itself; when that window goes, the focus returns to the pointer.
void TakeKeyboard(SDL_Window* win);
