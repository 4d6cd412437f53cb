/*
 * Forwards the session's row, cell and lock calls to the toolkit grid it points to.
 */
#include "toolkit/DuiSessionGrid.h"

#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"

void CDuiSessionGrid::InsertRow(int row, const std::string& rowId) { m_grid->InsertRow(row, rowId); }

bool CDuiSessionGrid::SetButton(int row, int column, const std::string& name, EOtcOrderButton kind) {
  CControlBase* button = DuiSystem::CreateControlByName("button", nullptr, m_grid);
  if (button == nullptr) return false;
  button->SetName(name);
  button->SetAttribute("pos", "5, 5, -5, 35");
  // Every kind other than SOrder gets the XOrder image.
  button->SetAttribute("img-btn", kind == EOtcOrderButton::SOrder ? "skin:IDB_OTC_SOrder" : "skin:IDB_OTC_XOrder");
  // The grid's non-zero answer becomes true.
  return m_grid->SetSubItemControl(row, column, button) != 0;
}

void CDuiSessionGrid::SetText(int row, int column, const std::string& text, std::optional<uint32_t> color) {
  // Without a color all four channels stay 0; a given one is split from the top byte down, so
  // 0xFF102030 becomes 0xFF, 0x10, 0x20, 0x30.
  Color c{0, 0, 0, 0};
  if (color)
    c = Color::Argb(uint8_t(*color >> 24), uint8_t(*color >> 16), uint8_t(*color >> 8), uint8_t(*color));
  m_grid->SetSubItem(row, column, text, c);
}

void CDuiSessionGrid::Lock() { m_grid->LockRows(); }

void CDuiSessionGrid::Unlock() { m_grid->UnlockRows(); }
