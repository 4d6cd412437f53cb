// Damage painting: a frame repaints only what changed into the window's
// retained picture, and the picture stays what a whole repaint would draw.
#include "DuiFixture.h"
#include "dui/DuiBackend.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiDamage.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiTabCtrl.h"
#include "dui/DuiTreeCtrl.h"
#include "dui/DuiWindowSurface.h"

namespace {

int Area(const std::vector<CRect>& rects) {
  int n = 0;
  for (const CRect& r : rects) n += r.Width() * r.Height();
  return n;
}

// Pixels where the retained picture differs from a whole repaint of the window now.
int DiffersFromWholePaint(const CDuiWindowSurface& surface, CDlgBase* dlg) {
  auto whole = CHeadlessBackend::RenderWindow(dlg);
  const gfx::Bitmap* kept = surface.GetBitmap();
  if (!whole || !kept || whole->Width() != kept->Width() || whole->Height() != kept->Height()) return -1;
  int n = 0;
  CRect where{whole->Width(), whole->Height(), 0, 0};
  for (int y = 0; y < whole->Height(); ++y)
    for (int x = 0; x < whole->Width(); ++x)
      if (whole->PixelAt(x, y) != kept->PixelAt(x, y)) {
        ++n;
        where = CDuiDamage::Bounds(where, {x, y, x + 1, y + 1});
      }
  if (n > 0) ADD_FAILURE() << n << " pixels differ within " << where.left << "," << where.top << "," << where.right << "," << where.bottom;
  return n;
}

}  // namespace

TEST(DuiDamage, OverlappingRectanglesFoldAndPastTheLimitTheNearestFold) {
  CDuiDamage d;
  EXPECT_TRUE(d.IsEmpty());
  d.Add({0, 0, 0, 10});  // empty: nothing
  EXPECT_TRUE(d.IsEmpty());
  d.Add({0, 0, 10, 10});
  d.Add({5, 5, 20, 20});    // overlaps the first: one box
  d.Add({30, 0, 40, 10});   // apart
  d.Add({15, 0, 35, 3});    // touches both: everything folds into one
  EXPECT_EQ(d.Rects({0, 0, 100, 100}), (std::vector<CRect>{{0, 0, 40, 20}}));

  // One more than the limit, far apart but for the last, beside the first:
  // those two fold, the rest stay where they are (a box around all of them
  // would repaint the whole area).
  CDuiDamage many;
  const int n = int(CDuiDamage::kMaxRects);
  for (int i = 0; i < n; ++i) many.Add({i * 100, i * 50, i * 100 + 5, i * 50 + 5});
  many.Add({7, 0, 12, 5});
  const std::vector<CRect> kept = many.Rects({0, 0, 10000, 10000});
  ASSERT_EQ(kept.size(), CDuiDamage::kMaxRects);
  EXPECT_NE(std::find(kept.begin(), kept.end(), CRect{0, 0, 12, 5}), kept.end());
  EXPECT_EQ(Area(kept), (n - 1) * 25 + 60);

  // Clipped to the client area; a damaged whole window is the client area.
  CDuiDamage edge;
  edge.Add({-5, -5, 5, 5});
  edge.Add({200, 200, 300, 300});
  EXPECT_EQ(edge.Rects({0, 0, 100, 100}), (std::vector<CRect>{{0, 0, 5, 5}}));
  edge.AddAll();
  EXPECT_EQ(edge.Rects({0, 0, 100, 100}), (std::vector<CRect>{{0, 0, 100, 100}}));
}

class DamageTest : public DuiFixture {
 protected:
  void SetUp() override {
    DuiFixture::SetUp();
    dlg = DuiSystem::CreateDialogByName("dlg_all");
    ASSERT_NE(dlg, nullptr);
    dlg->ShowWindow(SW_SHOW);
    grid = dynamic_cast<CDuiGridCtrl*>(dlg->GetControl("gridctrl_order"));
    combo = dynamic_cast<CDuiComboBox*>(dlg->GetControl("combo.a"));
    ASSERT_TRUE(grid && combo);
    // The first frame paints the whole window.
    EXPECT_EQ(surface.Repaint(*dlg), (std::vector<CRect>{{0, 0, 800, 600}}));
  }
  CDlgBase* dlg = nullptr;
  CDuiGridCtrl* grid = nullptr;
  CDuiComboBox* combo = nullptr;
  CDuiWindowSurface surface;
};

