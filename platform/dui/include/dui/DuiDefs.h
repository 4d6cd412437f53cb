// Basic types and message codes shared by the toolkit and the program.
#pragma once

#include <cstdint>
#include <string>

#include <gfx/Canvas.h>

namespace DuiVision {}

using UINT = unsigned int;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using BOOL = int;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// Window message base; a toolkit dialog ends its modal run on WM_USER + 5
// with its wParam as the result.
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_DUI_ENDDIALOG = WM_USER + 5;

// Results of modal runs and message boxes.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Message-box types.
constexpr UINT MB_OK = 0x00;
constexpr UINT MB_OKCANCEL = 0x01;
constexpr UINT MB_YESNOCANCEL = 0x03;
constexpr UINT MB_YESNO = 0x04;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWNOACTIVATE = 4;  // shown, and the keyboard stays where it is
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOW = 5;
constexpr int SW_RESTORE = 9;

// The codes that reach CDuiHandler::OnDuiMessage.
enum E_DuiMsg : UINT {
  MSG_BUTTON_SELECT = 1,  // item selected (grid row, tab, tree node, radio); wParam = index
  MSG_BUTTON_UP = 2,      // click
  MSG_BUTTON_DBLCLK = 3,  // grid row double-click; wParam = row
  MSG_MOUSE_MOVE = 7,
  MSG_MOUSE_LDOWN = 9,     // lParam = point
  MSG_MOUSE_LUP = 10,      // lParam = point
  MSG_MOUSE_LDBLCLK = 11,  // a custom control's double click; lParam = point
  MSG_MOUSE_RUP = 12,      // context menu; wParam = grid row
  MSG_MOUSE_WHEEL = 13,    // a custom control's wheel; wParam = 0 up, 1 down
  MSG_COMBO_SELECT = 15,   // combobox selection changed; wParam = item index
  MSG_KEY_DOWN = 16,     // a key pressed over the window, to its handlers first; wParam = key code
  MSG_EDIT_CHANGE = 17,  // the text of an edit or an editable combobox changed by input
  MSG_QUOTE = 50,        // "quotemsg"
  MSG_TRADE = 51,        // "trademsg"
  MSG_HISTORY = 56,      // "hismsg"
  MSG_MSGBOX = 57,       // "msgboxmsg"
  MSG_SHOWTRADE = 58,    // "ShowTrade"
  MSG_CODEBOX = 60,      // a message of an editable code box
};

// A point packed into an LPARAM the Windows way (low word x, high word y).
constexpr LPARAM MakePointParam(int x, int y) {
  return LPARAM((uint32_t(uint16_t(x))) | (uint32_t(uint16_t(y)) << 16));
}

// Screen and control rectangles, in pixels.
struct CRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool PtInRect(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  friend bool operator==(const CRect&, const CRect&) = default;
};

struct CPoint {
  int x = 0, y = 0;
};

using Color = gfx::Color;
