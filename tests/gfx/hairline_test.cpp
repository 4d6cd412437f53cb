// The canvas's own anti-aliased one-pixel polyline against cairo's stroke of
// the same line: the same pixels inked, each within a few levels of cairo's.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "PixelProbe.h"
#include "gfx/Canvas.h"

namespace gfx {
namespace {

const Color kBlack = Color::Rgb(0, 0, 0);
const Color kYellow = Color::Rgb(255, 255, 0);
constexpr int kW = 64, kH = 48;
constexpr int kSliver = 12;

// cairo's stroke as the canvas set it up before it drew lines itself: pixel
// centres on whole coordinates, flat ends, mitred joins.
void CairoStroke(Bitmap& bmp, const std::vector<PointF>& pts, PointF move, const RectF* clip) {
  auto* cr = cairo_create(static_cast<cairo_surface_t*>(bmp.CairoSurface()));
  cairo_translate(cr, move.x, move.y);
  if (clip) {
    cairo_rectangle(cr, clip->x, clip->y, clip->w, clip->h);
    cairo_clip(cr);
  }
  cairo_set_line_width(cr, 1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_move_to(cr, pts[0].x + 0.5, pts[0].y + 0.5);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x + 0.5, pts[i].y + 0.5);
  cairo_set_source_rgb(cr, 1, 1, 0);
  cairo_stroke(cr);
  cairo_destroy(cr);
  cairo_surface_mark_dirty(static_cast<cairo_surface_t*>(bmp.CairoSurface()));
}

struct Case {
  const char* name;
  std::vector<PointF> pts;
  PointF move;
  bool clipped;
  int width = kW;
};

TEST(Hairline, InksThePixelsCairosStrokeInksAndNearlyAsMuch) {
  std::vector<PointF> chart;  // a chart's line: one point a pixel, steep and flat
  for (int x = 0; x < 60; ++x)
    chart.push_back({float(x + 2), float(std::lround(24 + 18 * std::sin(x / 3.0)))});
  const Case cases[] = {
      {"flat", {{3, 10}, {60, 10}}, {0, 0}, false},
      {"upright", {{20, 2}, {20, 45}}, {0, 0}, false},
      {"shallow and steep", {{2, 40}, {61, 31}, {50, 2}}, {0, 0}, false},
      {"right angle (mitre)", {{5, 5}, {40, 5}, {40, 40}}, {0, 0}, false},
      {"hairpin (bevel)", {{5, 10}, {58, 14}, {5, 18}}, {0, 0}, false},
      {"fractional points",
       {{3.3f, 4.7f}, {30.6f, 40.2f}, {45.25f, 7.8f}, {61.9f, 44.1f}},
       {0, 0},
       false},
      {"repeated point", {{4, 30}, {20, 12}, {20, 12}, {40, 35}}, {0, 0}, false},
      {"chart line", chart, {0, 0}, false},
      {"chart line moved and clipped", chart, {3, -2}, true},
      // Far along a wide chart, where rounding carries a piece's edge a hair
      // left of the piece's own pixels.
      {"sharp turn far along",
       {{324.862488f - 0.5f, 172.807968f - 160.5f},
        {330.5f, 191.221191f - 160.5f},
        {337.137512f - 0.5f, 172.807968f - 160.5f}},
       {0, 0},
       false,
       344},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const RectF clip{10, 6, 40, 30};
    Bitmap ours(k.width, kH), theirs(k.width, kH);
    for (Bitmap* b : {&ours, &theirs}) MakeCairoCanvas(*b)->Clear(kBlack);
    {
      auto c = MakeCairoCanvas(ours);
      c->Translate(k.move.x, k.move.y);
      if (k.clipped) c->IntersectClip(clip);
      c->DrawPolyline(Pen{kYellow, 1}, k.pts);
    }
    CairoStroke(theirs, k.pts, k.move, k.clipped ? &clip : nullptr);
    int inked = 0, worst = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < k.width; ++x) {
        int want = theirs.PixelAt(x, y).r, got = ours.PixelAt(x, y).r;
        inked += want > 0;
        // Slivers cairo's sampling sees or misses hold a few levels only.
        if (std::max(got, want) > kSliver) {
          EXPECT_EQ(got > 0, want > 0)
              << "pixel " << x << "," << y << ": " << got << " against " << want;
        }
        worst = std::max(worst, std::abs(got - want));
      }
    EXPECT_GT(inked, 20);
    EXPECT_LE(worst, 24);
  }
}

TEST(Hairline, LeavesEverythingOutsideTheClipAndUnderTranslucentPensToCairo) {
  Bitmap bmp(kW, kH);
  auto c = MakeCairoCanvas(bmp);
  c->Clear(kBlack);
  c->Save();
  c->IntersectClip({10, 10, 20, 20});
  c->DrawPolyline(Pen{kYellow, 1}, {{0, 0}, {63, 47}, {0, 47}});
  c->Restore();
  EXPECT_EQ(test::InkIn(bmp, 0, 0, kW, 10, kBlack), 0);
  EXPECT_EQ(test::InkIn(bmp, 0, 30, kW, kH, kBlack), 0);
  EXPECT_GT(test::InkIn(bmp, 10, 10, 30, 30, kBlack), 10);
  // Two clip rectangles, a dash, a translucent pen or a line from far away:
  // still drawn, by cairo.
  c->Clear(kBlack);
  c->DrawPolyline(Pen{Color::Argb(128, 255, 255, 0), 1}, {{2, 2}, {60, 40}});
  c->DrawPolyline(Pen{kYellow, 1, DashStyle::Dash}, {{2, 40}, {60, 2}});
  EXPECT_GT(test::InkIn(bmp, 0, 0, kW, kH, kBlack), 80);
  c->Clear(kBlack);
  c->DrawPolyline(Pen{kYellow, 1}, {{-3e6f, 20}, {3e6f, 20}});
  EXPECT_EQ(test::InkIn(bmp, 0, 20, kW, 21, kBlack), kW);
}

}  // namespace
}  // namespace gfx
