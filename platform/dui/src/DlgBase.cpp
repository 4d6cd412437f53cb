/*
 * Holds the state of one window and runs its modal message loop. State is changed under m_mutex,
 * and repaint requests and callbacks into controls are made after it is released, since they may
 * come back for the same lock. DoModal installs its thread's queue as the loop queue, through
 * which tasks, end requests and wake-ups reach the running loop. Ending is a flag with a result,
 * so it can be asked for before the loop starts. Changes to the picture gather as damage until
 * TakeDamage hands them over and starts afresh.
 */
#include "dui/DlgBase.h"

#include <algorithm>

#include "DuiInternal.h"
#include "DuiSystemImpl.h"
#include "base/Trim.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiPanel.h"
#include "dui/DuiSystem.h"

// The window starts at 400 by 300 in the middle of the screen: on 1920 by 1080 that is left 760,
// top 390. The creating thread's queue is remembered for GetEventQueue, but not kept alive.
CDlgBase::CDlgBase(const std::string& layoutName, CDlgBase* pParent)
    : m_strLayout(layoutName),
      m_pParentDlg(pParent),
      m_root(std::make_shared<CDuiPanel>(this, this)),
      m_creatorQueue(CDuiMsgQueue::CurrentIfLooping()) {
  SetName(layoutName);
  CRect screen = DuiInternal::ScreenRect();
  m_rcWindow = {(screen.Width() - 400) / 2, (screen.Height() - 300) / 2, 0, 0};
  m_rcWindow.right = m_rcWindow.left + 400;
  m_rcWindow.bottom = m_rcWindow.top + 300;
}

CDlgBase::~CDlgBase() {
  // The controls leave while the window and their parents still stand.
  m_root->LeaveWindow();
}

// A name handled here returns true and repaints the whole window, whatever the value was. Other
// names go to the base class, whose answer is returned without that repaint. The lock is taken
// branch by branch because SetTitle, MoveWindow and InvalidateAll take it themselves.
bool CDlgBase::SetAttribute(const std::string& name, const std::string& value) {
  CRect rc = GetWindowRect();
  if (name == "title") {
    SetTitle(value);
  } else if (name == "width") {
    int w = DuiAttr::ParseInt(value, rc.Width());
    MoveWindow(rc.left, rc.top, w, rc.Height());
    // MoveWindow keeps the left edge, so the window must be centred again. On a 1920 screen, going
    // from 400 to 600 wide first gives 760 to 1360, then 660 to 1260.
    CenterWindow();
  } else if (name == "height") {
    int h = DuiAttr::ParseInt(value, rc.Height());
    MoveWindow(rc.left, rc.top, rc.Width(), h);
    CenterWindow();
  } else if (name == "topmost") {
    SetTopMost(DuiAttr::ParseBool(value));
  } else if (name == "crbk") {
    std::lock_guard lk(m_mutex);
    DuiAttr::ParseColor(value, m_clrBack);
  } else if (name == "bkimg" || name == "image") {
    std::lock_guard lk(m_mutex);
    m_strBackImage = std::string(base::Trim(value));
  } else if (name == "caption") {
    std::lock_guard lk(m_mutex);
    m_nCaptionHeight = std::max(0, DuiAttr::ParseInt(value, m_nCaptionHeight));
  } else if (name == "resize") {
    std::lock_guard lk(m_mutex);
    m_bResizable = DuiAttr::ParseBool(value);
  } else if (name == "maximize") {
    // Only a true value acts; false leaves a window that is already maximised as it is.
    if (DuiAttr::ParseBool(value)) {
      std::lock_guard lk(m_mutex);
      m_bZoomed = true;
    }
  } else {
    return CDuiObject::SetAttribute(name, value);
  }
  InvalidateAll();
  return true;
}

// The window's own attributes are applied before its children are loaded. The name is skipped
// because the constructor has already set it from the layout name.
void CDlgBase::LoadLayout(const DuiXmlNode& root) {
  for (const auto& [k, v] : root.attrs)
    if (k != "name") SetAttribute(k, DuiSystem::ExpandStringRefs(v));
  for (const auto& child : root.children) m_root->LoadChildNode(child);
}

