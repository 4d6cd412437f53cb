/*
 * Translates between SDL key symbols and the numeric key codes the program tests. ToKeyCode first
 * tries the runs where both sides count upwards, so an offset from the first key is enough, then a
 * switch for single keys. FromLetterOrDigit goes back the other way for letters and digits.
 */
#include "SdlKeys.h"

namespace SdlKeys {

UINT ToKeyCode(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return UINT('A' + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return UINT('0' + (sym - SDLK_0));
  // F5 is four past F1 and gives 112 + 4 = 116.
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return 112u + UINT(sym - SDLK_F1);
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return 97u + UINT(sym - SDLK_KP_1);
  switch (sym) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    // SDL numbers keypad 0 after keypad 9, while its code 96 comes before 97 for keypad 1, so the
    // range above cannot cover it.
    case SDLK_KP_0: return 96;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_DIVIDE: return 111;
    default: return 0;
  }
}

// Expects upper-case codes: 67 ('C') gives SDLK_c, but 97 is keypad 1 here, not 'a', and gives
// SDLK_UNKNOWN.
SDL_Keycode FromLetterOrDigit(UINT key) {
  if (key >= 'A' && key <= 'Z') return SDL_Keycode(SDLK_a + int(key - 'A'));
  if (key >= '0' && key <= '9') return SDL_Keycode(SDLK_0 + int(key - '0'));
  return SDLK_UNKNOWN;
}

}  // namespace SdlKeys
