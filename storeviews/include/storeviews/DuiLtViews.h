// The listing store's controls on the toolkit: each wraps a control of a
// dialog, which owns it; the wrapper must not outlive the dialog.
#pragma once

#include "session/LtViews.h"

class CControlBaseFont;
class CDuiComboBox;
class CDuiGridCtrl;
class CDlgBase;
class CLtDataStore;

class CDuiLtGrid : public CLtControl, public CLtGrid {
 public:
  explicit CDuiLtGrid(CDuiGridCtrl* grid) : m_grid(grid) {}
  CLtGrid* AsGrid() override { return this; }
  void ClearItems() override;
  int GetRowCount() override;
  int InsertRow(int row) override;
  void SetSubItem(int row, int column, const std::string& text) override;
  // The button comes from the toolkit's factory and belongs to the grid.
  void SetSubItemButton(int row, int column, const stuLtButton& button) override;
  std::string GetSubItemText(int row, int column) override;
  void LockRows() override;
  void UnlockRows() override;

 private:
  CDuiGridCtrl* m_grid;
};

class CDuiLtText : public CLtControl, public CLtText {
 public:
  explicit CDuiLtText(CControlBaseFont* control) : m_control(control) {}
  CLtText* AsText() override { return this; }
  void SetText(const std::string& text) override;

 private:
  CControlBaseFont* m_control;
};

class CDuiLtCombo : public CLtControl, public CLtCombo {
 public:
  explicit CDuiLtCombo(CDuiComboBox* combo) : m_combo(combo) {}
  CLtCombo* AsCombo() override { return this; }
  void ClearItems() override;
  void AddItem(const std::string& text, const std::string& value, uint32_t argb) override;
  void SetComboValue(const std::string& value) override;

 private:
  CDuiComboBox* m_combo;
};

// Enters the dialog's control of that name in the store under the same name,
// wrapped by its kind (grid, combo box, or any control with a title as a
// text); false when the dialog has no such control.
bool RegisterLtControl(CLtDataStore& store, CDlgBase& dialog, const std::string& name);
