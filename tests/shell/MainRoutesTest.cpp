// The main window's own chain: where names overlap the longer one comes
// first, each control event finds its row, and the menu items that only store
// an action code.
#include <gtest/gtest.h>

#include <string>

#include "shell/MainHandler.h"

namespace {

// The index of the first row with that match, name and code; -1 when none.
int RowIndex(E_RouteMatch match, const std::string& name, UINT code) {
  const auto& rows = CDuiHandlerMain::Routes();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].match == match && name == rows[i].name && rows[i].code == code) return static_cast<int>(i);
  return -1;
}

// The first row an event meets.
int FirstMatch(const std::string& name, UINT code) {
  const auto& rows = CDuiHandlerMain::Routes();
  for (size_t i = 0; i < rows.size(); ++i)
    if (RouteNameMatches(rows[i].match, rows[i].name, name) && (rows[i].code == kRouteAnyCode || rows[i].code == code))
      return static_cast<int>(i);
  return -1;
}

}  // namespace

TEST(MainRoutes, LongerNamesComeBeforeThePrefixesTheyBeginWith) {
  const struct {
    E_RouteMatch longMatch;
    const char* longer;
    const char* prefix;
  } cases[] = {
      {ROUTE_EXACT, "textbtn.menuorder", "textbtn.menu"},
      {ROUTE_EXACT, "textbtn.menulimitorder", "textbtn.menu"},
      {ROUTE_EXACT, "textbtn.menuhistory", "textbtn.menu"},
      {ROUTE_PREFIX, "BtnCHD_HJ", "BtnCHD"},
      {ROUTE_EXACT, "Jy_d1_n7_btn1", "Jy_d1_n7"},
      {ROUTE_EXACT, "Jy_d1_n11_btn1", "Jy_d1_n11"},
      {ROUTE_EXACT, "Fx_Node3_btn1", "Fx_Node3"},
      {ROUTE_EXACT, "Fx_Node5_btn1", "Fx_Node5"},
  };
  for (const auto& c : cases) {
    const int longer = RowIndex(c.longMatch, c.longer, MSG_BUTTON_UP);
    const int prefix = RowIndex(ROUTE_PREFIX, c.prefix, MSG_BUTTON_UP);
    ASSERT_GE(longer, 0) << c.longer;
    ASSERT_GE(prefix, 0) << c.prefix;
    EXPECT_LT(longer, prefix) << c.longer << " before " << c.prefix;
  }
}

TEST(MainRoutes, EventsMeetTheirRowsByNameAndCode) {
  const struct {
    const char* name;
    UINT code;
    bool found;
  } cases[] = {
      {"gridctrl_quote", MSG_BUTTON_DBLCLK, true},
      {"gridctrl_quote", MSG_BUTTON_SELECT, true},
      {"gridctrl_quote", MSG_MOUSE_RUP, true},
      {"gridctrl_quote", MSG_COMBO_SELECT, false},
      {"skin.wnd", 999, true},
      {"BtnCHD_HJ17", MSG_BUTTON_UP, true},
      {"BtnJG31", MSG_BUTTON_UP, true},
      {"Gp_tab3_rbtn2", MSG_BUTTON_UP, true},
      {"Gp_tab4_rbtn2", MSG_BUTTON_UP, false},  // no listing history tab 4
      {"Gp_tab4_Btn1", MSG_BUTTON_UP, false},
      {"taborder_gp", MSG_BUTTON_SELECT, false},  // names keep their case
      {"TabOrder_GP", MSG_BUTTON_SELECT, true},
      {"FindComb_PZ", MSG_COMBO_SELECT, true},
      {"Jy_n1_d1_edt1", MSG_CODEBOX, true},
      {"item_PreOrderDelAll", MSG_BUTTON_UP, true},
      {"item_MultTChart5", MSG_BUTTON_UP, true},
      {"KMONTH", MSG_BUTTON_UP, true},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstMatch(c.name, c.code) >= 0, c.found) << c.name << " " << c.code;
}

TEST(MainRoutes, EveryDividerTakesMoveReleaseAndPress) {
  for (const char* name : {"quotelistimg", "listviewimg", "quoetlist", "bigboarddiv", "listview", "listview1", "funds"})
    for (UINT code : {MSG_MOUSE_MOVE, MSG_MOUSE_LUP, MSG_MOUSE_LDOWN})
      EXPECT_GE(RowIndex(ROUTE_EXACT, name, code), 0) << name << " " << code;
}

TEST(MainRoutes, MenuItemsThatStoreAnActionCode) {
  const struct {
    const char* item;
    int code;
  } cases[] = {
      {"item_chd", 25},           {"item_Tgchd", 26},           {"item_Fxchd", 27},
      {"item_chdAll", 29},        {"item_GsIndexParam", 30},    {"item_gsindexnotes", 31},
      {"item_GsIndexDel", 32},    {"item_PreOrderDel", 36},     {"item_PreOrderSubmit", 37},
      {"ITEM_PREORDERSUBMITALL", 40}, {"item_preorderdelall", 41}, {"item_PreOrderDelSel", 42},
      {"item_PreOrderSubmitSel", 43},
      // The four rows of the chain compare with case; the modify item sets no code.
      {"ITEM_CHD", 0},            {"item_GsIndexModify", 0},    {"item_PreOrder", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(MenuActionCode(c.item), c.code) << c.item;
}

TEST(MainTimers, IdleLockAndQuickOrderTexts) {
  EXPECT_FALSE(IdleLockDue(1000, 0));  // no lock time: never
  EXPECT_FALSE(IdleLockDue(12, 1));
  EXPECT_TRUE(IdleLockDue(13, 1));  // just over a minute of 5-second ticks
  EXPECT_FALSE(IdleLockDue(60, 5));
  EXPECT_TRUE(IdleLockDue(61, 5));

  const struct {
    const char* answer;
    const char* shown;
  } cases[] = {
      {"提示:委托失败,资金不足:(-1203)", "委托失败,资金不足"},
      {"委托成功", "委托成功"},
      {":开头的冒号", ":开头的冒号"},
      {"超时,重登录确定订单是否成功!", "超时,重登录确定订单是否成功!"},
      {"提示:提示:重复:x", "重复"},
  };
  for (const auto& c : cases) EXPECT_EQ(QuickOrderResultText(c.answer), c.shown) << c.answer;
}
