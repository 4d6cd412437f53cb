// A toolkit grid as the session's grid; the buttons come from the control factory.
#pragma once

#include "session/SessionGrid.h"

class CDuiGridCtrl;

class CDuiSessionGrid : public CSessionGrid {
 public:
  explicit CDuiSessionGrid(CDuiGridCtrl* grid) : m_grid(grid) {}
  void InsertRow(int row, const std::string& rowId) override;
  bool SetButton(int row, int column, const std::string& name, EOtcOrderButton button) override;
  void SetText(int row, int column, const std::string& text, std::optional<uint32_t> color) override;
  void Lock() override;
  void Unlock() override;

 private:
  CDuiGridCtrl* m_grid;
};
