// The recording canvas keeps calls in canvas coordinates.
#include <gtest/gtest.h>

#include "gfx/Canvas.h"

namespace gfx {
namespace {

// Plays drawing calls into a RecordingCanvas and reads back the list it keeps, with no pixels
// involved. Each drawing or clip call adds a record with the current translation already added to
// its points, rectangle and brush; Translate, Save and Restore add none but change what later
// records hold. Paths are split into one record per shape, and text is measured by a fixed rule
// instead of a real font.
TEST(RecordingCanvas, RecordsTranslatedCoordinates) {
  RecordingCanvas rc;
  rc.Translate(10, 20);
  rc.Save();
  rc.Translate(5, 5);
  rc.DrawLine(Pen{}, {1, 1}, {2, 2});
  rc.FillRect(Brush::Linear({0, 0}, {0, 10}, {}, {}), {0, 0, 3, 4});
  rc.IntersectClip({1, 1, 2, 2});
  rc.Restore();
  rc.Restore();  // unmatched: ignored
  rc.DrawText("提示", Font{}, {0, 0, 50, 20}, {HAlign::Center}, Color::Rgb(1, 2, 3));
  rc.Clear(Color::Rgb(9, 9, 9));

  const auto& ops = rc.Ops();
  ASSERT_EQ(ops.size(), 5u);
  EXPECT_EQ(ops[0].kind, "line");
  EXPECT_EQ(ops[0].points[0].x, 16);
  EXPECT_EQ(ops[0].points[1].y, 27);
  EXPECT_EQ(ops[1].kind, "fillrect");
  EXPECT_EQ(ops[1].rect.x, 15);
  EXPECT_EQ(ops[1].rect.h, 4);
  // The gradient's points move with the shape: 10 + 20 + 5 = 35.
  EXPECT_EQ(ops[1].brush.p2.y, 35);
  EXPECT_EQ(ops[2].kind, "clip");
  EXPECT_EQ(ops[2].rect.y, 26);
  EXPECT_EQ(ops[3].kind, "text");
  EXPECT_EQ(ops[3].text, "提示");
  EXPECT_EQ(ops[3].rect.x, 10);
  EXPECT_EQ(ops[3].format.h, HAlign::Center);
  EXPECT_EQ(ops[3].color, Color::Rgb(1, 2, 3));
  EXPECT_EQ(ops[4].kind, "clear");
  rc.ClearOps();
  EXPECT_TRUE(rc.Ops().empty());
}

TEST(RecordingCanvas, MeasureIsADeterministicEstimate) {
  RecordingCanvas rc;
  Font f{kDefaultFontFace, 12, false};
  struct Case {
    const char* text;
    float w, h;
  } cases[] = {
      {"", 0, 0},
      {"abcd", 24, 15},
      {"提示", 24, 15},
      {"ab\n提示信息", 48, 30},
  };
  for (const Case& k : cases) {
    SizeF s = rc.MeasureText(k.text, f);
    EXPECT_EQ(s.w, k.w) << k.text;
    EXPECT_EQ(s.h, k.h) << k.text;
  }
  EXPECT_GT(rc.MeasureText("abcd", Font{kDefaultFontFace, 12, true}).w, 24);
}


TEST(RecordingCanvas, KeepsEachShapeOfAPathAsItsOwnRecord) {
  RecordingCanvas rec;
  rec.Translate(10, 20);
  Path path;
  path.AddLine({0, 0}, {5, 0});
  path.AddRect({1, 2, 3, 4});
  const Pen pen{Color::Rgb(255, 0, 0), 1};
  rec.StrokePath(pen, path);
  rec.FillPath(Brush::Solid(Color::Rgb(0, 0, 255)), path);
  // The stroke gives two records, the fill only one.
  ASSERT_EQ(rec.Ops().size(), 3u);
  EXPECT_EQ(rec.Ops()[0].kind, "line");
  EXPECT_EQ(rec.Ops()[0].points[1].x, 15);
  EXPECT_EQ(rec.Ops()[1].kind, "rect");
  EXPECT_EQ(rec.Ops()[1].rect.y, 22);
  EXPECT_EQ(rec.Ops()[2].kind, "fillrect");  // a line has no inside
  EXPECT_EQ(rec.Ops()[2].rect.x, 11);
}

}  // namespace
}  // namespace gfx
