// The issue-market navigation: which panels show and which page code the selection gives.
#include <gtest/gtest.h>

#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "shell/NavMap.h"
#include "skin/EmbeddedSkin.h"

namespace {

class NavMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterKorvaneSkin();
    new DuiSystem(nullptr, 0, kEmbeddedSkinName, 1115, 102, "");
    dlg = DuiSystem::CreateDialogByName("dlg_main");
    ASSERT_NE(dlg, nullptr);
    // Any four controls of the window serve as the panels.
    jy = dlg->GetControl("Tree1");
    buy = dlg->GetControl("Tree2");
    sell = dlg->GetControl("Tree3");
    js = dlg->GetControl("Tree4");
    for (CControlBase* c : {jy, buy, sell, js}) c->SetVisible(FALSE);
    map.AddCategory("交易", Entry("divJyTree", jy));
    map.AddItem("交易", "买入", Entry("买入", buy));
    map.AddItem("交易", "卖出", Entry("卖出", sell));
    map.AddCategory("交收", Entry("divJsTree", js));
  }
  void TearDown() override { DuiSystem::Release(); }

  static stuNavEntry Entry(const std::string& text, CControlBase* panel) {
    stuNavEntry e;
    e.text = text;
    e.panel = panel;
    return e;
  }

  CDlgBase* dlg = nullptr;
  CControlBase *jy = nullptr, *buy = nullptr, *sell = nullptr, *js = nullptr;
  CNavMap map;
};

}  // namespace

TEST_F(NavMapTest, PageCodesOfTheSelection) {
  EXPECT_EQ(map.GetPageCode(), NAV_PAGE_NONE);
  const struct {
    const char* category;
    const char* item;
    int code;
  } cases[] = {{"交易", "买入", 1},     {"交易", "卖出", 2},        {"交易", "双向委托", 3}, {"交易", "预埋单", 5},
               {"交收", "提货申请", 41}, {"交收", "买入", -1},       {"发行", "申购", -1},    {"托管", "预埋单", -1}};
  for (const auto& c : cases) {
    map.Select(c.category, c.item);
    EXPECT_EQ(map.GetPageCode(), c.code) << c.category << "/" << c.item;
  }
}

TEST_F(NavMapTest, SelectingMovesThePanelsShown) {
  map.Select("交易", "买入");
  EXPECT_TRUE(jy->GetVisible());
  EXPECT_TRUE(buy->GetVisible());
  map.Select("交易", "卖出");
  EXPECT_TRUE(jy->GetVisible());
  EXPECT_FALSE(buy->GetVisible());
  EXPECT_TRUE(sell->GetVisible());
  // An empty item shows the current selection again and changes nothing.
  map.HideAll();
  map.Select("交易", "");
  EXPECT_EQ(map.CurrentItem(), "卖出");
  EXPECT_TRUE(sell->GetVisible());
  // A category never added still becomes the selection; nothing shows.
  map.Select("发行", "申购");
  EXPECT_FALSE(sell->GetVisible());
  EXPECT_FALSE(jy->GetVisible());
  EXPECT_EQ(map.CurrentCategory(), "发行");
}

TEST_F(NavMapTest, EmptyItemShowsTheFirstItemInKeyOrder) {
  map.ShowEntry("交易", "", true);
  // "买入" (E4 B9 B0 ...) sorts before "卖出" (E5 8D 96 ...) by the bytes of their text.
  EXPECT_EQ(map.CurrentItem(), "买入");
  EXPECT_TRUE(buy->GetVisible());
  EXPECT_TRUE(jy->GetVisible());
}

TEST_F(NavMapTest, ItemsOnlyUnderACategoryWithAPanel) {
  map.AddCategory("托管", Entry("divTgTree", nullptr));
  map.AddItem("托管", "托管申请", Entry("托管申请", buy));
  map.Select("托管", "托管申请");
  EXPECT_FALSE(buy->GetVisible());
  // Adding a category again drops its items.
  map.AddCategory("交易", Entry("divJyTree", jy));
  map.Select("交易", "买入");
  EXPECT_TRUE(jy->GetVisible());
  EXPECT_FALSE(buy->GetVisible());
}

TEST(FindByName, ExactAndCaseSensitive) {
  int a = 1, b = 2;
  const std::map<std::string, int*> registry = {{"dlg_UserRegist", &a}, {"SLChart", &b}};
  EXPECT_EQ(FindByName("SLChart", registry), &b);
  EXPECT_EQ(FindByName("slchart", registry), nullptr);
  EXPECT_EQ(FindByName("", registry), nullptr);
}
