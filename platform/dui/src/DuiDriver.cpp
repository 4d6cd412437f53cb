#include "dui/DuiDriver.h"

#include <thread>

#include "dui/DuiBackend.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiDateTime.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiInputs.h"
#include "dui/DuiMenu.h"

namespace {

const char* AnswerButton(int answer) {
  switch (answer) {
    case IDOK: return "msgbox.ok";
    case IDCANCEL: return "msgbox.cancel";
    case IDYES: return "msgbox.yes";
    case IDNO: return "msgbox.no";
    default: return nullptr;
  }
}

// A person's click lands in the middle of what they aim at.
bool ClickCentre(CDlgBase* pDlg, const CRect& r) {
  return DuiInputs::ClickAt(pDlg, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

}  // namespace

bool CDuiDriver::WaitFor(const std::function<bool()>& cond, int timeoutMs) const {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Timeout(timeoutMs));
  for (;;) {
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
    if (!best || z >= bestZ) {
      best = d.get();
      bestZ = z;
    }
  }
  return best;
}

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
  return WaitFor([&] { return DuiSystem::LockDialog(pDlg) == nullptr; }, timeoutMs);
}

bool CDuiDriver::WaitForModal(CDlgBase* pDlg, int timeoutMs) const {
  return WaitFor(
      [&] {
        auto d = DuiSystem::LockDialog(pDlg);
        return d && d->IsInModalLoop() && !d->IsInitPending();
      },
      timeoutMs);
}

CControlBase* CDuiDriver::FindControl(CDlgBase* pDlg, const std::string& name) const {
  auto d = DuiSystem::LockDialog(pDlg);
  return d ? d->GetControl(name) : nullptr;
}

bool CDuiDriver::Click(CDlgBase* pDlg, const std::string& controlName) const {
  return DuiInputs::Click(FindControl(pDlg, controlName));
}

bool CDuiDriver::RightClick(CDlgBase* pDlg, const std::string& controlName, int nRow) const {
  return DuiInputs::RightClick(FindControl(pDlg, controlName), nRow);
}

bool CDuiDriver::TypeText(CDlgBase* pDlg, const std::string& controlName, const std::string& text) const {
  return DuiInputs::TypeText(FindControl(pDlg, controlName), text, true);
}

bool CDuiDriver::Select(CDlgBase* pDlg, const std::string& controlName, int nIndex) const {
  return DuiInputs::SelectItem(FindControl(pDlg, controlName), nIndex);
}

bool CDuiDriver::SelectNode(CDlgBase* pDlg, const std::string& controlName, const std::string& nodeId) const {
  return DuiInputs::SelectNode(FindControl(pDlg, controlName), nodeId);
}

bool CDuiDriver::DoubleClickRow(CDlgBase* pDlg, const std::string& controlName, int nRow) const {
  return DuiInputs::DoubleClickRow(FindControl(pDlg, controlName), nRow);
}

bool CDuiDriver::PressKey(CDlgBase* pDlg, UINT key) const { return DuiInputs::KeyDown(pDlg, key); }

bool CDuiDriver::Focus(CDlgBase* pDlg, const std::string& controlName) const {
  CControlBase* control = FindControl(pDlg, controlName);
  if (control == nullptr || !control->IsShownOnScreen() || !control->IsEnabledForInput() || !control->TakesFocus())
    return false;
  control->SetFocus();
  return true;
}

bool CDuiDriver::ClickComboItem(CDlgBase* pDlg, const std::string& comboName, int nIndex) const {
  auto* cb = dynamic_cast<CDuiComboBox*>(FindControl(pDlg, comboName));
  CRect row;
  if (!cb || !cb->GetDropItemRect(nIndex, row)) return false;
  return ClickCentre(pDlg, row);
}

bool CDuiDriver::SetDate(CDlgBase* pDlg, const std::string& pickerName, const std::string& date) const {
  auto* picker = dynamic_cast<CDuiDateTime*>(FindControl(pDlg, pickerName));
  DuiDate want;
  if (picker == nullptr || !CDuiDateTime::ParseDate(date, want) || !Focus(pDlg, pickerName)) return false;
  if (!DuiInputs::TypeText(picker, date, true)) return false;
  if (auto dlg = DuiSystem::LockDialog(pDlg)) dlg->SetFocusControl(nullptr);
  return picker->GetTime() == want;
}

