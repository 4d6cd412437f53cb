// Who hears that a window was laid out at a new size: its first layout and
// each resize, told on the thread that lays the window out. A window's
// handler follows its width this way instead of looking at it by the clock.
#pragma once

#include <functional>

class CDlgBase;

// One listener per window; null removes it. Once a call that replaces or
// removes a listener returns, the old one is never called again. The
// listener must be cheap and take no lock held around a layout.
void SetLayoutListener(CDlgBase* pDlg, std::function<void(int width, int height)> listener);
