// The toolkit's side of the layout listeners (dui/LayoutListener.h).
#pragma once

class CDlgBase;

namespace DuiInternal {
// The window was laid out at that size; its listener hears it when the size
// is not the one it heard last.
void TellLaidOut(CDlgBase* pDlg, int width, int height);
// The window goes: its listener with it.
void ForgetLayoutListener(CDlgBase* pDlg);
}  // namespace DuiInternal
