// Dragging the dividers of the spot area: the panes move and the split is kept
// in "config.ini", never beyond the window.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "base/PrivateProfile.h"
#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "shell/MainAreaLayout.h"
#include "shell/MainHandler.h"
#include "skin/EmbeddedSkin.h"

namespace {

// Runs the real main dialog against a home folder of its own. SetUp and TearDown surround each
// test, so a split saved by one cannot become the starting layout of the next.
class SplitterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = (std::filesystem::temp_directory_path() / ("korvane-split-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(home);
    // Set before the toolkit, dialog and handler exist, so that the split they save lands in the
    // config.ini that Saved() reads.
    setenv("KORVANE_HOME", home.c_str(), 1);
    RegisterKorvaneSkin();
    new DuiSystem(nullptr, 0, kEmbeddedSkinName, 1115, 102, "");
    dlg = DuiSystem::CreateDialogByName("dlg_main");
    // A fatal failure here skips the test body but still runs TearDown, so the toolkit is released
    // and the folder removed.
    ASSERT_NE(dlg, nullptr);
    dlg->ShowWindow(SW_MAXIMIZE);
    handler = new CDuiHandlerMain();
    handler->SetDialog(dlg);
    DuiSystem::AddHandler(dlg, handler, "", FALSE);
    handler->OnInit();
  }
  void TearDown() override {
    DuiSystem::Release();
    std::filesystem::remove_all(home);
  }

  // Hands the message straight to the handler, so the control name and the point are independent
  // inputs and no real pointer is needed.
  void Mouse(const std::string& name, UINT code, int x, int y) {
    handler->OnDuiMessage(0, name, code, 0, MakePointParam(x, y));
  }
  // Reads the file again on each call: the tests check what was stored, not what the handler
  // remembers.
  std::string Saved(const char* key) {
    std::string value;
    base::GetPrivateProfileString("System", key, "", &value, 100, home + "/config.ini");
    return value;
  }
  std::string Pos(const std::string& name) { return dlg->GetControl(name)->GetPositionText(); }

  std::string home;
  CDlgBase* dlg = nullptr;
  CDuiHandlerMain* handler = nullptr;
};

}  // namespace

TEST_F(SplitterTest, DraggingTheVerticalDividerMovesThePanesAndKeepsTheSplit) {
  const CRect screen = DuiSystem::GetScreenRect();
  const int x = DefaultSplitX(screen.Width()), y = screen.Height() / 2;
  // A press 30 pixels beside the divider still grabs it; 100 pixels above the middle keeps it
  // clear of the horizontal one.
  Mouse("quoetlist", MSG_MOUSE_LDOWN, x + 30, y - 100);
  Mouse("quoetlist", MSG_MOUSE_LUP, 700, y - 100);
  EXPECT_EQ(Saved("X"), "700");
  // Nine characters cover left, top and right; the bottom edge depends on the screen height. The
  // neighbouring pane starts one pixel further, at 701.
  EXPECT_EQ(Pos("quoetlist").substr(0, 9), "0,88,700,");
  EXPECT_EQ(Pos("quotelistimg").substr(0, 7), "701,88,");
}

TEST_F(SplitterTest, NearBothDividersTheControlDecidesWhichOneMoves) {
  const CRect screen = DuiSystem::GetScreenRect();
  const int x = DefaultSplitX(screen.Width()), y = screen.Height() / 2;
  Mouse("listview", MSG_MOUSE_LDOWN, x + 10, y + 10);
  Mouse("listview", MSG_MOUSE_LUP, x + 10, 600);
  EXPECT_EQ(Saved("Y"), "600");
  // The release stores both coordinates, so X holds the untouched default although only Y was
  // dragged.
  EXPECT_EQ(Saved("X"), std::to_string(x));
  // A press far from both dividers drags nothing.
  Mouse("quoetlist", MSG_MOUSE_LDOWN, 5, 5);
  Mouse("quoetlist", MSG_MOUSE_LUP, 300, 300);
  EXPECT_EQ(Saved("X"), std::to_string(x));
}

TEST_F(SplitterTest, ADividerReleasedOutsideTheWindowStopsAtItsEdge) {
  const CRect window = dlg->GetWindowRect();
  const int x = DefaultSplitX(window.Width()), y = window.Height() / 2;
  Mouse("quotelistimg", MSG_MOUSE_LDOWN, x, y - 50);
  Mouse("quotelistimg", MSG_MOUSE_LUP, window.Width() + 5000, y - 50);
  // The reachable range ends one pixel inside the window: width + 5000 becomes width - 1, and
  // below, -300 becomes 1.
  EXPECT_EQ(Saved("X"), std::to_string(window.Width() - 1));
  Mouse("listviewimg", MSG_MOUSE_LDOWN, 40, y);
  Mouse("listviewimg", MSG_MOUSE_LUP, 40, -300);
  EXPECT_EQ(Saved("Y"), "1");
}

TEST_F(SplitterTest, DefaultLayoutComesBackWithoutWritingTheSplit) {
  const CRect window = dlg->GetWindowRect();
  const int x = DefaultSplitX(window.Width()), y = window.Height() / 2;
  const std::string original = Pos("quoetlist");
  Mouse("quoetlist", MSG_MOUSE_LDOWN, x, y - 50);
  Mouse("quoetlist", MSG_MOUSE_LUP, 500, y - 50);
  handler->OnDuiMessage(0, "textbtn.poschangebottom", MSG_BUTTON_UP, 0, 0);
  // Guards the next step: if the drag had moved nothing, restoring the default would prove
  // nothing.
  ASSERT_NE(Pos("quoetlist"), original);
  handler->OnDuiMessage(0, "item_DefLayout", MSG_BUTTON_UP, 0, 0);
  EXPECT_EQ(Pos("quoetlist"), original);
  EXPECT_EQ(Pos("listview"), "0," + std::to_string(y + 3) + ",-0,-26");
  // The default positions apply to the window alone; the file still holds the dragged 500.
  EXPECT_EQ(Saved("X"), "500");
}

TEST_F(SplitterTest, HidingTheQuoteListGivesTheBoardTheUpperPart) {
  const std::string funds = Pos("funds"), board = Pos("bigboarddiv");
  EXPECT_EQ(handler->OnDuiMessage(0, "button.chartmax", MSG_BUTTON_UP, 0, 0), 1);
  EXPECT_FALSE(dlg->GetControl("quoetlist")->GetVisible());
  EXPECT_FALSE(dlg->GetControl("listview")->GetVisible());
  EXPECT_EQ(Pos("bigboarddiv"), "0,88,-0,-26");
  EXPECT_EQ(Pos("funds"), "0,33,-0,87");
  // The same button works as a toggle, and the second press must bring back exactly the positions
  // recorded at the start.
  handler->OnDuiMessage(0, "button.chartmax", MSG_BUTTON_UP, 0, 0);
  EXPECT_TRUE(dlg->GetControl("quoetlist")->GetVisible());
  EXPECT_EQ(Pos("bigboarddiv"), board);
  EXPECT_EQ(Pos("funds"), funds);
}
