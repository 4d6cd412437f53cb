// Which popup menu the main window shows for a click, which of its items are
// disabled, and what the click selects for the commands the items start.
// Pure rules; the window looks the rows up and shows the menus.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct stuTopMenu {
  std::string layout;
  std::vector<std::string> disabled;
};

// The title-bar buttons "textbtn.menusystem", "textbtn.menufunds" and
// "textbtn.menutool" (ignoring case). market: 1 spot, 2 listing, 3 issue.
std::optional<stuTopMenu> TopMenuFor(const std::string& button, int market, bool issueQuoteOnly, char accountKind);

struct stuContextMenu {
  std::string layout;
  std::string owner;                          // the control the menu belongs to
  std::optional<int64_t> selectedOrder;       // the order the row's commands act on
  std::optional<std::string> goodsPreset;     // the goods the new-order items preset
  std::optional<int> warnRow;                 // the alert row of the alert commands
};

// A right-click on a control: row is the row hit (-1 none) and rowKey the
// row's key cell (column 2 of the order grids, column 1 of the quote list,
// nothing when the grid has no such row). Nothing is shown for no menu.
std::optional<stuContextMenu> ContextMenuFor(const std::string& control, bool client, int row,
                                             const std::optional<std::string>& rowKey);

// The order number carried by a row button's name after its prefix
// ("orderchild", "changelimit", "deletelimit"); nothing for a name no longer
// than the prefix or not starting with it.
std::optional<int64_t> OrderNumberFromName(const std::string& name, const std::string& prefix);
