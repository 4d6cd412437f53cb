// The answer of every dialog handler to the toolkit's background requests
// (control name "skin.wnd"): the window background kind and its setting,
// kept in the user's settings store.
#pragma once

#include "dui/DuiDefs.h"

class CRegConfig;

enum E_SkinWndCode { SKIN_WND_READ_KIND = 1, SKIN_WND_READ_SETTING = 2, SKIN_WND_STORE = 3 };
enum E_BkType { BK_TYPE_PICTURE = 0, BK_TYPE_COLOR = 1, BK_TYPE_FILE = 2 };

// Code 1: *(int*)wParam = the kind. Code 2: kind wParam's setting into
// *(int*)lParam (picture number, colour) or *(std::string*)lParam (file).
// Code 3: stores kind wParam and its setting (lParam, or *(std::string*)lParam
// for a file). 1 when handled, 0 for another code or kind.
LRESULT OnSkinWndMessage(WPARAM wParam, UINT code, LPARAM lParam);
LRESULT OnSkinWndMessage(CRegConfig& store, WPARAM wParam, UINT code, LPARAM lParam);
