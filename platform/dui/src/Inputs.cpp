/*
 * Drives controls and windows from code, as a user would with mouse and keyboard. Functions that
 * act on a control first pass CanTakeInput, which refuses hidden or disabled controls and brings
 * the layout up to date. They then either apply the change directly and queue the resulting
 * events, or, through Raw, queue the input itself for the window's modal loop. The window-level
 * functions lock the dialog, let an open drop-down list answer first where it matters, and pass
 * the rest to the control functions. A true result means the input was accepted, not that a
 * handler has run.
 */
#include "dui/DuiInputs.h"

#include <algorithm>

#include "DuiInternal.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiEdit.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiRichEdit.h"
#include "dui/DuiScrollArea.h"
#include "dui/DuiSystem.h"
#include "dui/DuiEnterKey.h"
#include "dui/DuiTabCtrl.h"
#include "dui/DuiTreeCtrl.h"
#include "dui/DuiWebView.h"

namespace {

// Besides the test, this lays out the window, so rectangles read after it are current. It accepts
// null and returns false for it.
bool CanTakeInput(CControlBase* c) {
  if (!c || !c->IsShownOnScreen() || !c->IsEnabledForInput()) return false;
  auto dlg = DuiSystem::LockDialog(c->GetOwnerDialog());
  if (!dlg) return false;
  // Headless windows are laid out when painted; input may come first, and
  // where it lands depends on the layout.
  dlg->LayoutControls();
  return true;
}

// Stops at the first event that cannot be queued; those before it stay queued. An empty list
// counts as success.
bool PostAll(CControlBase* c, const std::vector<DuiEvent>& events) {
  for (const auto& ev : events)
    if (!DuiInternal::PostControlEvent(c, ev)) return false;
  return true;
}

// The window's open drop-down list; a list whose box was hidden or disabled
// meanwhile closes.
DuiDropRef OpenDropDown(CDlgBase* dlg) {
  DuiDropRef drop = dlg ? dlg->GetDropDown() : DuiDropRef{};
  if (drop && (!drop.control->IsShownOnScreen() || !drop.control->IsEnabledForInput())) {
    drop->CloseDropList();
    return {};
  }
  return drop;
}

}  // namespace

