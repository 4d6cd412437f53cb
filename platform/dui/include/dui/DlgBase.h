// A toolkit window. Its modal run (DoModal) may happen on any thread: the
// thread gets a message queue, delivers the window's control events and
// message 1029 to the handlers there, and nested runs work.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "dui/ControlBase.h"
#include "dui/DuiDamage.h"
#include "dui/DuiDropDown.h"
#include "dui/DuiNameIndex.h"

class CDuiMsgQueue;
class CDuiComboBox;

class CDlgBase : public CDuiObject, public std::enable_shared_from_this<CDlgBase> {
 public:
  CDlgBase(const std::string& layoutName, CDlgBase* pParent);
  ~CDlgBase() override;

  CDlgBase* GetOwnerDialog() const override { return const_cast<CDlgBase*>(this); }
  CDuiObject* GetParentObject() const override { return nullptr; }
  bool SetAttribute(const std::string& name, const std::string& value) override;

  // The layout name the dialog was created from ("dlg_login").
  const std::string& GetLayoutName() const { return m_strLayout; }
  CDlgBase* GetParentDialog() const { return m_pParentDlg; }

  // Runs the window modally on the calling thread: OnInit of its handlers,
  // then their events until message 1029 ends it; returns that wParam.
  int DoModal();
  // Posts a message to the window; 1029 ends its modal run with wParam.
  void PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  // Runs the task on the thread of the window's modal run, in turn with its
  // events; false when the window runs no modal loop. A task that comes due
  // after the run has ended is dropped, so it may use the window's handlers.
  bool PostTask(std::function<void()> task);
  // The same once delayMs of the tick clock have passed (a one-shot wait on
  // the toolkit's timer thread, never a periodic wake-up).
  void PostTaskAfter(uint32_t delayMs, std::function<void()> task);
  // Ends the modal run (on any thread), as message 1029 does.
  void EndDialog(int nResult);
  bool IsInModalLoop() const;
  // True while a modal run has shown the window and its handlers' OnInit is
  // still filling it (and has not opened another window of its own).
  bool IsInitPending() const;
  // A modeless window lives beside the program's windows: its events are
  // handled on the UI thread whichever thread created it, and Escape or the
  // close box never end it by themselves.
  void SetModeless(bool bModeless);
  bool IsModeless() const;

  void SetTitle(const std::string& title);
  std::string GetTitle() const;

  // Placement: shown or hidden, maximised, topmost, position and size.
  void ShowWindow(int nCmdShow);
  bool IsWindowVisible() const;
  bool IsZoomed() const;
  // Minimised: still shown (its modal run goes on), its window folded away.
  bool IsIconic() const;
  void SetTopMost(bool bTopMost);
  bool IsTopMost() const;
  // Shown by SW_SHOWNOACTIVATE (a passing notice): it does not take the keyboard.
  bool IsShownWithoutActivation() const;
  void MoveWindow(int x, int y, int width, int height);
  void CenterWindow();
  CRect GetWindowRect() const;
  void SetForegroundWindow();
  void BringWindowToTop();
  // The strip at the top by which a person drags the window (the skin's
  // "caption" height), and whether its edges resize it ("resize").
  int GetCaptionHeight() const;
  bool IsResizable() const;
  // A popup (a menu): it goes away when a person clicks elsewhere, leaves
  // it for another window or presses Escape.
  void SetPopup(bool bPopup);
  bool IsPopup() const;
  // Z order stamp; the highest is in front.
  uint64_t GetZOrder() const;

  // The root of the window's control tree.
  CControlBase* GetRoot() const { return m_root.get(); }
  CControlBase* GetControl(const std::string& name) const;
  CControlBase* GetControl(UINT uID) const;
  // A control of the window was added, removed or renamed: names are looked up again.
  void ControlsChanged() { m_names.Invalidate(); }
  // The control under a point of the window's client area, or null.
  CControlBase* HitTest(int x, int y) const;
  // The window's one input entry. Every platform input comes in here, from
  // the display's platform thread or from the test driver: pointer input
  // goes to an open drop-down panel, to the control that holds the pointer
  // since a press, or to the control under the point; keys and text go to
  // the focused control, and what it leaves the window does (Tab moves the
  // focus, Enter presses the default button, Escape closes). The controls'
  // built-in behaviour runs at once; the handlers hear the events on the
  // window's loop thread. A window whose modal child runs takes nothing.
  // False when nothing took the input.
  bool DispatchInput(const DuiInput& in);
  // Tab and Shift+Tab: the next (or previous) control that takes the focus,
  // in the order of the layout, wrapping round; false when none does.
  bool MoveFocus(bool bBackward);
  // Whether typed text goes into the focused control now, and where its
  // caret stands (the input method's window opens there).
  bool GetTextInputRect(CRect& caret) const;
  // The pointer's shape at a point of the client area.
  DuiCursor GetCursorAt(int x, int y) const;
  // Hides every shown popup window but the one given (a press went
  // elsewhere, or the desktop's focus moved away); true when one was hidden.
  static bool DismissPopups(CDlgBase* pExcept);

