// Enter as a button's shortcut: the nearest block around the focused control
// that holds a shown, enabled button with shortcut="enter" gives that button;
// with nothing focused, the window's own such button.
#pragma once

#include <memory>

class CDlgBase;
class CControlBase;

std::shared_ptr<CControlBase> FindEnterButton(CDlgBase* dlg);
