/*
 * Drives dialogs by injecting the input a person would produce. The methods that act on a named
 * control mostly start with Find, which holds the window, lays it out and scrolls the control into
 * view; they then choose a point, check with Reaches that the control is what shows there, and
 * send mouse or key input through Inject to the backend. The WaitFor family polls for windows to
 * appear, turn modal or go. A true result means the input was taken; Select on lists and tabs,
 * Focus and the date methods also read the outcome back.
 */
#include "dui/DuiDriver.h"

#include <functional>
#include <thread>

#include "base/TestTimeScale.h"
#include "dui/DuiBackend.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiDateTime.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiKeys.h"
#include "dui/DuiMenu.h"
#include "dui/DuiTabCtrl.h"
#include "dui/DuiTreeCtrl.h"

namespace {

using Kind = DuiInput::Kind;

// Gives the layout name of the button for an answer. Other codes give null, on which
// AnswerMessageBox fails before it waits at all.
const char* AnswerButton(int answer) {
  switch (answer) {
    case IDOK: return "msgbox.ok";
    case IDCANCEL: return "msgbox.cancel";
    case IDYES: return "msgbox.yes";
    case IDNO: return "msgbox.no";
    default: return nullptr;
  }
}

DuiInput At(Kind kind, int x, int y) {
  DuiInput in;
  in.kind = kind;
  in.x = x;
  in.y = y;
  return in;
}

bool Usable(const CControlBase* c) { return c != nullptr && c->IsShownOnScreen() && c->IsEnabledForInput(); }

CPoint Centre(const CRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Whether a click at the point reaches the control: it (or a control inside
// it) is what shows there, inside the window.
bool Reaches(CDlgBase* dlg, CControlBase* c, CPoint p) {
  // Points are relative to the window, so just its width and height are used; the right and bottom
  // edges lie outside.
  const CRect window = dlg->GetWindowRect();
  if (p.x < 0 || p.y < 0 || p.x >= window.Width() || p.y >= window.Height()) return false;
  // Climbs from the control hit to its parents: a child covering the point counts as its parent, a
  // sibling in front does not.
  for (CControlBase* hit = dlg->HitTest(p.x, p.y); hit != nullptr; hit = hit->GetParentControl())
    if (hit == c) return true;
  return false;
}

// Turns the wheel over a point, a notch at a time, while the direction asks
// for it (a row or an item is not yet in view) and the view still moves.
void WheelUntil(const CDuiDriver& d, CDlgBase* dlg, CPoint at, const std::function<int()>& direction,
                const std::function<int()>& position) {
  for (int dir = direction(); dir != 0; dir = direction()) {
    // A position unchanged after a notch means the view is at its end. Without this test, a row
    // that never comes into view would keep the loop running for good.
    const int before = position();
    if (!d.Wheel(dlg, at.x, at.y, dir) || position() == before) return;
  }
}

}  // namespace

bool CDuiDriver::WaitFor(const std::function<bool()>& cond, int timeoutMs) const {
  // A negative timeout stands for the driver's own default, m_timeoutMs.
  const auto wait =
      base::ScaledWait(std::chrono::milliseconds(timeoutMs < 0 ? m_timeoutMs : timeoutMs));
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    // Tested before the clock, so the condition runs at least once even with a timeout of zero.
    if (cond()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

CDlgBase* CDuiDriver::FindDialog(const std::string& layoutName) const {
  CDlgBase* best = nullptr;
  uint64_t bestZ = 0;
  for (const auto& d : DuiSystem::GetAllDialogs()) {
    if (d->GetLayoutName() != layoutName) continue;
    uint64_t z = d->GetZOrder();
    // Of several windows with the same layout the highest in z-order wins, and of equal ones the
    // later in the list.
    if (!best || z >= bestZ) {
      best = d.get();
      bestZ = z;
    }
  }
  return best;
}

// With bVisible set, a window counts once it is shown and its initialisation is no longer pending;
// otherwise its existence is enough. Takes the first match in the list, not the topmost as
// FindDialog does, and returns null on timeout.
CDlgBase* CDuiDriver::WaitForDialog(const std::string& layoutName, bool bVisible, int timeoutMs) const {
  CDlgBase* found = nullptr;
  WaitFor(
      [&] {
        for (const auto& d : DuiSystem::GetAllDialogs())
          if (d->GetLayoutName() == layoutName && (!bVisible || (d->IsWindowVisible() && !d->IsInitPending()))) {
            found = d.get();
            return true;
          }
        return false;
      },
      timeoutMs);
  return found;
}

bool CDuiDriver::WaitForDialogGone(CDlgBase* pDlg, int timeoutMs) const {
  // The pointer serves as a key for LockDialog and is not dereferenced, so it may belong to a
  // window already destroyed.
  return WaitFor([&] { return DuiSystem::LockDialog(pDlg) == nullptr; }, timeoutMs);
}

bool CDuiDriver::WaitForModal(CDlgBase* pDlg, int timeoutMs) const {
  return WaitFor(
      [&] {
        auto d = DuiSystem::LockDialog(pDlg);
        // Being in the modal loop is not enough: input should wait until initialisation has
        // finished too.
        return d && d->IsInModalLoop() && !d->IsInitPending();
      },
      timeoutMs);
}

CControlBase* CDuiDriver::FindControl(CDlgBase* pDlg, const std::string& name) const {
  auto d = DuiSystem::LockDialog(pDlg);
  return d ? d->GetControl(name) : nullptr;
}

// ---- input through the entry

bool CDuiDriver::Inject(CDlgBase* pDlg, const DuiInput& in) const {
  // Holds the window for the length of the call. A window already gone, or no backend, makes the
  // input count as not taken.
  auto dlg = DuiSystem::LockDialog(pDlg);
  auto backend = DuiSystem::GetBackend();
  return dlg && backend && backend->InjectInput(dlg.get(), in);
}

bool CDuiDriver::ClickAt(CDlgBase* pDlg, int x, int y) const {
  const bool taken = Inject(pDlg, At(Kind::LButtonDown, x, y));
  // Sent even when the press was refused, so no button is left down. The result is that of the
  // press.
  Inject(pDlg, At(Kind::LButtonUp, x, y));
  return taken;
}

bool CDuiDriver::DoubleClickAt(CDlgBase* pDlg, int x, int y) const {
  // Sends press, release, double-click, release. A refused first click ends the sequence.
  return ClickAt(pDlg, x, y) && Inject(pDlg, At(Kind::LButtonDblClk, x, y)) &&
         Inject(pDlg, At(Kind::LButtonUp, x, y));
}

bool CDuiDriver::RightClickAt(CDlgBase* pDlg, int x, int y) const {
  Inject(pDlg, At(Kind::RButtonDown, x, y));
  // Unlike ClickAt, reports whether the release was taken.
  return Inject(pDlg, At(Kind::RButtonUp, x, y));
}

bool CDuiDriver::MouseMove(CDlgBase* pDlg, int x, int y) const { return Inject(pDlg, At(Kind::MouseMove, x, y)); }

bool CDuiDriver::Drag(CDlgBase* pDlg, int fromX, int fromY, int toX, int toY) const {
  if (!Inject(pDlg, At(Kind::LButtonDown, fromX, fromY))) {
    Inject(pDlg, At(Kind::LButtonUp, fromX, fromY));
    return false;
  }
  // A few steps on the way, as a hand moves.
  constexpr int kSteps = 4;
  // Multiplying before dividing keeps the path even and ends it exactly on the target: a distance
  // of 10 gives offsets 2, 5, 7 and 10.
  for (int i = 1; i <= kSteps; ++i)
    Inject(pDlg, At(Kind::MouseMove, fromX + (toX - fromX) * i / kSteps, fromY + (toY - fromY) * i / kSteps));
  return Inject(pDlg, At(Kind::LButtonUp, toX, toY));
}

bool CDuiDriver::Wheel(CDlgBase* pDlg, int x, int y, int notches) const {
  if (notches == 0) return false;
  DuiInput in = At(Kind::Wheel, x, y);
  // The direction travels in key and the size in count: -3 notches become key 0, count 3.
  // WheelUntil uses positive notches to reach later rows.
  in.key = notches > 0 ? 1 : 0;
  in.count = notches > 0 ? notches : -notches;
  return Inject(pDlg, in);
}

bool CDuiDriver::PressKey(CDlgBase* pDlg, UINT key, UINT mods) const {
  DuiInput in;
  in.kind = Kind::KeyDown;
  in.key = key;
  in.mods = mods;
  const bool taken = Inject(pDlg, in);
  in.kind = Kind::KeyUp;
  // The release follows even when the press was not taken; the result is that of the press.
  Inject(pDlg, in);
  return taken;
}

bool CDuiDriver::Type(CDlgBase* pDlg, const std::string& text) const {
  DuiInput in;
  in.kind = Kind::Text;
  in.text = text;
  return Inject(pDlg, in);
}

bool CDuiDriver::Compose(CDlgBase* pDlg, const std::string& text) const {
  DuiInput in;
  in.kind = Kind::Composition;
  in.text = text;
  return Inject(pDlg, in);
}

bool CDuiDriver::Paste(CDlgBase* pDlg, const std::string& text) const {
  auto backend = DuiSystem::GetBackend();
  if (!backend) return false;
  // Replaces whatever the clipboard held and does not put it back.
  backend->SetClipboardText(text);
  return PressKey(pDlg, 'V', DuiInput::kCtrl);
}

std::string CDuiDriver::GetClipboardText() const {
  auto backend = DuiSystem::GetBackend();
  return backend ? backend->GetClipboardText() : std::string();
}

// ---- acting on controls by name

namespace {

// A control with its window held, so the window cannot go in the middle of
// what the caller does with it.
template <class T>
struct Held {
  // Owns a share of the window, which keeps the raw control pointer below usable while this object
  // lives.
  std::shared_ptr<CDlgBase> dlg;
  T* control = nullptr;
  // Tests the control alone: dlg can be set while the name or the type did not match.
  explicit operator bool() const { return control != nullptr; }
  T* operator->() const { return control; }
};

template <class T>
Held<T> Hold(CDlgBase* pDlg, const std::string& name) {
  Held<T> h;
  h.dlg = DuiSystem::LockDialog(pDlg);
  // A control of another type gives null, just like a name that is not there.
  if (h.dlg) h.control = dynamic_cast<T*>(h.dlg->GetControl(name));
  return h;
}

// The control, usable and laid out, with its window held for the caller.
using Target = Held<CControlBase>;

Target Find(CDlgBase* pDlg, const std::string& name) {
  Target t = Hold<CControlBase>(pDlg, name);
  // A hidden or disabled control gives an empty target, so the acting methods fail before sending
  // input.
  if (!Usable(t.control)) return {t.dlg, nullptr};
  // Where a control is depends on the layout; a headless window is laid out when painted.
  t.dlg->LayoutControls();
  // A person scrolls a control into view before clicking it.
  t->ScrollIntoView();
  // Scrolling can move the control, so the layout runs again before a caller measures it.
  t.dlg->LayoutControls();
  return t;
}

}  // namespace

bool CDuiDriver::Click(CDlgBase* pDlg, const std::string& controlName) const {
  Target t = Find(pDlg, controlName);
  if (!t) return false;
  const CPoint p = Centre(t.control->GetRect());
  return Reaches(t.dlg.get(), t.control, p) && ClickAt(t.dlg.get(), p.x, p.y);
}

// For a grid, nRow picks the row, and a negative one asks for a spot on no row at all. Other
// controls are clicked in the middle and ignore nRow.
bool CDuiDriver::RightClick(CDlgBase* pDlg, const std::string& controlName, int nRow) const {
  Target t = Find(pDlg, controlName);
  if (!t) return false;
  CPoint p = Centre(t.control->GetRect());
  if (auto* grid = dynamic_cast<CDuiGridCtrl*>(t.control)) {
    CRect row;
    if (nRow >= 0) {
      // Kept apart from p, which later moves to the row, so the wheel turns over the grid's
      // centre.
      const CPoint mid = p;
      WheelUntil(
          *this, t.dlg.get(), mid,
          [&] { return grid->GetRowRect(nRow, row) ? 0 : nRow < grid->GetTopRow() ? -1 : 1; },
          [&] { return grid->GetTopRow(); });
      // The wheel loop may have given up, so the row must prove to be in view. The call also
      // refreshes the rectangle used next.
      if (!grid->GetRowRect(nRow, row)) return false;
      p = Centre(row);
    } else {
      // Below the last row, or on the header when the rows fill the grid.
      const CRect rc = grid->GetRect();
      const int last = grid->GetRowCount() - 1;
      p = last >= 0 && grid->GetRowRect(last, row) ? CPoint{(rc.left + rc.right) / 2, row.bottom + 2} : CPoint{p.x, rc.top + 2};
      // Fails if the chosen point still lies on a row, since the click would then act on that row.
      if (grid->RowAtPoint(p.y) >= 0) return false;
    }
  }
  return Reaches(t.dlg.get(), t.control, p) && RightClickAt(t.dlg.get(), p.x, p.y);
}

bool CDuiDriver::TypeText(CDlgBase* pDlg, const std::string& controlName, const std::string& text) const {
  Target t = Find(pDlg, controlName);
  if (!t || !t.control->TakesFocus()) return false;
  // A drop list holds only its items: nothing can be typed over them.
  if (auto* combo = dynamic_cast<CDuiComboBox*>(t.control); combo && combo->GetReadOnly()) return false;
  CPoint p = Centre(t.control->GetRect());
  // Into an editable box's field, left of its button.
  if (dynamic_cast<CDuiDropDown*>(t.control)) p.x = t.control->GetRect().left + 6;
  if (!Reaches(t.dlg.get(), t.control, p) || !ClickAt(t.dlg.get(), p.x, p.y)) return false;
  // The click must have moved the focus here; otherwise the keys below would go to another
  // control.
  if (t.dlg->GetFocusControl().get() != t.control || !t.control->AcceptsText()) return false;
  // Selects the old content, so that what is typed replaces it.
  PressKey(t.dlg.get(), 'A', DuiInput::kCtrl);
  // Typing an empty text would leave the selected content in place, so Delete removes it.
  if (text.empty()) return PressKey(t.dlg.get(), DuiKey::Delete);
  return Type(t.dlg.get(), text);
}

// Picks a grid row, a combo item or a tab by index and fails for other controls. For a grid the
// result tells that the click was taken; for the other two the selected index is read back.
bool CDuiDriver::Select(CDlgBase* pDlg, const std::string& controlName, int nIndex) const {
  Target t = Find(pDlg, controlName);
  if (!t) return false;
  CDlgBase* dlg = t.dlg.get();
  if (auto* grid = dynamic_cast<CDuiGridCtrl*>(t.control)) {
    if (nIndex < 0 || nIndex >= grid->GetRowCount()) return false;
    CRect row;
    WheelUntil(
        *this, dlg, Centre(grid->GetRect()),
        [&] { return grid->GetRowRect(nIndex, row) ? 0 : nIndex < grid->GetTopRow() ? -1 : 1; },
        [&] { return grid->GetTopRow(); });
    if (!grid->GetRowRect(nIndex, row)) return false;
    // Right of a row's check box, so that the click only selects.
    const CPoint p{std::min(row.left + 40, (row.left + row.right) / 2), (row.top + row.bottom) / 2};
    return Reaches(dlg, grid, p) && ClickAt(dlg, p.x, p.y);
  }
  if (auto* combo = dynamic_cast<CDuiComboBox*>(t.control)) {
    if (nIndex < 0 || nIndex >= combo->GetItemCount()) return false;
    if (!combo->IsDropListOpen()) {
      const CRect rc = combo->GetRect();
      const CPoint button{rc.right - CDuiDropDown::DropButtonWidth(rc) / 2, (rc.top + rc.bottom) / 2};
      // A list already open must not get this click, which would close it. After the click the
      // list is checked to be really open.
      if (!Reaches(dlg, combo, button) || !ClickAt(dlg, button.x, button.y) || !combo->IsDropListOpen()) return false;
    }
    CRect item;
    // Read after opening, because a closed list has no place on the screen to aim at.
    const CRect list = combo->GetDropListRect();
    WheelUntil(
        *this, dlg, Centre(list),
        [&] { return combo->GetDropItemRect(nIndex, item) ? 0 : nIndex < combo->GetDropTopItem() ? -1 : 1; },
        [&] { return combo->GetDropTopItem(); });
    // A wheel that stopped early leaves the item out of view, and the click would hit something
    // else.
    if (!combo->GetDropItemRect(nIndex, item)) return false;
    const CPoint p = Centre(item);
    return ClickAt(dlg, p.x, p.y) && combo->GetSelectItem() == nIndex;
  }
  if (auto* tabs = dynamic_cast<CDuiTabCtrl*>(t.control)) {
    CRect tab;
    if (!tabs->GetItemRect(nIndex, tab)) return false;
    const CPoint p = Centre(tab);
    return Reaches(dlg, tabs, p) && ClickAt(dlg, p.x, p.y) && tabs->GetSelectItem() == nIndex;
  }
  return false;
}

bool CDuiDriver::SelectNode(CDlgBase* pDlg, const std::string& controlName, const std::string& nodeId) const {
  Target t = Find(pDlg, controlName);
  auto* tree = t ? dynamic_cast<CDuiTreeCtrl*>(t.control) : nullptr;
  if (tree == nullptr) return false;
  int index = -1;
  // A node missing from the shown list fails: no branch is expanded to reach it. Its index serves
  // to tell the wheel which way to turn.
  const auto shown = tree->GetShownNodes();
  for (size_t i = 0; i < shown.size(); ++i)
    if (shown[i].first.id == nodeId) index = int(i);
  if (index < 0) return false;
  CRect row;
  WheelUntil(
      *this, t.dlg.get(), Centre(tree->GetRect()),
      [&] { return tree->GetNodeRect(nodeId, row) ? 0 : index < tree->GetTopRow() ? -1 : 1; },
      [&] { return tree->GetTopRow(); });
  if (!tree->GetNodeRect(nodeId, row)) return false;
  // Sixty pixels in, or the middle of a narrower row: a row 200 wide is clicked at 60, one 80 wide
  // at 40.
  const CPoint p{row.left + std::min(60, row.Width() / 2), (row.top + row.bottom) / 2};
  return Reaches(t.dlg.get(), tree, p) && ClickAt(t.dlg.get(), p.x, p.y);
}

bool CDuiDriver::DoubleClickRow(CDlgBase* pDlg, const std::string& controlName, int nRow) const {
  Target t = Find(pDlg, controlName);
  auto* grid = t ? dynamic_cast<CDuiGridCtrl*>(t.control) : nullptr;
  if (grid == nullptr || nRow < 0 || nRow >= grid->GetRowCount()) return false;
  CRect row;
  WheelUntil(
      *this, t.dlg.get(), Centre(grid->GetRect()),
      [&] { return grid->GetRowRect(nRow, row) ? 0 : nRow < grid->GetTopRow() ? -1 : 1; },
      [&] { return grid->GetTopRow(); });
  if (!grid->GetRowRect(nRow, row)) return false;
  // Forty pixels in, or the middle of a narrower row: a row from 0 to 300 is clicked at 40, one
  // from 0 to 60 at 30.
  const CPoint p{std::min(row.left + 40, (row.left + row.right) / 2), (row.top + row.bottom) / 2};
  return Reaches(t.dlg.get(), grid, p) && DoubleClickAt(t.dlg.get(), p.x, p.y);
}

bool CDuiDriver::Focus(CDlgBase* pDlg, const std::string& controlName) const {
  Target t = Find(pDlg, controlName);
  if (!t || !t.control->TakesFocus()) return false;
  // Once round the window's focus order at most.
  for (int step = 0; step < 1000 && t.dlg->GetFocusControl().get() != t.control; ++step)
    if (!PressKey(t.dlg.get(), DuiKey::Tab, DuiInput::kCtrl)) return false;
  // The walk may have used up its steps, so the focus is compared once more.
  return t.dlg->GetFocusControl().get() == t.control;
}

bool CDuiDriver::ClickComboItem(CDlgBase* pDlg, const std::string& comboName, int nIndex) const {
  const auto cb = Hold<CDuiComboBox>(pDlg, comboName);
  CRect row;
  // The list is neither opened nor scrolled here: the item must already have a rectangle in it.
  // Select does the whole sequence.
  if (!cb || !cb->GetDropItemRect(nIndex, row)) return false;
  const CPoint p = Centre(row);
  return ClickAt(pDlg, p.x, p.y);
}

bool CDuiDriver::SetDate(CDlgBase* pDlg, const std::string& pickerName, const std::string& date) const {
  const auto picker = Hold<CDuiDateTime>(pDlg, pickerName);
  DuiDate want;
  // The date is parsed before the focus moves, so text that is no date fails without touching the
  // field.
  if (!picker || !CDuiDateTime::ParseDate(date, want) || !Focus(pDlg, pickerName)) return false;
  PressKey(pDlg, 'A', DuiInput::kCtrl);
  if (!Type(pDlg, date)) return false;
  // Leaving the field shows the date it took.
  PressKey(pDlg, DuiKey::Tab, DuiInput::kCtrl);
  // Compares dates, not text, so "2024-3-5" matches a field that now shows 2024-03-05.
  return picker->GetTime() == want;
}

bool CDuiDriver::PickDate(CDlgBase* pDlg, const std::string& pickerName, const std::string& date) const {
  Target t = Find(pDlg, pickerName);
  auto* picker = t ? dynamic_cast<CDuiDateTime*>(t.control) : nullptr;
  DuiDate want;
  if (picker == nullptr || !CDuiDateTime::ParseDate(date, want)) return false;
  if (!picker->IsDropListOpen()) {
    const CRect field = picker->GetRect();
    const CPoint button{field.right - 4, (field.top + field.bottom) / 2};
    if (!Reaches(t.dlg.get(), picker, button) || !ClickAt(t.dlg.get(), button.x, button.y) || !picker->IsDropListOpen())
      return false;
  }
  // One arrow click a month; a bounded walk however far the date lies.
  for (int step = 0; step < 12 * 200; ++step) {
    // Counting months in one number makes years join up: December 2024 is 24300 and January 2025
    // is 24301. The sign of the difference then chooses the arrow.
    const int shown = picker->GetShownYear() * 12 + picker->GetShownMonth();
    const int target = want.year * 12 + want.month;
    if (shown == target) break;
    CRect arrow;
    // Asked for again at every step, as the panel may have closed; that ends the walk.
    if (!picker->GetMonthArrowRect(target > shown, arrow)) return false;
    const CPoint p = Centre(arrow);
    if (!ClickAt(t.dlg.get(), p.x, p.y)) return false;
  }
  CRect day;
  // Fails if the walk ended without bringing the day's month into view.
  if (!picker->GetDayRect(want, day)) return false;
  const CPoint p = Centre(day);
  return ClickAt(t.dlg.get(), p.x, p.y) && picker->GetTime() == want;
}

std::string CDuiDriver::GetDate(CDlgBase* pDlg, const std::string& pickerName) const {
  const auto picker = Hold<CDuiDateTime>(pDlg, pickerName);
  return picker ? CDuiDateTime::FormatDate(picker->GetTime()) : "";
}

bool CDuiDriver::ClickRowCheck(CDlgBase* pDlg, const std::string& gridName, int nRow) const {
  Target t = Find(pDlg, gridName);
  auto* grid = t ? dynamic_cast<CDuiGridCtrl*>(t.control) : nullptr;
  if (grid == nullptr || nRow < 0 || nRow >= grid->GetRowCount() || !grid->HasCheckBox()) return false;
  CRect box;
  WheelUntil(
      *this, t.dlg.get(), Centre(grid->GetRect()),
      [&] { return grid->GetCheckRect(nRow, box) ? 0 : nRow < grid->GetTopRow() ? -1 : 1; },
      [&] { return grid->GetTopRow(); });
  if (!grid->GetCheckRect(nRow, box)) return false;
  const CPoint p = Centre(box);
  return Reaches(t.dlg.get(), grid, p) && ClickAt(t.dlg.get(), p.x, p.y);
}

bool CDuiDriver::ClickMenuItem(const std::string& itemName) const {
  // Menus are the top windows that hold item buttons; the newest shown wins.
  std::shared_ptr<CDlgBase> best;
  for (const auto& d : DuiSystem::GetAllDialogs()) {
    if (!d->IsWindowVisible() || !d->IsTopMost() || !d->GetControl(itemName)) continue;
    // A shared pointer keeps the chosen menu alive until the click is done. Of windows with equal
    // z-order the first stays.
    if (!best || d->GetZOrder() > best->GetZOrder()) best = d;
  }
  return best && Click(best.get(), itemName);
}

bool CDuiDriver::AnswerMessageBox(int nAnswer, std::string* pText, int timeoutMs) const {
  const char* button = AnswerButton(nAnswer);
  if (!button) return false;
  // Filled in by the waiting lambda; it keeps the message box alive while its text is read and its
  // button pressed.
  std::shared_ptr<CDlgBase> box;
  WaitFor(
      [&] {
        for (const auto& d : DuiSystem::GetAllDialogs()) {
          const std::string& n = d->GetLayoutName();
          // The modal loop marks a box that is already waiting for its answer, not one still being
          // built.
          if ((n == "dlg_msgbox" || n == "dlg_msgbox1") && d->IsInModalLoop()) {
            box = d;
            return true;
          }
        }
        return false;
      },
      timeoutMs);
  if (!box) return false;
  // Read before the click, which may close the box.
  if (pText) *pText = GetControlTitle(box.get(), "msgbox.text");
  // The button rows share names; press the one in the row that is shown.
  box->LayoutControls();
  for (int i = 0; i <= 9; ++i) {
    CControlBase* row = box->GetControl("msgbox.type." + std::to_string(i));
    if (!row || !row->GetVisible()) continue;
    // Searched inside the shown row: by name alone the whole dialog could yield the same button
    // from a hidden one.
    CControlBase* b = row->GetControl(button);
    if (!Usable(b)) continue;
    const CPoint p = Centre(b->GetRect());
    // The first shown row with a usable button decides the result; no further row is tried.
    return Reaches(box.get(), b, p) && ClickAt(box.get(), p.x, p.y);
  }
  return false;
}

std::string CDuiDriver::GetTitle(CDlgBase* pDlg) const {
  auto d = DuiSystem::LockDialog(pDlg);
  return d ? d->GetTitle() : "";
}

std::string CDuiDriver::GetControlTitle(CDlgBase* pDlg, const std::string& controlName) const {
  // Titles belong to controls derived from CControlBaseFont; another type gives an empty string,
  // as a missing control does.
  const auto c = Hold<CControlBaseFont>(pDlg, controlName);
  return c ? c->GetTitle() : "";
}

// A grid is read under its row lock, as its fillers write it: a refill in
// progress is seen whole or not at all, never as rows whose cells are not
// written yet.
std::string CDuiDriver::GetCellText(CDlgBase* pDlg, const std::string& gridName, int nRow, int nColumn) const {
  const auto g = Hold<CDuiGridCtrl>(pDlg, gridName);
  if (!g) return "";
  std::lock_guard lock(g->RowLock());
  return g->GetSubItemText(nRow, nColumn);
}

int CDuiDriver::GetRowCount(CDlgBase* pDlg, const std::string& gridName) const {
  const auto g = Hold<CDuiGridCtrl>(pDlg, gridName);
  // Tells a missing grid apart from an empty one, which gives 0.
  if (!g) return -1;
  std::lock_guard lock(g->RowLock());
  return g->GetRowCount();
}

bool CDuiDriver::SaveWindowPng(CDlgBase* pDlg, const std::string& path) const {
  auto d = DuiSystem::LockDialog(pDlg);
  if (!d) return false;
  // Draws the window afresh into a bitmap with the headless renderer, whichever backend is
  // running, so nothing is read from the screen.
  auto bmp = CHeadlessBackend::RenderWindow(d.get());
  return bmp && bmp->SavePng(path);
}

void CDuiDriver::SetActiveWindow(CDlgBase* pDlg) const { DuiSystem::SetActiveWindow(pDlg); }