bool CDlgBase::IsEndPending() const {
  std::lock_guard lk(m_mutex);
  return m_bEndPending;
}

std::shared_ptr<CDuiMsgQueue> CDlgBase::GetLoopQueue() const {
  std::lock_guard lk(m_mutex);
  return m_loopQueue;
}

// Picks the queue for the window's events: its own running loop first, then the UI queue if it is
// modeless, then its creator's queue, and otherwise the UI queue. GetLoopQueue locks m_mutex
// itself, so it is called before the lock here.
std::shared_ptr<CDuiMsgQueue> CDlgBase::GetEventQueue() const {
  if (auto q = GetLoopQueue()) return q;
  std::shared_ptr<CDuiMsgQueue> creator;
  {
    std::lock_guard lk(m_mutex);
    if (m_bModeless) return DuiInternal::UiQueue();
    creator = m_creatorQueue.lock();
  }
  // The creator's queue may outlive its loop, so it is used only while a modal loop is running on
  // it.
  if (creator && creator->loopDepth.load() > 0) return creator;
  return DuiInternal::UiQueue();
}

void CDlgBase::SetModeless(bool bModeless) {
  std::lock_guard lk(m_mutex);
  m_bModeless = bModeless;
}

bool CDlgBase::IsModeless() const {
  std::lock_guard lk(m_mutex);
  return m_bModeless;
}

bool CDlgBase::IsInModalLoop() const {
  std::lock_guard lk(m_mutex);
  return m_nModalDepth > 0;
}

bool CDlgBase::IsInitPending() const {
  std::lock_guard lk(m_mutex);
  return m_bInitPending;
}

namespace {

// The windows of this thread whose handlers' OnInit is running, innermost last.
thread_local std::vector<CDlgBase*> t_initialising;

}  // namespace

void CDlgBase::EndInitPending() {
  std::lock_guard lk(m_mutex);
  m_bInitPending = false;
}

// Runs the window until WaitNext returns false, then returns the result given to EndDialog. Runs
// may nest: each one saves the loop queue it found and puts it back on the way out.
int CDlgBase::DoModal() {
  // Keeps the window alive for the whole run even if it is removed meanwhile.
  std::shared_ptr<CDlgBase> self = weak_from_this().lock();
  std::shared_ptr<CDuiMsgQueue> queue = CDuiMsgQueue::ForThisThread();
  std::shared_ptr<CDuiMsgQueue> outer;
  {
    std::lock_guard lk(m_mutex);
    outer = m_loopQueue;
    m_loopQueue = queue;
    ++m_nModalDepth;
    // m_bEndPending is deliberately left alone here, so an EndDialog made before the run still
    // ends it.
    m_bInitPending = true;
    m_bVisible = true;
    m_nZOrder = DuiInternal::NextZOrder();
  }
  // Raised before the handlers' OnInit, so that a window whose creator queue is this one already
  // finds it looping in GetEventQueue.
  queue->loopDepth.fetch_add(1);
  // A window whose OnInit opens one of its own (a message box) is as filled as
  // it gets until that one is answered.
  for (CDlgBase* outerInit : t_initialising) outerInit->EndInitPending();
  DuiInternal::NotifyShown(this, true);
  // Pushed only after the loop above, so this window's own pending state lasts until its OnInit
  // returns or opens another modal window.
  t_initialising.push_back(this);
  DuiInternal::InitHandlersOf(this);
  t_initialising.pop_back();
  EndInitPending();

  DuiQueuedMsg msg;
  while (queue->WaitNext(this, msg)) {
    CDuiMsgQueue::Deliver(msg);
    // Drops the references the delivered message held, such as its window, before the next wait
    // can block.
    msg = DuiQueuedMsg{};
  }

  queue->loopDepth.fetch_sub(1);
  int result;
  bool hide;
  {
    std::lock_guard lk(m_mutex);
    result = m_nEndResult;
    // Clearing the flag lets the same window be run again.
    m_bEndPending = false;
    m_loopQueue = outer;
    // Only the outermost run hides the window. When a nested run ends, the depth goes from 2 to 1
    // and the window stays visible.
    hide = --m_nModalDepth == 0;
    if (hide) m_bVisible = false;
  }
  if (hide) DuiInternal::NotifyShown(this, false);
  return result;
}

