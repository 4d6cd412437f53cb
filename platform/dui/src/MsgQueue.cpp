#include "DuiInternal.h"
#include "dui/DuiSystem.h"

namespace {
thread_local std::shared_ptr<CDuiMsgQueue> t_queue;
}

void CDuiMsgQueue::Post(DuiQueuedMsg msg) {
  {
    std::lock_guard lk(m_mutex);
    m_queue.push_back(std::move(msg));
  }
  m_cv.notify_all();
}

void CDuiMsgQueue::Wake() {
  { std::lock_guard lk(m_mutex); }
  m_cv.notify_all();
}

void CDuiMsgQueue::Clear() {
  std::deque<DuiQueuedMsg> dropped;
  std::lock_guard lk(m_mutex);
  dropped.swap(m_queue);
}

bool CDuiMsgQueue::WaitNext(CDlgBase* pDlg, DuiQueuedMsg& out) {
  std::unique_lock lk(m_mutex);
  for (;;) {
    // The end request is checked first so that a loop ends promptly even
    // while other windows keep the queue busy.
    if (pDlg->IsEndPending()) return false;
    if (!m_queue.empty()) {
      out = std::move(m_queue.front());
      m_queue.pop_front();
      return true;
    }
    m_cv.wait(lk);
  }
}

std::shared_ptr<CDuiMsgQueue> CDuiMsgQueue::ForThisThread() {
  if (!t_queue) t_queue = std::make_shared<CDuiMsgQueue>();
  return t_queue;
}

std::shared_ptr<CDuiMsgQueue> CDuiMsgQueue::CurrentIfLooping() {
  return t_queue && t_queue->loopDepth.load() > 0 ? t_queue : nullptr;
}

void CDuiMsgQueue::SetForThisThread(std::shared_ptr<CDuiMsgQueue> q) { t_queue = std::move(q); }

void CDuiMsgQueue::Deliver(DuiQueuedMsg& msg) {
  switch (msg.kind) {
    case DuiQueuedMsg::Kind::EndDialog:
      if (msg.dlg) msg.dlg->EndDialog(int(msg.wParam));
      break;
    case DuiQueuedMsg::Kind::Task:
      // Once the run has ended the window's handlers may be gone.
      if (msg.dlg && msg.dlg->IsInModalLoop() && msg.task) msg.task();
      break;
    case DuiQueuedMsg::Kind::Key: {
      // The window's handlers see the key first; Escape ends a modal window
      // that none of them took, and a modeless one only when they do so.
      if (!msg.dlg) break;
      bool handled = DuiInternal::DeliverToChain({msg.dlg->GetRoot(), msg.dlg.get()}, msg.dlg->GetID(),
                                                 msg.dlg->GetName(), MSG_KEY_DOWN, msg.msg, 0);
      if (!handled && msg.msg == 27 && !msg.dlg->IsModeless()) msg.dlg->EndDialog(IDCANCEL);
      break;
    }
    case DuiQueuedMsg::Kind::Input:
      if (auto c = msg.control.lock()) c->OnInput(msg.input);
      if (msg.msg == 0) break;
      [[fallthrough]];
    case DuiQueuedMsg::Kind::ControlEvent: {
      bool handled = DuiInternal::DeliverToChain(msg.chain, msg.uID, msg.name, msg.msg, msg.wParam, msg.lParam);
      // The close button ends the window unless a handler took the click; a
      // modeless window is only hidden.
      if (!handled && msg.kind == DuiQueuedMsg::Kind::ControlEvent && msg.msg == MSG_BUTTON_UP &&
          msg.name == "button.close" && msg.dlg) {
        if (msg.dlg->IsModeless())
          msg.dlg->ShowWindow(SW_HIDE);
        else
          msg.dlg->EndDialog(IDCANCEL);
      }
      break;
    }
  }
}