bool CDuiDriver::PickDate(CDlgBase* pDlg, const std::string& pickerName, const std::string& date) const {
  auto* picker = dynamic_cast<CDuiDateTime*>(FindControl(pDlg, pickerName));
  DuiDate want;
  if (picker == nullptr || !CDuiDateTime::ParseDate(date, want)) return false;
  if (auto dlg = DuiSystem::LockDialog(pDlg)) dlg->LayoutControls();
  if (!picker->IsDropListOpen()) {
    const CRect field = picker->GetRect();
    if (!DuiInputs::Click(picker, field.right - 4, (field.top + field.bottom) / 2) || !picker->IsDropListOpen())
      return false;
  }
  // One arrow click a month; a bounded walk however far the date lies.
  for (int step = 0; step < 12 * 200; ++step) {
    const int shown = picker->GetShownYear() * 12 + picker->GetShownMonth();
    const int target = want.year * 12 + want.month;
    if (shown == target) break;
    CRect arrow;
    if (!picker->GetMonthArrowRect(target > shown, arrow) || !ClickCentre(pDlg, arrow)) return false;
  }
  CRect day;
  return picker->GetDayRect(want, day) && ClickCentre(pDlg, day) && picker->GetTime() == want;
}

std::string CDuiDriver::GetDate(CDlgBase* pDlg, const std::string& pickerName) const {
  auto* picker = dynamic_cast<CDuiDateTime*>(FindControl(pDlg, pickerName));
  return picker ? CDuiDateTime::FormatDate(picker->GetTime()) : "";
}

bool CDuiDriver::ClickRowCheck(CDlgBase* pDlg, const std::string& gridName, int nRow) const {
  auto dlg = DuiSystem::LockDialog(pDlg);
  auto* grid = dynamic_cast<CDuiGridCtrl*>(FindControl(pDlg, gridName));
  if (!dlg || grid == nullptr) return false;
  dlg->LayoutControls();  // where the box is depends on the layout
  CRect box;
  if (!grid->GetCheckRect(nRow, box)) return false;
  return DuiInputs::Click(grid, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
}

bool CDuiDriver::ClickMenuItem(const std::string& itemName) const {
  // Menus are the top windows that hold item buttons; the newest shown wins.
  std::shared_ptr<CDlgBase> best;
  for (const auto& d : DuiSystem::GetAllDialogs()) {
    if (!d->IsWindowVisible() || !d->IsTopMost() || !d->GetControl(itemName)) continue;
    if (!best || d->GetZOrder() > best->GetZOrder()) best = d;
  }
  return best && Click(best.get(), itemName);
}

bool CDuiDriver::AnswerMessageBox(int nAnswer, std::string* pText, int timeoutMs) const {
  const char* button = AnswerButton(nAnswer);
  if (!button) return false;
  std::shared_ptr<CDlgBase> box;
  WaitFor(
      [&] {
        for (const auto& d : DuiSystem::GetAllDialogs()) {
          const std::string& n = d->GetLayoutName();
          if ((n == "dlg_msgbox" || n == "dlg_msgbox1") && d->IsInModalLoop()) {
            box = d;
            return true;
          }
        }
        return false;
      },
      timeoutMs);
  if (!box) return false;
  if (pText) *pText = GetControlTitle(box.get(), "msgbox.text");
  // The button rows share names; press the one in the row that is shown.
  for (int i = 0; i <= 9; ++i) {
    CControlBase* row = box->GetControl("msgbox.type." + std::to_string(i));
    if (!row || !row->GetVisible()) continue;
    if (CControlBase* b = row->GetControl(button)) return DuiInputs::Click(b);
  }
  return false;
}

std::string CDuiDriver::GetTitle(CDlgBase* pDlg) const {
  auto d = DuiSystem::LockDialog(pDlg);
  return d ? d->GetTitle() : "";
}

std::string CDuiDriver::GetControlTitle(CDlgBase* pDlg, const std::string& controlName) const {
  auto* c = dynamic_cast<CControlBaseFont*>(FindControl(pDlg, controlName));
  return c ? c->GetTitle() : "";
}

std::string CDuiDriver::GetCellText(CDlgBase* pDlg, const std::string& gridName, int nRow, int nColumn) const {
  auto* g = dynamic_cast<CDuiGridCtrl*>(FindControl(pDlg, gridName));
  return g ? g->GetSubItemText(nRow, nColumn) : "";
}

int CDuiDriver::GetRowCount(CDlgBase* pDlg, const std::string& gridName) const {
  auto* g = dynamic_cast<CDuiGridCtrl*>(FindControl(pDlg, gridName));
  return g ? g->GetRowCount() : -1;
}

bool CDuiDriver::SaveWindowPng(CDlgBase* pDlg, const std::string& path) const {
  auto d = DuiSystem::LockDialog(pDlg);
  if (!d) return false;
  auto bmp = CHeadlessBackend::RenderWindow(d.get());
  return bmp && bmp->SavePng(path);
}

void CDuiDriver::SetActiveWindow(CDlgBase* pDlg) const { DuiSystem::SetActiveWindow(pDlg); }
