// The road of an event from a control to the handlers: the platform side
// queues it for the window's modal loop, the loop's thread delivers it.
#include "DuiSystemImpl.h"

namespace DuiInternal {

// Lists the control first, then each parent object outwards, which is the order CallChain
// searches. CallChain only compares these pointers with the attached objects and does not follow
// them.
std::vector<const CDuiObject*> ChainOf(CControlBase* pControl) {
  std::vector<const CDuiObject*> chain;
  CDuiObject* obj = pControl;
  while (obj) {
    chain.push_back(obj);
    obj = obj->GetParentObject();
  }
  return chain;
}

// Returns false and queues nothing when the control is null, has no owner dialog, or its dialog
// cannot be locked or has no queue. True means queued, not handled.
static bool Post(CControlBase* pControl, DuiQueuedMsg msg) {
  CDlgBase* dlg = pControl ? pControl->GetOwnerDialog() : nullptr;
  if (!dlg) return false;
  msg.dlg = DuiSystem::LockDialog(dlg);
  if (!msg.dlg) return false;
  auto queue = dlg->GetEventQueue();
  if (!queue) return false;
  // The message refers to the control only weakly, so the control may be gone by delivery. The
  // chain, ID and name are taken now, while it is certainly there.
  msg.control = pControl->weak_from_this();
  msg.chain = ChainOf(pControl);
  msg.uID = pControl->GetID();
  msg.name = pControl->GetName();
  queue->Post(std::move(msg));
  return true;
}

bool PostControlEvent(CControlBase* pControl, const DuiEvent& ev) {
  DuiQueuedMsg m;
  m.kind = DuiQueuedMsg::Kind::ControlEvent;
  m.msg = ev.msg;
  m.wParam = ev.wParam;
  m.lParam = ev.lParam;
  return Post(pControl, std::move(m));
}

// Carries the input twice: whole in m.input, and as message, wParam and lParam in the form a
// handler receives.
bool PostControlInput(CControlBase* pControl, const DuiInput& input) {
  DuiQueuedMsg m;
  m.kind = DuiQueuedMsg::Kind::Input;
  m.input = input;
  // The kinds a handler has a message for; the others reach OnInput only.
  switch (input.kind) {
    case DuiInput::Kind::MouseMove: m.msg = MSG_MOUSE_MOVE; break;
    case DuiInput::Kind::LButtonDown: m.msg = MSG_MOUSE_LDOWN; break;
    case DuiInput::Kind::LButtonUp: m.msg = MSG_MOUSE_LUP; break;
    case DuiInput::Kind::RButtonUp: m.msg = MSG_MOUSE_RUP; break;
    case DuiInput::Kind::LButtonDblClk: m.msg = MSG_MOUSE_LDBLCLK; break;
    case DuiInput::Kind::Wheel: m.msg = MSG_MOUSE_WHEEL; break;
    // Characters and key presses share one message, with in both cases input.key in wParam.
    case DuiInput::Kind::Char:
    case DuiInput::Kind::KeyDown: m.msg = MSG_CODEBOX; break;
    default: m.msg = 0; break;
  }
  m.wParam = input.key;
  m.lParam = MakePointParam(input.x, input.y);
  return Post(pControl, std::move(m));
}

// True once a handler returns non-zero; false when none does or the system object is absent.
bool DeliverToChain(const std::vector<const CDuiObject*>& chain, UINT uID, const std::string& name, UINT msg,
                    WPARAM wParam, LPARAM lParam) {
  auto* s = Sys();
  if (!s) return false;
  return s->handlers.CallChain(chain, [&](CDuiHandler* h) { return h->OnDuiMessage(uID, name, msg, wParam, lParam); });
}

void InitHandlersOf(CDlgBase* pDlg) {
  if (auto* s = Sys()) s->handlers.InitDialog(pDlg);
}

}  // namespace DuiInternal
