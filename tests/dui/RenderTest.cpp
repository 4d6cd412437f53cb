#include <filesystem>

#include "DuiFixture.h"
#include "dui/DuiBackend.h"
#include "dui/DuiGridCtrl.h"

using RenderTest = DuiFixture;

namespace {

bool IsRed(const gfx::Color& c) { return c.r > 180 && c.g < 90 && c.b < 90; }
bool IsGreen(const gfx::Color& c) { return c.g > 110 && c.r < 90 && c.b < 90; }
bool IsDark(const gfx::Color& c) { return c.r + c.g + c.b < 200; }

int CountPixels(const gfx::Bitmap& bmp, CRect r, bool (*pred)(const gfx::Color&)) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (pred(bmp.PixelAt(x, y))) ++n;
  return n;
}

}  // namespace

TEST_F(RenderTest, EveryControlKindRendersWithItsColours) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_all");
  ASSERT_NE(dlg, nullptr);
  dlg->ShowWindow(SW_SHOW);
  auto bmp = CHeadlessBackend::RenderWindow(dlg);
  ASSERT_NE(bmp, nullptr);
  ASSERT_EQ(bmp->Width(), 800);
  ASSERT_EQ(bmp->Height(), 600);

  // Window background, a button's fill, the progress bar's two parts, the
  // selected tab, a skin picture scaled into its place.
  EXPECT_EQ(bmp->PixelAt(795, 5), gfx::Color::Rgb(0xF0, 0xF0, 0xF0));
  EXPECT_EQ(bmp->PixelAt(14, 44), gfx::Color::Rgb(0x20, 0x60, 0xC0));
  EXPECT_EQ(bmp->PixelAt(400, 96), gfx::Color::Rgb(0x3C, 0xB3, 0x71));
  EXPECT_EQ(bmp->PixelAt(580, 96), gfx::Color::Rgb(0xDD, 0xDD, 0xDD));
  EXPECT_EQ(bmp->PixelAt(14, 123), gfx::Color::Rgb(0x2D, 0x7D, 0xD2));
  EXPECT_EQ(bmp->PixelAt(620, 140), gfx::Color::Rgb(0, 0, 255));

  // Grid: header 26 px, rows of 24 from y 336; column 1 spans x 110..190.
  CRect redCell{110, 336, 190, 360}, greenRow{10, 360, 310, 384};
  EXPECT_GT(CountPixels(*bmp, redCell, IsRed), 10);
  EXPECT_GT(CountPixels(*bmp, greenRow, IsGreen), 10);
  EXPECT_EQ(CountPixels(*bmp, greenRow, IsRed), 0);
  // The Chinese title has ink.
  EXPECT_GT(CountPixels(*bmp, {10, 8, 300, 32}, IsDark), 40);

  std::string path = (std::filesystem::temp_directory_path() / ("dui_all_" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(driver.SaveWindowPng(dlg, path));
  auto img = gfx::Image::Load(path);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->Width(), 800);
  std::filesystem::remove(path);
}

TEST_F(RenderTest, TextsGoThroughTheCanvasWithTheChineseFace) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_all");
  gfx::RecordingCanvas rec;
  dlg->Paint(rec);
  bool title = false, cell = false;
  for (const auto& op : rec.Ops()) {
    if (op.kind != "text") continue;
    if (op.text == "交易客户端") {
      title = true;
      EXPECT_EQ(op.font.face, "WenQuanYi Micro Hei");
      EXPECT_EQ(op.font.pixelSize, 18.0f);
    }
    if (op.text == "买入" && op.rect.y >= 310) {  // the grid cell, not the tree node
      cell = true;
      EXPECT_EQ(op.color, gfx::Color::Rgb(255, 0, 0));
    }
    EXPECT_NE(op.text, "secret");  // password edits show stars
  }
  EXPECT_TRUE(title);
  EXPECT_TRUE(cell);
}

TEST_F(RenderTest, LongGridPaintsOnlyTheRowsThatFit) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_grid");
  auto* grid = dynamic_cast<CDuiGridCtrl*>(dlg->GetControl("gridctrl_quote"));
  for (int r = 0; r < 1000; ++r) grid->SetSubItem(grid->InsertRow(-1), 0, "R" + std::to_string(r));
  dlg->ShowWindow(SW_SHOW);
  // The wheel scrolls three rows a notch and stops at the last page.
  const CRect rc = grid->GetRect();
  const int x = (rc.left + rc.right) / 2, y = (rc.top + rc.bottom) / 2;
  ASSERT_TRUE(driver.Wheel(dlg, x, y, 166));
  ASSERT_TRUE(driver.Wheel(dlg, x, y, 1));
  EXPECT_EQ(grid->GetTopRow(), 501);
  ASSERT_TRUE(driver.Wheel(dlg, x, y, 5000));
  // 700 px high, 26 px header, 22 px rows: 30 whole rows show.
  EXPECT_EQ(grid->GetTopRow(), 1000 - (700 - 26) / 22);
  grid->SetTopRow(500);
  gfx::RecordingCanvas rec;
  dlg->Paint(rec);
  int rows = 0;
  for (const auto& op : rec.Ops())
    if (op.kind == "text" && op.text.rfind("R", 0) == 0) {
      ++rows;
      EXPECT_GE(std::stoi(op.text.substr(1)), 500);
    }
  // 700 px high, 26 px header, 22 px rows.
  EXPECT_EQ(rows, (700 - 26 + 21) / 22);
}

TEST_F(RenderTest, HiddenControlsAreNotPainted) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_simple");
  gfx::RecordingCanvas rec;
  dlg->Paint(rec);
  for (const auto& op : rec.Ops()) EXPECT_NE(op.text, "隐藏");
}
