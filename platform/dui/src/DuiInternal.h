// Toolkit internals shared by the core's source files.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "dui/ControlBase.h"
#include "dui/DlgBase.h"
#include "dui/DuiLineEdit.h"

// One message waiting in a modal loop's queue.
struct DuiQueuedMsg {
  enum class Kind { ControlEvent, EndDialog, Input, Key, Task } kind = Kind::ControlEvent;
  std::shared_ptr<CDlgBase> dlg;
  std::weak_ptr<CControlBase> control;
  // The control and its ancestors up to the dialog, compared by identity only.
  std::vector<const CDuiObject*> chain;
  UINT uID = 0;
  std::string name;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DuiInput input;
  std::function<void()> task;  // Kind::Task
};

// The message queue of a thread that runs modal loops.
class CDuiMsgQueue {
 public:
  void Post(DuiQueuedMsg msg);
  // Waits for a message or for the dialog's end request; false on the latter.
  bool WaitNext(CDlgBase* pDlg, DuiQueuedMsg& out);
  void Wake();
  // Drops every waiting message (the toolkit is going away).
  void Clear();
  // The calling thread's queue, created on first use.
  static std::shared_ptr<CDuiMsgQueue> ForThisThread();
  static void SetForThisThread(std::shared_ptr<CDuiMsgQueue> q);
  // The calling thread's queue while it runs a modal loop, else null.
  static std::shared_ptr<CDuiMsgQueue> CurrentIfLooping();
  std::atomic<int> loopDepth{0};
  // Runs one message on the loop's thread.
  static void Deliver(DuiQueuedMsg& msg);

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::deque<DuiQueuedMsg> m_queue;
};

class CDuiBackend;

namespace DuiInternal {
// The backend of every toolkit created from now on (the display's, chosen
// at start); null returns to headless.
void SetProcessBackend(std::shared_ptr<CDuiBackend> backend);
// Held shared by a display's platform thread while it works with the
// toolkit; the toolkit's destruction takes it exclusively once it is no
// longer reachable, so no platform work still uses it as it goes.
std::shared_mutex& ToolkitLifetime();
// Wakes the display for a frame of the window (its damage says what to repaint).
void Invalidate(CDlgBase* pDlg);
// The part of the window the painting on this thread repaints now (everywhere
// outside a damaged repaint): a control or row wholly outside it is not drawn.
const CRect& PaintBounds();
// A skin font by name, mapped to a face present on this system.
gfx::Font ResolveFont(const std::string& name);
// Queues a control event for the window's handlers; false when the control
// has no live window.
bool PostControlEvent(CControlBase* pControl, const DuiEvent& ev);
bool PostControlInput(CControlBase* pControl, const DuiInput& input);
// Calls the handlers attached along the chain, nearest first, until one
// handles the message; true when one did.
bool DeliverToChain(const std::vector<const CDuiObject*>& chain, UINT uID, const std::string& name, UINT msg,
                    WPARAM wParam, LPARAM lParam);
// OnInit of every handler attached within the window that has not had it.
void InitHandlersOf(CDlgBase* pDlg);
std::vector<const CDuiObject*> ChainOf(CControlBase* pControl);
// The queue of the thread that created the toolkit (the UI thread).
std::shared_ptr<CDuiMsgQueue> UiQueue();
void NotifyShown(CDlgBase* pDlg, bool bShown);
CRect ScreenRect();
inline gfx::RectF ToRectF(const CRect& rc) {
  return {float(rc.left), float(rc.top), float(rc.Width()), float(rc.Height())};
}
// Draws a line being edited in its box: the selection, the text, the
// composition underlined and, when focused, the caret.
void DrawEditLine(gfx::Canvas& canvas, const gfx::RectF& box, const DuiLineEdit::Shown& line, const gfx::Font& font,
                  const gfx::TextFormat& format, Color color, bool focused);
// Draws a skin image ("skin:NAME" or an archive path) scaled into the rectangle.
void DrawSkinImage(gfx::Canvas& canvas, const std::string& image, const CRect& rc);
uint64_t NextZOrder();
}  // namespace DuiInternal