// WM_DUI_ENDDIALOG goes to the window's loop queue, and any other message goes to the queue
// GetEventQueue picks, which needs no modal run of this window.
void CDlgBase::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<CDuiMsgQueue> queue = GetLoopQueue();
  if (msg != WM_DUI_ENDDIALOG) {
    // Plain messages reach the handlers as events of the window itself.
    if (auto events = GetEventQueue()) {
      DuiQueuedMsg m;
      m.dlg = weak_from_this().lock();
      m.chain = {m_root.get(), this};
      m.uID = GetID();
      m.name = GetName();
      m.msg = msg;
      m.wParam = wParam;
      m.lParam = lParam;
      events->Post(std::move(m));
    }
    return;
  }
  if (!queue) {
    // Not running yet: the request waits for the modal run, as a posted
    // message waits in the window's queue.
    EndDialog(int(wParam));
    return;
  }
  // With a loop running, the end request is queued as a message instead of setting the flag at
  // once as EndDialog does.
  DuiQueuedMsg m;
  m.kind = DuiQueuedMsg::Kind::EndDialog;
  m.dlg = weak_from_this().lock();
  m.wParam = wParam;
  m.lParam = lParam;
  // A window not owned by a shared pointer cannot be kept alive by a message, so it is ended
  // directly.
  if (!m.dlg) {
    EndDialog(int(wParam));
    return;
  }
  queue->Post(std::move(m));
}

// True means the task was queued, not that it has run. False means no modal loop is running or no
// shared pointer owns the window. The queued message keeps the window alive until it is dropped.
bool CDlgBase::PostTask(std::function<void()> task) {
  std::shared_ptr<CDuiMsgQueue> queue = GetLoopQueue();
  DuiQueuedMsg m;
  m.kind = DuiQueuedMsg::Kind::Task;
  m.dlg = weak_from_this().lock();
  if (!queue || !m.dlg) return false;
  m.task = std::move(task);
  queue->Post(std::move(m));
  return true;
}

void CDlgBase::PostTaskAfter(uint32_t delayMs, std::function<void()> task) {
  auto* s = DuiInternal::Sys();
  if (s == nullptr || !s->timers) return;
  // The timer holds the window weakly, so a long delay does not prolong its life. If the window or
  // its loop is gone when the time comes, the task is dropped without notice.
  s->timers->AfterTicks(delayMs, [dlg = weak_from_this(), task = std::move(task)]() mutable {
    if (auto live = dlg.lock()) live->PostTask(std::move(task));
  });
}

// Returns without waiting for the loop to finish. A second call before the loop leaves replaces
// the result. The wake comes after the lock is released because checking for a pending end needs
// the same lock.
void CDlgBase::EndDialog(int nResult) {
  std::shared_ptr<CDuiMsgQueue> queue;
  {
    std::lock_guard lk(m_mutex);
    m_bEndPending = true;
    m_nEndResult = nResult;
    queue = m_loopQueue;
  }
  if (queue) queue->Wake();
}

void CDlgBase::SetTitle(const std::string& title) {
  {
    std::lock_guard lk(m_mutex);
    m_strTitle = title;
  }
  // The native window's caption shows it, not the picture: a frame takes it
  // there and repaints nothing.
  DuiInternal::Invalidate(this);
}

std::string CDlgBase::GetTitle() const {
  std::lock_guard lk(m_mutex);
  return m_strTitle;
}

void CDlgBase::ShowWindow(int nCmdShow) {
  bool shown = nCmdShow != SW_HIDE;
  {
    std::lock_guard lk(m_mutex);
    m_bVisible = shown;
    if (nCmdShow == SW_MAXIMIZE) m_bZoomed = true;
    // Restoring a minimised window brings it back as it was, maximised or not.
    if (nCmdShow == SW_RESTORE) {
      // Restoring undoes one state at a time: for a minimised window that was maximised, the first
      // call brings it back maximised and the second returns it to its normal size.
      if (m_bIconic)
        m_bIconic = false;
      else
        m_bZoomed = false;
    }
    // A minimised window still counts as visible, since only SW_HIDE clears m_bVisible.
    if (nCmdShow == SW_MINIMIZE) m_bIconic = true;
    if (shown) m_bNoActivate = nCmdShow == SW_SHOWNOACTIVATE;
    if (nCmdShow == SW_MAXIMIZE || nCmdShow == SW_SHOWNORMAL) m_bIconic = false;
    if (shown) m_nZOrder = DuiInternal::NextZOrder();
    // A window that shows again (or unfolds, or changes its state) starts from a whole frame.
    m_damage.AddAll();
  }
  DuiInternal::NotifyShown(this, shown);
}

