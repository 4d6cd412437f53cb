// The toolkit's message boxes: the layouts "dlg_msgbox" and "dlg_msgbox1"
// with button rows "msgbox.type.0" .. "msgbox.type.9", run modally on the
// calling thread.
#include <cstdio>

#include "DuiSystemImpl.h"
#include "base/Trim.h"

namespace {

// Ends the box with the id of the button pressed.
class CMessageBoxHandler : public CDuiHandler {
 public:
  explicit CMessageBoxHandler(CDlgBase* dlg) : m_pDlg(dlg) {}
  // Returning 0 leaves the message untaken, which happens for anything but a button release on a
  // name that ResultOf knows.
  LRESULT OnDuiMessage(UINT, const std::string& name, UINT msg, WPARAM, LPARAM) override {
    if (msg != MSG_BUTTON_UP) return 0;
    int result = ResultOf(name);
    if (result == 0) return 0;
    m_pDlg->EndDialog(result);
    return 1;
  }
  // Maps both naming schemes, "msgbox." and "button.", to the standard ids; 0 means the control
  // does not end the box.
  static int ResultOf(const std::string& name) {
    if (name == "msgbox.ok" || name == "button.ok") return IDOK;
    if (name == "msgbox.cancel" || name == "button.cancel" || name == "button.close") return IDCANCEL;
    if (name == "msgbox.yes" || name == "button.yes") return IDYES;
    if (name == "msgbox.no" || name == "button.no") return IDNO;
    return 0;
  }

 private:
  CDlgBase* m_pDlg;
};

const char* IconFor(UINT type) {
  // The icon sits in bits 4 to 7 and the button set in bits 0 to 3, so each is masked out by
  // itself. MB_YESNO without an icon falls to the default and gets the question mark, plain MB_OK
  // the tick.
  switch (type & 0xF0) {
    case MB_ICONINFORMATION: return "skin:IDB_ICON_INFO";
    case MB_ICONQUESTION: return "skin:IDB_ICON_QUESTION";
    case MB_ICONWARNING: return "skin:IDB_ICON_WARN";
    case MB_ICONERROR: return "skin:IDB_ICON_ERROR";
    default:
      // A box that asks (more buttons than OK) shows the question mark even
      // when the caller named no icon; a tick there read as "done".
      return (type & 0x0F) == MB_OK ? "skin:IDB_ICON_CHECK" : "skin:IDB_ICON_QUESTION";
  }
}

bool BoxesEnded() {
  auto* s = DuiInternal::Sys();
  if (s == nullptr) return false;
  std::lock_guard lk(s->boxMutex);
  return s->boxesEnded;
}

// Enters a box into the list that EndMessageBoxes ends; false once boxes end.
bool EnterBox(CDlgBase* dlg) {
  auto* s = DuiInternal::Sys();
  if (s == nullptr) return false;
  std::lock_guard lk(s->boxMutex);
  if (s->boxesEnded) return false;
  s->boxes.insert(dlg);
  return true;
}

// Waits for boxMutex, so it cannot finish while EndMessageBoxes is still walking the list.
void LeaveBox(CDlgBase* dlg) {
  if (auto* s = DuiInternal::Sys()) {
    std::lock_guard lk(s->boxMutex);
    s->boxes.erase(dlg);
  }
}

// Builds the box from a layout, fills it and blocks until it ends. Returns the id given to
// EndDialog, 0 when the layout cannot be created, or IDCANCEL once boxes have been ended. A null
// mask leaves the text's mask attribute as the layout set it.
int RunBox(const char* layout, CDlgBase* parent, const std::string& text, const std::string& caption, UINT type,
           int width, int height, const std::string* mask) {
  // Spares building a window that would be refused anyway. The answer can change while the box is
  // being set up, so EnterBox checks again under the lock.
  if (BoxesEnded()) return IDCANCEL;
  CDlgBase* dlg = DuiSystem::CreateDialogByName(layout, parent, "", TRUE, 0, TRUE);
  if (!dlg) return 0;
  if (auto* c = dlg->GetControl("msgbox.text")) c->SetAttribute("title", text);
  if (!caption.empty()) {
    if (auto* c = dlg->GetControl("msgbox.title")) c->SetAttribute("title", caption);
    dlg->SetTitle(caption);
  }
  if (mask)
    if (auto* c = dlg->GetControl("msgbox.text")) c->SetAttribute("mask", *mask);
  // Shows the one button row whose number equals the low four bits: MB_YESNO is 4, so
  // "msgbox.type.4" is shown and the other rows are hidden. A value above 9 hides them all.
  for (UINT i = 0; i <= 9; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "msgbox.type.%u", i);
    if (auto* c = dlg->GetControl(name)) c->SetAttribute("visible", i == (type & 0x0F) ? "1" : "0");
  }
  if (auto* c = dlg->GetControl("msgbox.icon")) c->SetAttribute("image", IconFor(type));
  // Zero keeps the layout's own width, and likewise the height.
  if (width != 0) dlg->SetAttribute("width", std::to_string(width));
  if (height != 0) dlg->SetAttribute("height", std::to_string(height));
  if (!EnterBox(dlg)) {
    DuiSystem::RemoveDialog(dlg);
    return IDCANCEL;
  }
  auto* handler = new CMessageBoxHandler(dlg);
  DuiSystem::AddHandler(dlg, handler, "", FALSE);
  int result = dlg->DoModal();
  // The box must leave the list before RemoveDialog, or EndMessageBoxes could call EndDialog on a
  // window that is gone. The handler goes before the window it points to.
  LeaveBox(dlg);
  DuiSystem::RemoveHandler(handler);
  DuiSystem::RemoveDialog(dlg);
  return result;
}

}  // namespace

void DuiSystem::EndMessageBoxes() {
  auto* s = DuiInternal::Sys();
  if (s == nullptr) return;
  std::lock_guard lk(s->boxMutex);
  // Flag and list change under one mutex: a box is either already listed and ended below, or finds
  // the flag set in EnterBox and never runs.
  s->boxesEnded = true;
  for (CDlgBase* box : s->boxes) box->EndDialog(IDCANCEL);
}

int DuiSystem::MessageBox(CDlgBase* pParent, const std::string& strText, const std::string& strCaption, UINT uType,
                          int nWidth, int nHeight) {
  return RunBox("dlg_msgbox", pParent, strText, strCaption, uType, nWidth, nHeight, nullptr);
}

int DuiSystem::MessageBoxMask(CDlgBase* pParent, const std::string& strText, const std::string& strCaption,
                              UINT uType, int nWidth, int nHeight, const std::string& strMask, int nSecondLayout) {
  std::string mask = std::string(base::Trim(strMask));
  // Without a mask or the second layout this is an ordinary box. With the second layout an empty
  // mask is still passed on and set on the text.
  if (mask.empty() && nSecondLayout == 0) return MessageBox(pParent, strText, strCaption, uType, nWidth, nHeight);
  return RunBox(nSecondLayout ? "dlg_msgbox1" : "dlg_msgbox", pParent, strText, strCaption, uType, nWidth, nHeight,
                &mask);
}
