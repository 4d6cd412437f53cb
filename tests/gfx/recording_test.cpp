// The recording canvas keeps calls in canvas coordinates.
#include <gtest/gtest.h>

#include "gfx/Canvas.h"

namespace gfx {
namespace {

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

}  // namespace
}  // namespace gfx