  // The control that takes keyboard input, or null.
  void SetFocusControl(CControlBase* pControl);
  // A share of the focused control, which stays alive for the caller even when
  // the dialog drops it meanwhile; null when nothing has the focus.
  std::shared_ptr<CControlBase> GetFocusControl() const;

  // The control whose drop-down panel is open, drawn over the controls and
  // first to take clicks; empty when none is. Opening one closes the other.
  DuiDropRef GetDropDown() const;
  // pControl is a CDuiDropDown; the panel open before it closes.
  void SetDropDown(CControlBase* pControl);

  // Lays out the control tree at the window's size and paints it.
  void Paint(gfx::Canvas& canvas);
  void LayoutControls();
  // Who hears that the window was laid out at a new size: its first layout
  // and each resize, told on the thread that lays the window out. A handler
  // follows the width this way instead of looking at it by the clock. One
  // listener; null removes it. Once a call that replaces or removes it
  // returns, the old one is never called again. The listener must be cheap
  // and take no lock held around a layout.
  void SetLayoutListener(std::function<void(int width, int height)> listener);

  // What the next frame repaints, in client coordinates: a control's change
  // damages its own rectangle, the window's own changes (size, showing, its
  // look) all of it. Either wakes the display for a frame.
  void InvalidateRect(const CRect& rc);
  void InvalidateAll();
  // Takes the damage gathered since the last call, with the open drop-down
  // panel's old and new place when it opened, closed or moved since then.
  CDuiDamage TakeDamage();
  // Paints only the rectangles (as last laid out), each clipped to itself:
  // the same layers in the same order as a whole paint, so each comes out as
  // the whole paint would draw it; controls outside them are not drawn.
  void PaintRects(gfx::Canvas& canvas, const std::vector<CRect>& rects);

  // Loads the window's attributes and controls from its layout.
  void LoadLayout(const DuiXmlNode& root);

  // Internal to the toolkit: the queue the window's events go to now.
  std::shared_ptr<CDuiMsgQueue> GetLoopQueue() const;
  std::shared_ptr<CDuiMsgQueue> GetEventQueue() const;

 private:
  void EndInitPending();
  bool IsEndPending() const;
  bool HasModalChild() const;
  DuiDropRef OpenDropDown();
  bool DispatchPointer(const DuiInput& in);
  bool DispatchKey(const DuiInput& in);
  bool DispatchText(const DuiInput& in);
  void Hover(CControlBase* pControl);
  void PostKeyToHandlers(UINT key);
  // The window's background, its controls and the open drop-down panel.
  void PaintLayers(gfx::Canvas& canvas);
  CRect GetShownDropRect() const;

  const std::string m_strLayout;
  CDlgBase* const m_pParentDlg;
  std::shared_ptr<CControlBase> m_root;
  std::string m_strTitle;
  CRect m_rcWindow{0, 0, 400, 300};
  bool m_bVisible = false;
  bool m_bZoomed = false;
  bool m_bNoActivate = false;
  bool m_bIconic = false;
  bool m_bTopMost = false;
  bool m_bEndPending = false;
  bool m_bResizable = false;
  bool m_bPopup = false;
  bool m_bModeless = false;
  int m_nCaptionHeight = 30;
  int m_nEndResult = 0;
  int m_nModalDepth = 0;
  bool m_bInitPending = false;
  uint64_t m_nZOrder = 0;
  Color m_clrBack = Color::Rgb(0xF0, 0xF0, 0xF0);
  std::string m_strBackImage;
  std::shared_ptr<CDuiMsgQueue> m_loopQueue;
  // The queue of the creating thread when it was in a loop at creation.
  std::weak_ptr<CDuiMsgQueue> m_creatorQueue;
  std::weak_ptr<CControlBase> m_focus;
  std::weak_ptr<CControlBase> m_dropDown;
  CDuiDamage m_damage;
  mutable CDuiNameIndex m_names;
  CRect m_rcDropShown;  // where the last damage taken put the open panel

  // The input entry's own state, under m_inputMutex, which serialises the
  // entry and is taken before m_mutex, never after it.
  std::mutex m_inputMutex;
  std::weak_ptr<CControlBase> m_pressed;  // holds the pointer since a left press
  bool m_bPressInDrop = false;            // that press went to the open drop-down panel
  std::weak_ptr<CControlBase> m_hovered;

  // Held while the layout listener is told, so that removing it waits for
  // the call in flight.
  std::mutex m_listenerMutex;
  std::function<void(int, int)> m_layoutListener;  // under m_listenerMutex
  int m_nHeardWidth = -1, m_nHeardHeight = -1;     // the size it heard last, under m_listenerMutex

  friend class CDuiMsgQueue;
};
