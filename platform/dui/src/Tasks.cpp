/*
 * Turns messages and notices into tasks for the task thread. The Add functions wrap their
 * arguments in a task object and hand it to AddTask, which passes ownership to the queue. When its
 * turn comes, an action task delivers its message to one control's chain or broadcasts it, and a
 * notice task builds a dialog, shows it and leaves its removal to the timer thread.
 */
#include "DuiSystemImpl.h"
#include "dui/DuiTask.h"

using DuiInternal::Sys;

namespace DuiVision {

CDuiActionTask::CDuiActionTask(UINT uID, UINT uMsg, WPARAM wParam, LPARAM lParam, const std::string& strControlName,
                               const std::string& strAction, CDuiObject* pParent)
    : IBaseTask(TASK_TYPE_ACTION, 1),
      m_uID(uID),
      m_uMsg(uMsg),
      m_wParam(wParam),
      m_lParam(lParam),
      m_strControlName(strControlName),
      m_strAction(strAction),
      m_pParent(pParent) {}

int CDuiActionTask::TaskProcess() {
  // Actions ("dlg:", "link:", "run:" ...) are not offered: nothing in the
  // program queues one, and running outside input as a command is unsafe.
  if (!m_strAction.empty()) return 1;
  // Direct delivery needs both a control ID and a parent; without either the message goes to the
  // broadcast below.
  if (m_uID != 0 && m_pParent) {
    // The parent is trusted only while it is a live window or lies in one.
    for (const auto& keep : DuiSystem::GetAllDialogs()) {
      CDlgBase* dlg = keep.get();
      CControlBase* c = dlg->GetControl(m_uID);
      if (!c) continue;
      // The same ID can occur in several dialogs, so the chain of the control found has to contain
      // m_pParent, or the dialog has to be it. The parent may be gone by the time the task runs,
      // so its pointer is only compared here and not followed.
      auto chain = DuiInternal::ChainOf(c);
      if (std::find(chain.begin(), chain.end(), m_pParent) == chain.end() && m_pParent != dlg) continue;
      DuiInternal::DeliverToChain(chain, m_uID, c->GetName(), m_uMsg, m_wParam, m_lParam);
      return 1;
    }
  }
  // Reached as well when no dialog holds a matching control, so the message is not lost with its
  // parent.
  DuiSystem::BroadcastDuiMessage(m_uID, m_strControlName, m_uMsg, m_wParam, m_lParam);
  return 1;
}

}  // namespace DuiVision

namespace {

// Shows "dlg_notifymsg" and removes it after its delay.
class CNotifyMsgTask : public DuiVision::IBaseTask {
 public:
  CNotifyMsgTask(std::string text, UINT type, std::string caption, int delay, int w, int h)
      : IBaseTask(2, 0), m_text(std::move(text)), m_caption(std::move(caption)), m_type(type), m_delay(delay),
        m_w(w), m_h(h) {}
  // The texts and the size are set before the window is shown, so it does not appear with the
  // layout's placeholder content. Returns 0 when the dialog cannot be created.
  int TaskProcess() override {
    CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_notifymsg");
    if (!dlg) return 0;
    if (auto* c = dlg->GetControl("notify.text")) c->SetAttribute("title", m_text);
    if (auto* c = dlg->GetControl("notify.title")) c->SetAttribute("title", m_caption);
    if (!m_caption.empty()) dlg->SetTitle(m_caption);
    (void)m_type;
    CRect rc = dlg->GetWindowRect();
    CRect screen = DuiSystem::GetScreenRect();
    // A size of zero or less keeps the layout's own. On a screen that ends at 1920 x 1040, a
    // notice of 300 x 100 is placed at 1620, 940.
    int w = m_w > 0 ? m_w : rc.Width(), h = m_h > 0 ? m_h : rc.Height();
    // A passing notice rises in the bottom right corner of the screen.
    dlg->MoveWindow(screen.right - w, screen.bottom - h, w, h);
    dlg->SetTopMost(true);
    // Shown without activation, so the window in use keeps the keyboard.
    dlg->ShowWindow(SW_SHOWNOACTIVATE);
    // The delay is left to the timers instead of being waited out here, which would hold up the
    // tasks queued behind this one.
    if (auto* s = Sys()) s->timers->After(m_delay, [dlg] { DuiSystem::RemoveDialog(dlg); });
    return 1;
  }

 private:
  std::string m_text, m_caption;
  UINT m_type;
  int m_delay, m_w, m_h;
};

}  // namespace

// Takes ownership in either case: without a running system the task is deleted unrun.
void DuiSystem::AddTask(DuiVision::IBaseTask* pTask) {
  if (auto* s = Sys())
    s->tasks->Add(pTask);
  else
    delete pTask;
}

// Sys is asked before the task is built, so nothing is allocated when there is no queue to take
// it.
void DuiSystem::AddActionTask(UINT uID, UINT uMsg, WPARAM wParam, LPARAM lParam, const std::string& strControlName,
                              const std::string& strAction, CDuiObject* pParent) {
  if (Sys()) AddTask(new DuiVision::CDuiActionTask(uID, uMsg, wParam, lParam, strControlName, strAction, pParent));
}

void DuiSystem::AddQuoteTask(UINT uID, UINT uMsg, WPARAM wParam, LPARAM lParam, const std::string& strControlName,
                             const std::string& strAction, CDuiObject* pParent) {
  if (Sys()) AddTask(new CDuiActionTask_Quote(uID, uMsg, wParam, lParam, strControlName, strAction, pParent));
}

void DuiSystem::AddHistoryTask(UINT uID, UINT uMsg, WPARAM wParam, LPARAM lParam, const std::string& strControlName,
                               const std::string& strAction, CDuiObject* pParent) {
  if (Sys()) AddTask(new CDuiActionTask_History(uID, uMsg, wParam, lParam, strControlName, strAction, pParent));
}

void DuiSystem::AddMessageBoxTask(UINT uID, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                  const std::string& strControlName, const std::string& strAction,
                                  CDuiObject* pParent) {
  if (Sys()) AddTask(new CDuiActionTask_MessageBox(uID, uMsg, wParam, lParam, strControlName, strAction, pParent));
}

void DuiSystem::AddNotifyMsgTask(const std::string& strMsg, UINT uType, const std::string& strCaption, int nDelayTime,
                                 int nWidth, int nHeight) {
  if (Sys()) AddTask(new CNotifyMsgTask(strMsg, uType, strCaption, nDelayTime, nWidth, nHeight));
}
