/*
 * Passes tasks to a dialog it references only weakly.
 */
#include "toolkit/DuiWindowPost.h"

#include "dui/DlgBase.h"

void CDuiWindowPost::SetDialog(CDlgBase* dlg) {
  m_dlg = dlg != nullptr ? dlg->weak_from_this() : std::weak_ptr<CDlgBase>();
}

bool CDuiWindowPost::Post(std::function<void()> task) {
  // The shared pointer keeps the dialog alive until PostTask returns.
  const std::shared_ptr<CDlgBase> dlg = m_dlg.lock();
  return dlg != nullptr && dlg->PostTask(std::move(task));
}