bool CDlgBase::IsShownWithoutActivation() const {
  std::lock_guard lk(m_mutex);
  return m_bNoActivate;
}

bool CDlgBase::IsWindowVisible() const {
  std::lock_guard lk(m_mutex);
  return m_bVisible;
}

bool CDlgBase::IsIconic() const {
  std::lock_guard lk(m_mutex);
  return m_bIconic;
}

bool CDlgBase::IsZoomed() const {
  std::lock_guard lk(m_mutex);
  return m_bZoomed;
}

void CDlgBase::SetTopMost(bool bTopMost) {
  std::lock_guard lk(m_mutex);
  m_bTopMost = bTopMost;
}

bool CDlgBase::IsTopMost() const {
  std::lock_guard lk(m_mutex);
  return m_bTopMost;
}

void CDlgBase::MoveWindow(int x, int y, int width, int height) {
  // Windows larger than any screen are cut to a size a bitmap can hold.
  constexpr int kMaxSide = 16384;
  // A width of 20000 becomes 16384 and a negative one becomes 0, so the stored rectangle is never
  // inverted.
  width = std::clamp(width, 0, kMaxSide);
  height = std::clamp(height, 0, kMaxSide);
  {
    std::lock_guard lk(m_mutex);
    m_rcWindow = {x, y, x + width, y + height};
  }
  InvalidateAll();
}

// Changes the position only, so it asks for no repaint. It works on the normal rectangle even
// while the window is maximised.
void CDlgBase::CenterWindow() {
  CRect screen = DuiInternal::ScreenRect();
  std::lock_guard lk(m_mutex);
  int w = m_rcWindow.Width(), h = m_rcWindow.Height();
  m_rcWindow.left = screen.left + (screen.Width() - w) / 2;
  m_rcWindow.top = screen.top + (screen.Height() - h) / 2;
  m_rcWindow.right = m_rcWindow.left + w;
  m_rcWindow.bottom = m_rcWindow.top + h;
}

// Maximising does not overwrite m_rcWindow, which is how the normal position survives until the
// window is restored.
CRect CDlgBase::GetWindowRect() const {
  CRect screen = DuiInternal::ScreenRect();
  std::lock_guard lk(m_mutex);
  return m_bZoomed ? screen : m_rcWindow;
}

void CDlgBase::SetForegroundWindow() {
  std::lock_guard lk(m_mutex);
  m_nZOrder = DuiInternal::NextZOrder();
}

void CDlgBase::BringWindowToTop() { SetForegroundWindow(); }

int CDlgBase::GetCaptionHeight() const {
  std::lock_guard lk(m_mutex);
  return m_nCaptionHeight;
}

bool CDlgBase::IsResizable() const {
  std::lock_guard lk(m_mutex);
  return m_bResizable;
}

void CDlgBase::SetPopup(bool bPopup) {
  std::lock_guard lk(m_mutex);
  m_bPopup = bPopup;
}

bool CDlgBase::IsPopup() const {
  std::lock_guard lk(m_mutex);
  return m_bPopup;
}

uint64_t CDlgBase::GetZOrder() const {
  std::lock_guard lk(m_mutex);
  return m_nZOrder;
}

CControlBase* CDlgBase::GetControl(const std::string& name) const { return m_names.Find(*m_root, name); }
CControlBase* CDlgBase::GetControl(UINT uID) const { return m_root->GetControl(uID); }

// The root panel itself counts as no hit, so a point on the bare background gives null.
CControlBase* CDlgBase::HitTest(int x, int y) const {
  CControlBase* hit = m_root->HitTest(x, y);
  return hit == m_root.get() ? nullptr : hit;
}

