/*
 * Forwards the store's grid, text and combo calls to toolkit controls, and shows server answers on
 * a dialog's own controls. RegisterLtControl looks a control up by name, picks a wrapper from its
 * dynamic type and enters it in the store's fillers, which write through it from then on.
 * CDuiLtDialog instead makes its grid wrappers on first request and keeps them under a mutex.
 */
#include "storeviews/DuiLtViews.h"

#include <memory>

#include "dui/DlgBase.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiPanel.h"
#include "dui/DuiSystem.h"
#include "session/LtDataStore.h"

void CDuiLtGrid::ClearItems() { m_grid->ClearItems(); }

int CDuiLtGrid::GetRowCount() { return m_grid->GetRowCount(); }

int CDuiLtGrid::InsertRow(int row) { return m_grid->InsertRow(row); }

void CDuiLtGrid::SetSubItem(int row, int column, const std::string& text) { m_grid->SetSubItem(row, column, text); }

void CDuiLtGrid::SetSubItemButton(int row, int column, const stuLtButton& b) {
  // A cell may hold several buttons (the address list's three): they share
  // one panel that fills the cell, each placed by its own position.
  std::lock_guard<std::recursive_mutex> rows(m_grid->RowLock());
  GridItemInfo cell;
  if (!m_grid->GetCellInfo(row, column, cell)) return;
  // The cast gives null for an empty cell and for one holding another kind of control; either way
  // a new panel is set. A second button for the cell finds the first one's panel and joins it.
  CControlBase* holder = dynamic_cast<CDuiPanel*>(cell.pControl);
  if (holder == nullptr) {
    holder = DuiSystem::CreateControlByName("div", nullptr, m_grid);
    if (holder == nullptr) return;
    holder->SetAttribute("pos", "0,0,-0,-0");
    if (!m_grid->SetSubItemControl(row, column, holder)) return;
  }
  CControlBase* button = DuiSystem::CreateControlByName("button", nullptr, holder);
  if (button == nullptr) return;
  button->SetName(b.name);
  button->SetAttribute("pos", b.pos);
  if (!b.image.empty()) button->SetAttribute("img-btn", b.image);
  if (!b.imageFile.empty()) button->SetAttribute("image", b.imageFile);
  if (!b.skin.empty()) button->SetAttribute("skin", b.skin);
  if (!b.textColor.empty()) button->SetAttribute("crtext", b.textColor);
  if (!b.tooltip.empty()) button->SetAttribute("tip", b.tooltip);
  if (auto* titled = dynamic_cast<CControlBaseFont*>(button); titled != nullptr && !b.title.empty())
    titled->SetTitle(b.title);
  button->SetDisable(b.disabled ? TRUE : FALSE);
  holder->AddControl(button);
}

std::string CDuiLtGrid::GetSubItemText(int row, int column) { return m_grid->GetSubItemText(row, column); }

void CDuiLtGrid::LockRows() { m_grid->LockRows(); }

void CDuiLtGrid::UnlockRows() { m_grid->UnlockRows(); }

void CDuiLtText::SetText(const std::string& text) { m_control->SetTitle(text); }

void CDuiLtCombo::ClearItems() { m_combo->ClearItems(); }

void CDuiLtCombo::AddItem(const std::string& text, const std::string& value, uint32_t argb) {
  // Unpacks the colour from the top byte down: 0xFF001423 gives alpha 255, red 0, green 20 and
  // blue 35.
  m_combo->AddItem(text, value, "", Color::Argb(uint8_t(argb >> 24), uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)));
}

void CDuiLtCombo::SetComboValue(const std::string& value) { m_combo->SetComboValue(value); }

// Also false for a control that is none of the three kinds; nothing is registered then. The text
// test comes last, so a grid or combo box that also has a title is not taken for a text.
bool RegisterLtControl(CLtDataStore& store, CDlgBase& dialog, const std::string& name) {
  CControlBase* control = dialog.GetControl(name);
  if (control == nullptr) return false;
  std::shared_ptr<CLtControl> view;
  if (auto* grid = dynamic_cast<CDuiGridCtrl*>(control))
    view = std::make_shared<CDuiLtGrid>(grid);
  else if (auto* combo = dynamic_cast<CDuiComboBox*>(control))
    view = std::make_shared<CDuiLtCombo>(combo);
  else if (auto* text = dynamic_cast<CControlBaseFont*>(control))
    view = std::make_shared<CDuiLtText>(text);
  else
    return false;
  LtGridFillersOf(store).RegisterControl(name, std::move(view));
  return true;
}

void CDuiLtDialog::ShowRequestDone() {
  if (CControlBase* form = m_dialog->GetControl("divOpr")) {
    // The visible flag is left alone here, unlike in ShowStepDone; the form gives up its space
    // through the layout pass that follows.
    form->SetPositionText("0,0,0,0");
    m_dialog->LayoutControls();
  }
  if (CControlBase* done = m_dialog->GetControl("divOK")) done->SetVisible(TRUE);
}

void CDuiLtDialog::ShowApplyDone() {
  // Each control is looked up on its own, so a dialog lacking one of them still gets the other
  // change.
  if (auto* tip = dynamic_cast<CControlBaseFont*>(m_dialog->GetControl("text_Tip"))) tip->SetTitle("新商品申请成功!");
  if (CControlBase* request = m_dialog->GetControl("btn.REQ")) request->SetDisable(FALSE);
}

void CDuiLtDialog::ShowStepDone() {
  if (CControlBase* form = m_dialog->GetControl("divOpr")) form->SetVisible(FALSE);
  if (CControlBase* done = m_dialog->GetControl("divOK")) done->SetVisible(TRUE);
}

CLtGrid* CDuiLtDialog::FindGrid(const std::string& name) {
  // Held from lookup to insertion, so two threads asking for one name cannot both build a wrapper
  // and destroy one already handed out.
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_grids.find(name);
  if (it != m_grids.end()) return it->second.get();
  auto* grid = dynamic_cast<CDuiGridCtrl*>(m_dialog->GetControl(name));
  // A miss is not remembered; the next call asks the dialog again.
  if (grid == nullptr) return nullptr;
  // Nothing here removes an entry, so the raw pointer stays good as long as this object lives.
  return (m_grids[name] = std::make_unique<CDuiLtGrid>(grid)).get();
}
