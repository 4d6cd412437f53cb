#include "storeviews/DuiLtViews.h"

#include <memory>

#include "dui/DlgBase.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"
#include "session/LtDataStore.h"

void CDuiLtGrid::ClearItems() { m_grid->ClearItems(); }

int CDuiLtGrid::GetRowCount() { return m_grid->GetRowCount(); }

int CDuiLtGrid::InsertRow(int row) { return m_grid->InsertRow(row); }

void CDuiLtGrid::SetSubItem(int row, int column, const std::string& text) { m_grid->SetSubItem(row, column, text); }

void CDuiLtGrid::SetSubItemButton(int row, int column, const stuLtButton& b) {
  CControlBase* button = DuiSystem::CreateControlByName("button", nullptr, m_grid);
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
  m_grid->SetSubItemControl(row, column, button);
}

std::string CDuiLtGrid::GetSubItemText(int row, int column) { return m_grid->GetSubItemText(row, column); }

void CDuiLtGrid::LockRows() { m_grid->LockRows(); }

void CDuiLtGrid::UnlockRows() { m_grid->UnlockRows(); }

void CDuiLtText::SetText(const std::string& text) { m_control->SetTitle(text); }

void CDuiLtCombo::ClearItems() { m_combo->ClearItems(); }

void CDuiLtCombo::AddItem(const std::string& text, const std::string& value, uint32_t argb) {
  m_combo->AddItem(text, value, "", Color::Argb(uint8_t(argb >> 24), uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)));
}

void CDuiLtCombo::SetComboValue(const std::string& value) { m_combo->SetComboValue(value); }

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
  store.RegisterControl(name, std::move(view));
  return true;
}