TEST_F(DamageTest, EachChangeRepaintsOnlyItsPartAndThePictureMatchesAWholeRepaint) {
  const int window = 800 * 600;
  CRect row1;
  ASSERT_TRUE(grid->GetRowRect(1, row1));
  struct Step {
    const char* what;
    std::function<void()> change;
    int maxArea;  // the most the frame may repaint
  };
  const Step steps[] = {
      {"a text's title", [&] { dlg->GetControl("text.title")->SetAttribute("title", "行情 12:00:01"); }, 290 * 24},
      {"a grid cell: that cell only",
       [&] { grid->SetSubItem(1, 2, "70111.00", gfx::Color::Rgb(0xFF, 0, 0)); },
       grid->GetShownColumnWidth(2) * row1.Height()},
      {"a grid row's colour: its row only",
       [&] { grid->SetRowTextColor(1, gfx::Color::Rgb(0, 0xFF, 0)); }, row1.Width() * row1.Height()},
      {"a control hidden", [&] { dlg->GetControl("pic.a")->SetVisible(FALSE); }, 40 * 40},
      {"a control moved", [&] {
         dlg->GetControl("btn.fill")->SetPositionText("20,44,140,78");
         dlg->GetControl("btn.fill")->UpdateControl();
       }, 2 * 120 * 34},
      {"the drop list opens over other controls", [&] { combo->OpenDropList(); }, window / 4},
      {"its hot item moves", [&] { combo->OnDropListHover(600, 90); }, window / 4},
      {"the drop list closes", [&] { combo->CloseDropList(); }, window / 4},
      {"the date picker's calendar opens and closes", [&] {
         auto* date = dynamic_cast<CDuiDropDown*>(dlg->GetControl("date.a"));
         date->OpenDropList();
         surface.Repaint(*dlg);
         date->CloseDropList();
       }, window / 2},
      {"the focus moves", [&] { dlg->GetControl("edit.a")->SetFocus(); }, window / 8},
      {"an edit's text", [&] { dlg->GetControl("edit.a")->SetAttribute("title", "AG100 买入"); }, 200 * 30},
      {"a radio button of a group", [&] { dlg->GetControl("radio.b")->SetAttribute("check", "1"); }, 2 * 110 * 24},
      {"a progress bar", [&] { dlg->GetControl("progress.a")->SetAttribute("value", "75"); }, 200 * 16},
      {"a tree folds and selects", [&] {
         auto* tree = dynamic_cast<CDuiTreeCtrl*>(dlg->GetControl("tree.a"));
         tree->ToggleNode("jy", false);
         tree->SetSelectNode("fx");
       }, 190 * 180},
      {"a grid row selected", [&] { grid->SetSelectRow(0); }, 780 * 280},
      {"a grid row deleted", [&] { grid->DeleteRow(0); }, 780 * 280},
      {"another tab", [&] { dynamic_cast<CDuiTabCtrl*>(dlg->GetControl("tab.a"))->SetSelectItem(1); }, 380 * 180},
      {"the window grows", [&] { dlg->MoveWindow(0, 0, 820, 640); }, 820 * 640},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    const std::vector<CRect> painted = surface.Repaint(*dlg);
    EXPECT_FALSE(painted.empty());
    EXPECT_LE(Area(painted), s.maxArea);
    EXPECT_EQ(DiffersFromWholePaint(surface, dlg), 0);
  }
}

TEST_F(DamageTest, NothingChangedRepaintsNothing) {
  EXPECT_TRUE(surface.Repaint(*dlg).empty());
  // A control in a cell keeps its place from one layout to the next.
  CControlBase* btn = DuiSystem::CreateControlByName("button", dlg, grid);
  ASSERT_NE(btn, nullptr);
  btn->SetAttribute("pos", "2,2,-2,-2");
  btn->SetAttribute("title", "撤单");
  ASSERT_TRUE(grid->SetSubItemControl(0, 3, btn));
  EXPECT_FALSE(surface.Repaint(*dlg).empty());
  EXPECT_TRUE(surface.Repaint(*dlg).empty());
  // Nor does a change out of sight: a tab page not selected, a hidden control.
  dlg->GetControl("pic.a")->SetVisible(FALSE);
  surface.Repaint(*dlg);
  dlg->GetControl("tab.two.text")->SetAttribute("title", "第二页 - 已改");
  dlg->GetControl("pic.a")->SetAttribute("image", "skin:IDB_ICON_INFO");
  EXPECT_TRUE(surface.Repaint(*dlg).empty());
  // Nor a text set to what it shows.
  dlg->GetControl("text.title")->SetAttribute("title", "x");
  surface.Repaint(*dlg);
  dlg->GetControl("text.title")->SetAttribute("title", "x");
  EXPECT_TRUE(surface.Repaint(*dlg).empty());
  // A cell written with what it shows asks for no frame either, nor a
  // picture given the image it shows (the link lamps, on every quote).
  grid->SetSubItem(0, 0, grid->GetSubItemText(0, 0));
  EXPECT_TRUE(surface.Repaint(*dlg).empty());
  dlg->GetControl("pic.a")->SetVisible(TRUE);
  surface.Repaint(*dlg);
  dlg->GetControl("pic.a")->SetAttribute("image", "skin:IDB_ICON_INFO");
  EXPECT_TRUE(surface.Repaint(*dlg).empty());
  // A row out of sight changes nothing on the screen.
  for (int i = 0; i < 40; ++i) grid->InsertRow(-1, "row" + std::to_string(i));
  surface.Repaint(*dlg);
  grid->SetSubItem(39, 0, "out of sight");
  EXPECT_TRUE(surface.Repaint(*dlg).empty());
  EXPECT_EQ(DiffersFromWholePaint(surface, dlg), 0);
}

TEST_F(DamageTest, AWholeFrameIsAskedForWhenTheWindowShowsAgain) {
  dlg->ShowWindow(SW_HIDE);
  dlg->ShowWindow(SW_SHOW);
  EXPECT_EQ(surface.Repaint(*dlg), (std::vector<CRect>{{0, 0, 800, 600}}));
}
