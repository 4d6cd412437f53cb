// The listing store's controls on the toolkit: each wraps a control of a
// dialog, which owns it; the wrapper must not outlive the dialog.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "storeviews/LtControls.h"
#include "storeviews/LtGridFillers.h"
#include "toolkit/DuiWindowPost.h"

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

// Enters the dialog's control of that name in the store's fillers under the
// same name, wrapped by its kind (grid, combo box, or any control with a
// title as a text); false when the dialog has no such control.
bool RegisterLtControl(CLtDataStore& store, CDlgBase& dialog, const std::string& name);

// What every listing dialog shows of the store's answers, on the dialog's own
// controls and on its own thread; a dialog's handler takes it over and adds
// what is its own (the detail dialog's listing). Grids are found by name.
class CDuiLtDialog : public CLtGridDialog {
 public:
  explicit CDuiLtDialog(CDlgBase* dialog) : m_dialog(dialog), m_window(dialog) {}
  CWindowPost* Window() override { return &m_window; }
  // The form "divOpr" shrinks to nothing and the notice "divOK" shows.
  void ShowRequestDone() override;
  // "新商品申请成功!" in "text_Tip", and "btn.REQ" usable again.
  void ShowApplyDone() override;
  // The form "divOpr" hides and the notice "divOK" shows.
  void ShowStepDone() override;
  CLtGrid* FindGrid(const std::string& name) override;

 private:
  CDlgBase* m_dialog;
  CDuiWindowPost m_window;
  std::mutex m_mutex;  // guards m_grids
  std::map<std::string, std::unique_ptr<CDuiLtGrid>> m_grids;
};
