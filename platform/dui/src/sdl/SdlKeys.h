// SDL's keys as the key codes the program tests (Enter 13, Escape 27,
// Page Up/Down 33/34, arrows 37-40, F1-F12 112-123, digits, letters ...).
#pragma once

#include <SDL2/SDL_keycode.h>

#include "dui/DuiDefs.h"

namespace SdlKeys {
// 0 for a key the program has no code for.
UINT ToKeyCode(SDL_Keycode sym);
// The SDL key of a letter or digit key code; SDLK_UNKNOWN for any other.
SDL_Keycode FromLetterOrDigit(UINT key);
}  // namespace SdlKeys