void CDlgBase::SetFocusControl(CControlBase* pControl) {
  std::weak_ptr<CControlBase> focus;
  if (pControl) focus = pControl->weak_from_this();
  std::shared_ptr<CControlBase> lost;
  {
    std::lock_guard lk(m_mutex);
    lost = m_focus.lock();
    m_focus = focus;
  }
  // Called after the lock is released and the new focus is stored, so a handler that asks for the
  // focus gets the new control. Focusing the same control again skips this call but still redraws
  // it.
  if (lost && lost.get() != pControl) lost->OnFocusLost();
  // The caret moves with the focus.
  if (lost) lost->UpdateControl();
  if (pControl) pControl->UpdateControl();
}

std::shared_ptr<CControlBase> CDlgBase::GetFocusControl() const {
  std::lock_guard lk(m_mutex);
  return m_focus.lock();
}

// The result carries both the owning pointer and the drop-down interface, so the interface stays
// valid as long as the result is held. A remembered control whose list has closed gives an empty
// result.
DuiDropRef CDlgBase::GetDropDown() const {
  std::shared_ptr<CControlBase> c;
  {
    std::lock_guard lk(m_mutex);
    c = m_dropDown.lock();
  }
  auto* drop = dynamic_cast<CDuiDropDown*>(c.get());
  if (drop == nullptr || !drop->IsDropListOpen()) return {};
  return {std::move(c), drop};
}

void CDlgBase::SetDropDown(CControlBase* pControl) {
  std::weak_ptr<CControlBase> drop;
  if (pControl) drop = pControl->weak_from_this();
  // The open panel must be read before m_dropDown is overwritten, or there would be nothing left
  // to close.
  DuiDropRef before = GetDropDown();
  {
    std::lock_guard lk(m_mutex);
    m_dropDown = drop;
  }
  // One panel is open at a time; closed outside the lock, as it redraws.
  if (before && before.get() != pControl) before->CloseDropList();
}

void CDlgBase::LayoutControls() {
  CRect rc = GetWindowRect();
  m_root->Layout(CRect{0, 0, rc.Width(), rc.Height()});
  // The listener runs with this mutex held, so it must not call SetLayoutListener. It hears a size
  // only when width or height differs from the last one reported.
  std::lock_guard lk(m_listenerMutex);
  if (!m_layoutListener || (m_nHeardWidth == rc.Width() && m_nHeardHeight == rc.Height())) return;
  m_nHeardWidth = rc.Width();
  m_nHeardHeight = rc.Height();
  m_layoutListener(rc.Width(), rc.Height());
}

void CDlgBase::SetLayoutListener(std::function<void(int width, int height)> listener) {
  std::lock_guard lk(m_listenerMutex);
  m_layoutListener = std::move(listener);
  // No window has a size of -1, so the new listener is called at the next layout even if the size
  // has not changed.
  m_nHeardWidth = m_nHeardHeight = -1;
}

void CDlgBase::InvalidateRect(const CRect& rc) {
  if (CDuiDamage::IsEmptyRect(rc)) return;
  {
    std::lock_guard lk(m_mutex);
    m_damage.Add(rc);
  }
  DuiInternal::Invalidate(this);
}

void CDlgBase::InvalidateAll() {
  {
    std::lock_guard lk(m_mutex);
    m_damage.AddAll();
  }
  DuiInternal::Invalidate(this);
}

CRect CDlgBase::GetShownDropRect() const {
  auto drop = GetDropDown();
  return drop && drop.control->IsShownOnScreen() ? drop->GetDropListRect() : CRect{};
}

// GetShownDropRect locks m_mutex on its way, so it is called before the lock below. When a panel
// closes, the new rectangle is empty and the old one gets the area beneath repainted.
CDuiDamage CDlgBase::TakeDamage() {
  // The panel lies outside its control: where it was and where it is now
  // both change when it opens, closes or moves.
  const CRect drop = GetShownDropRect();
  std::lock_guard lk(m_mutex);
  if (drop != m_rcDropShown) {
    m_damage.Add(m_rcDropShown);
    m_damage.Add(drop);
    m_rcDropShown = drop;
  }
  CDuiDamage taken;
  // The swap leaves empty damage behind, so each change is handed out once and later ones gather
  // for the next call.
  std::swap(taken, m_damage);
  return taken;
}
