/*
 * Checks how the spot window chooses its menus. One test runs a table of top buttons through
 * TopMenuFor and compares the layout and the greyed items. Another right-clicks grids and quote
 * cells through ContextMenuFor and checks the order, alert row or goods the menu will act on. The
 * last reads order numbers back out of button names. These are plain function calls, with no
 * window behind them.
 */
#include <gtest/gtest.h>

#include "shell/spot/SpotMenus.h"

TEST(SpotMenusTest, TopMenusAndTheirDisabledItems) {
  struct Case {
    const char* button;
    int market;
    bool quoteOnly;
    char kind;
    // Left empty when the button opens no menu; the disabled list is then not compared.
    std::optional<std::string> layout;
    std::vector<std::string> disabled;
  } cases[] = {
      {"textbtn.menusystem", 1, false, '1', "menu_system", {"item_SysSet"}},
      {"TextBtn.MenuSystem", 3, true, '1', "menu_system", {"item_history", "item_password"}},
      {"textbtn.menufunds", 1, false, '1', "menu_funds", {}},
      {"textbtn.menufunds", 2, false, '1', "menu_funds", {"item_moneyInTurn", "item_ReportShow"}},
      {"textbtn.menufunds", 1, false, '2', std::nullopt, {}},
      {"textbtn.menutool", 3, true, '1', "menu_tool", {"item_updatedata"}},
      {"textbtn.menuorder", 1, false, '1', std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.market));
    const auto menu = TopMenuFor(c.button, c.market, c.quoteOnly, c.kind);
    // Presence is compared first, so that past the next line both optionals hold a value and can
    // be dereferenced.
    ASSERT_EQ(menu.has_value(), c.layout.has_value());
    if (!menu) continue;
    EXPECT_EQ(menu->layout, *c.layout);
    EXPECT_EQ(menu->disabled, c.disabled);
  }
}

TEST(SpotMenusTest, RightClicksSelectWhatTheItemsActOn) {
  using Key = std::optional<std::string>;
  auto order = ContextMenuFor("gridctrl_order", true, 0, Key("42"));
  ASSERT_TRUE(order);
  EXPECT_EQ(order->layout, "menu_orderchild");
  EXPECT_EQ(order->selectedOrder, 42);
  // Below the last row: the new-order menu, and the selected order stays as it was.
  auto below = ContextMenuFor("gridctrl_order", true, -1, std::nullopt);
  ASSERT_TRUE(below);
  EXPECT_EQ(below->layout, "menu_neworder");
  // An empty optional rather than zero, so the caller can tell "leave the selection alone" from an
  // order number.
  EXPECT_FALSE(below->selectedOrder);
  EXPECT_FALSE(ContextMenuFor("gridctrl_order", true, 7, std::nullopt));  // a row the grid does not have
  // Above the 32-bit range, so a narrowed order number would show up here.
  EXPECT_EQ(ContextMenuFor("gridctrl_limit", true, 1, Key("5000000001"))->selectedOrder, 5000000001);
  EXPECT_EQ(ContextMenuFor("gridctrl_limit", true, 1, Key("9"))->layout, "menu_limitchild");
  EXPECT_EQ(ContextMenuFor("gridctrl_Warn", true, -1, std::nullopt)->layout, "menu_newWarn");
  EXPECT_EQ(ContextMenuFor("gridctrl_Warn", true, 2, std::nullopt)->warnRow, 2);
  auto cell = ContextMenuFor("BJPAG01", false, -1, std::nullopt);
  ASSERT_TRUE(cell);
  // The goods code is the cell's name without its leading BJP: BJPAG01 gives AG01.
  EXPECT_EQ(cell->goodsPreset, "AG01");
  EXPECT_EQ(cell->owner, "bigboarddiv");
  EXPECT_EQ(ContextMenuFor("gridctrl_quote", true, 0, Key("AU"))->goodsPreset, "AU");
  EXPECT_EQ(ContextMenuFor("bigboarddiv", true, -1, std::nullopt)->goodsPreset, "");
  // A member's window shows no menus on its grids.
  for (const char* grid : {"gridctrl_order", "gridctrl_limit", "gridctrl_quote", "gridctrl_Warn"})
    EXPECT_FALSE(ContextMenuFor(grid, false, 0, Key("1"))) << grid;
}

TEST(SpotMenusTest, RowButtonsCarryTheirOrderNumbers) {
  EXPECT_EQ(OrderNumberFromName("orderchild42", "orderchild"), 42);
  EXPECT_EQ(OrderNumberFromName("changelimit6000000000", "changelimit"), 6000000000);
  EXPECT_FALSE(OrderNumberFromName("changelimit", "changelimit"));
  // One character shorter than the prefix, so the lookup must cope with a name that ends inside
  // it.
  EXPECT_FALSE(OrderNumberFromName("orderchil", "orderchild"));
  EXPECT_FALSE(OrderNumberFromName("deletelimit7", "changelimit"));
}
