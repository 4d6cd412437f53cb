// Input as a person gives it, applied by the platform side: the control's
// built-in behaviour runs at once (caret, check, selection, tab switching),
// then its events go to the queue of the window's modal loop. Input on a
// hidden or disabled control does nothing. Both the test driver and display
// backends call these.
#pragma once

#include <string>

#include "dui/DlgBase.h"

namespace DuiInputs {
// False when the control cannot take input (hidden, disabled, gone).
bool Click(CControlBase* pControl, int x = -1, int y = -1);
bool SelectItem(CControlBase* pControl, int nIndex);           // grid row, combobox item, tab
bool SelectNode(CControlBase* pControl, const std::string& id);  // tree node
bool DoubleClickRow(CControlBase* pControl, int nRow);
bool RightClick(CControlBase* pControl, int nRow = -1, int x = 0, int y = 0);
bool TypeText(CControlBase* pControl, const std::string& text, bool bReplace = true);
// Mouse input at a point of the control; key carries the wheel's direction.
bool Mouse(CControlBase* pControl, DuiInput::Kind kind, int x, int y, UINT key = 0);
// A key pressed while the control has the keyboard focus.
bool Key(CControlBase* pControl, UINT key);
bool Char(CControlBase* pControl, UINT ch);
// Any raw input (a key-down, a double click, the wheel) for a custom control.
bool Raw(CControlBase* pControl, const DuiInput& input);
// The mouse wheel over a grid or an open combobox list: scrolls by rows (positive = down).
bool Scroll(CControlBase* pControl, int nRows);
// A click at a point of the window's client area, on whatever control is
// there; an open drop-down list takes it first, and a click outside the list
// and its box only closes the list.
bool ClickAt(CDlgBase* pDlg, int x, int y);
// The wheel at a point of the client area; an open drop-down list takes it wherever the point is.
bool ScrollAt(CDlgBase* pDlg, int x, int y, int nRows);
// Typing into the control that has the window's keyboard focus.
bool TypeIntoFocus(CDlgBase* pDlg, const std::string& text);
// Tab and Shift+Tab: the next (or previous) control that takes the focus,
// in the order of the layout, wrapping round; false when none does.
bool MoveFocus(CDlgBase* pDlg, bool bBackward);
// Hides every shown popup but the one given (a click went elsewhere, or the
// desktop's focus moved away); true when one was hidden.
bool DismissPopups(CDlgBase* pExcept = nullptr);
// Keys that the window itself handles: Escape ends it with 2, or closes an
// open drop-down list and nothing else, or hides a popup.
constexpr UINT KEY_ESCAPE = 27;
constexpr UINT KEY_RETURN = 13;
bool KeyDown(CDlgBase* pDlg, UINT key);
}  // namespace DuiInputs