namespace DuiInputs {

// A negative x or y stands for the middle of the control on that axis: left 100 and right 180 give
// x = 140. Coordinates are in the same space as GetRect.
bool Click(CControlBase* pControl, int x, int y) {
  if (!CanTakeInput(pControl)) return false;
  // With a drop-down list open, a click anywhere but on its own box only closes it.
  if (auto drop = OpenDropDown(pControl->GetOwnerDialog()); drop && drop.get() != pControl) {
    drop->CloseDropList();
    // True although the control was not clicked: closing the list used up the click.
    return true;
  }
  CRect rc = pControl->GetRect();
  if (x < 0) x = (rc.left + rc.right) / 2;
  if (y < 0) y = (rc.top + rc.bottom) / 2;
  // The focus moves before the click is applied, so the control already has it when
  // OnPlatformClick runs.
  if (pControl->TakesFocus()) pControl->SetFocus();
  std::vector<DuiEvent> events;
  pControl->OnPlatformClick(x, y, events);
  return PostAll(pControl, events);
}

// Works for grids, comboboxes and tabs; for other controls ok stays false and nothing is queued.
bool SelectItem(CControlBase* pControl, int nIndex) {
  if (!CanTakeInput(pControl)) return false;
  std::vector<DuiEvent> events;
  bool ok = false;
  if (auto* g = dynamic_cast<CDuiGridCtrl*>(pControl))
    ok = g->ApplySelect(nIndex, events);
  else if (auto* cb = dynamic_cast<CDuiComboBox*>(pControl))
    ok = cb->ApplySelect(nIndex, events);
  else if (auto* t = dynamic_cast<CDuiTabCtrl*>(pControl))
    ok = t->ApplySelect(nIndex, events);
  return ok && PostAll(pControl, events);
}

// The type is checked first, so a control that is not a tree returns false without a layout.
bool SelectNode(CControlBase* pControl, const std::string& id) {
  auto* t = dynamic_cast<CDuiTreeCtrl*>(pControl);
  if (!t || !CanTakeInput(pControl)) return false;
  std::vector<DuiEvent> events;
  return t->ApplySelect(id, events) && PostAll(pControl, events);
}

bool DoubleClickRow(CControlBase* pControl, int nRow) {
  auto* g = dynamic_cast<CDuiGridCtrl*>(pControl);
  if (!g || !CanTakeInput(pControl)) return false;
  std::vector<DuiEvent> events;
  // The selection's events go into the list first, so handlers hear of the selection before the
  // double click. If the row cannot be selected, neither is sent.
  if (!g->ApplySelect(nRow, events)) return false;
  events.push_back({MSG_BUTTON_DBLCLK, WPARAM(nRow), 0});
  return PostAll(pControl, events);
}

bool RightClick(CControlBase* pControl, int nRow, int x, int y) {
  if (!CanTakeInput(pControl)) return false;
  std::vector<DuiEvent> events;
  // A failed selection does not stop the right click, unlike in DoubleClickRow. A negative row
  // skips the selection and is still passed on in wParam.
  if (auto* g = dynamic_cast<CDuiGridCtrl*>(pControl); g && nRow >= 0) g->ApplySelect(nRow, events);
  events.push_back({MSG_MOUSE_RUP, WPARAM(nRow), MakePointParam(x, y)});
  return PostAll(pControl, events);
}

// Returns what ApplyTyping returns; no events are collected or queued here.
bool TypeText(CControlBase* pControl, const std::string& text, bool bReplace) {
  if (!CanTakeInput(pControl)) return false;
  if (auto* e = dynamic_cast<CDuiEdit*>(pControl)) return e->ApplyTyping(text, bReplace);
  if (auto* cb = dynamic_cast<CDuiComboBox*>(pControl)) return cb->ApplyTyping(text, bReplace);
  if (auto* r = dynamic_cast<CDuiRichEdit*>(pControl)) return r->ApplyTyping(text, bReplace);
  return false;
}

// Queues the input for the window's loop and changes nothing in the control here. Mouse, Key and
// Char build their input and end in this function.
bool Raw(CControlBase* pControl, const DuiInput& input) {
  return CanTakeInput(pControl) && DuiInternal::PostControlInput(pControl, input);
}

bool Mouse(CControlBase* pControl, DuiInput::Kind kind, int x, int y, UINT key) {
  DuiInput in;
  in.kind = kind;
  in.x = x;
  in.y = y;
  in.key = key;
  return Raw(pControl, in);
}

// Queues the press only; no matching KeyUp follows.
bool Key(CControlBase* pControl, UINT key) {
  DuiInput in;
  in.kind = DuiInput::Kind::KeyDown;
  in.key = key;
  return Raw(pControl, in);
}

bool Char(CControlBase* pControl, UINT ch) {
  DuiInput in;
  in.kind = DuiInput::Kind::Char;
  in.key = ch;
  return Raw(pControl, in);
}

// A combobox scrolls its list, a web view its lines and a grid its rows. Any other control hands
// the scroll to the nearest scroll area, starting with itself and going outwards, and fails if
// there is none.
bool Scroll(CControlBase* pControl, int nRows) {
  if (!CanTakeInput(pControl)) return false;
  if (auto* cb = dynamic_cast<CDuiComboBox*>(pControl)) return cb->ScrollDropList(nRows);
  if (auto* web = dynamic_cast<CDuiWebView*>(pControl)) return web->ScrollLines(nRows);
  auto* g = dynamic_cast<CDuiGridCtrl*>(pControl);
  if (!g) {
    // Over a page in a scroll area, the area scrolls.
    for (CControlBase* c = pControl; c != nullptr; c = c->GetParentControl())
      if (auto* area = dynamic_cast<CDuiScrollArea*>(c)) return area->ScrollRows(nRows);
    return false;
  }
  // Relative to the current top row: from row 10, 3 asks for row 13 and -3 for row 7. The result
  // is true whatever SetTopRow does with the request.
  g->SetTopRow(g->GetTopRow() + nRows);
  return true;
}

// Tries the open list first, then the control under the point. The list is asked before HitTest
// because it can lie over other controls.
bool ClickAt(CDlgBase* pDlg, int x, int y) {
  auto dlg = DuiSystem::LockDialog(pDlg);
  if (!dlg) return false;
  // Headless windows are laid out when painted; a click may come first.
  dlg->LayoutControls();
  if (auto drop = OpenDropDown(dlg.get())) {
    if (drop->GetDropListRect().PtInRect(x, y)) {
      std::vector<DuiEvent> events;
      drop->OnDropListClick(x, y, events);
      return PostAll(drop.get(), events);
    }
    // A point on the list's own control falls through to Click, which lets that control take it; a
    // point elsewhere only closes the list.
    if (!drop.control->GetRect().PtInRect(x, y)) {
      drop->CloseDropList();
      return true;
    }
  }
  CControlBase* hit = dlg->HitTest(x, y);
  return hit && Click(hit, x, y);
}

bool ScrollAt(CDlgBase* pDlg, int x, int y, int nRows) {
  auto dlg = DuiSystem::LockDialog(pDlg);
  if (!dlg) return false;
  dlg->LayoutControls();
  // An open list takes the wheel wherever the pointer is.
  if (auto drop = OpenDropDown(dlg.get())) return drop->ScrollDropList(nRows);
  // Without an open list, the control under the point decides what scrolls, by the rules of
  // Scroll.
  CControlBase* hit = dlg->HitTest(x, y);
  return hit && Scroll(hit, nRows);
}

bool TypeIntoFocus(CDlgBase* pDlg, const std::string& text) {
  auto dlg = DuiSystem::LockDialog(pDlg);
  if (!dlg) return false;
  // The shared pointer keeps the focused control alive during the typing. With no focus it is
  // null, and TypeText returns false.
  const std::shared_ptr<CControlBase> focus = dlg->GetFocusControl();
  return TypeText(focus.get(), text, false);
}

// Collects the controls that can take the focus in tree order, then steps one place from the
// current one, wrapping at both ends. False means there was nothing to focus.
bool MoveFocus(CDlgBase* pDlg, bool bBackward) {
  auto dlg = DuiSystem::LockDialog(pDlg);
  if (!dlg) return false;
  std::vector<CControlBase*> order;
  std::vector<CControlBase*> stack{dlg->GetRoot()};
  while (!stack.empty()) {
    CControlBase* c = stack.back();
    stack.pop_back();
    if (c != dlg->GetRoot() && c->TakesFocus() && c->IsShownOnScreen() && c->IsEnabledForInput()) order.push_back(c);
    auto children = c->GetChildren();
    // Pushed in reverse, so the first child is popped first and the order runs parent, first child
    // with its subtree, next child.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
  }
  if (order.empty()) return false;
  auto at = std::find(order.begin(), order.end(), dlg->GetFocusControl().get());
  // Stepping back adds n - 1 so the index never goes below zero: with n = 3, back from 0 gives (0
  // + 2) % 3 = 2, and forward from 2 gives 0. If the focus is not in the list, the walk starts at
  // the first or last entry.
  size_t n = order.size(), i;
  if (at == order.end())
    i = bBackward ? n - 1 : 0;
  else
    i = (size_t(at - order.begin()) + (bBackward ? n - 1 : 1)) % n;
  order[i]->SetFocus();
  return true;
}

// With a null pExcept every visible popup is hidden. The result tells whether at least one was.
bool DismissPopups(CDlgBase* pExcept) {
  bool hid = false;
  for (auto& d : DuiSystem::GetAllDialogs()) {
    if (d.get() == pExcept || !d->IsPopup() || !d->IsWindowVisible()) continue;
    d->ShowWindow(SW_HIDE);
    hid = true;
  }
  return hid;
}

// Offers the key in a fixed order: Escape hides a popup, or else closes an open list; Return
// clicks the Enter button. What none of these takes is queued for the handlers.
bool KeyDown(CDlgBase* pDlg, UINT key) {
  auto dlg = DuiSystem::LockDialog(pDlg);
  if (!dlg || !dlg->IsWindowVisible()) return false;
  if (dlg->IsPopup() && key == KEY_ESCAPE) {
    dlg->ShowWindow(SW_HIDE);
    return true;
  }
  if (auto drop = OpenDropDown(dlg.get()); drop && key == KEY_ESCAPE) {
    drop->CloseDropList();
    return true;
  }
  // Without an Enter button, Return carries on to the queue like other keys.
  if (key == KEY_RETURN)
    if (auto button = FindEnterButton(dlg.get())) return Click(button.get());
  auto queue = dlg->GetEventQueue();
  if (!queue) return false;
  DuiQueuedMsg m;
  m.kind = DuiQueuedMsg::Kind::Key;
  // The message holds the locked dialog and names no control, as the key belongs to the window.
  m.dlg = dlg;
  m.msg = key;
  queue->Post(std::move(m));
  return true;
}

}  // namespace DuiInputs
