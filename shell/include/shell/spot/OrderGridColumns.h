// The columns of the spot market's four order grids (positions, closed
// orders, pending orders, deliveries). Their layouts carry no columns; the
// main window inserts these once, and the cell writers of the grid fills
// rely on every index here. A column a switch turns off stays, 1 pixel wide,
// so that no index ever shifts.
#pragma once

#include <string>
#include <vector>

#include "dui/DuiGridCtrl.h"

struct stuGridColumn {
  std::string title;
  int width = 0;
  DuiAlign align = DuiAlign::Default;
  bool spacer = false;  // narrow, hidden and button columns take the brighter text colour
};

// What the column sets depend on, read once when the main window opens.
struct stuOrderGridLayout {
  bool client = true;     // "Type" is "1"; otherwise a member log-in
  int screenWidth = 1024;
  int splitX = 0;         // "X" of section "System": the main window's split
  int displayCharge = 0;  // "DisplayCharegM"
  int showXy = 0;         // "IsShowXy"
  int showDeferral = 0;   // "ShowYanqiFunds" of the skin
};

// (span − 10) / divisor, truncated, at least 75.
int OrderGridUnit(int span, int divisor);

std::vector<stuGridColumn> PositionGridColumns(const stuOrderGridLayout& layout);
std::vector<stuGridColumn> CloseGridColumns(const stuOrderGridLayout& layout);
std::vector<stuGridColumn> LimitGridColumns(const stuOrderGridLayout& layout);
std::vector<stuGridColumn> DeliveryGridColumns(const stuOrderGridLayout& layout);

// Appends the columns to the grid; a missing grid is skipped.
void InsertGridColumns(CDuiGridCtrl* grid, const std::vector<stuGridColumn>& columns);

// The grid control names by log-in type.
const char* PositionGridName(bool client);
const char* CloseGridName(bool client);
inline constexpr const char* kLimitGridName = "gridctrl_limit";
inline constexpr const char* kDeliveryGridName = "gridctrl_delivery";

// Inserts all four column sets into the grids of the window that exist.
void InitOrderGridColumns(CDlgBase* dlg, const stuOrderGridLayout& layout);
