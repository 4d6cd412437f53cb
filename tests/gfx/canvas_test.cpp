// Shapes, fills, pens, clipping and translation on the cairo canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "PixelProbe.h"
#include "gfx/Canvas.h"

namespace gfx {
namespace {

using test::InkIn;
using test::Near;

// Opaque colours with channels of 0 or 255 come through premultiplied storage unchanged, so most
// tests can compare them exactly.
const Color kWhite = Color::Rgb(255, 255, 255);
const Color kRed = Color::Rgb(255, 0, 0);
const Color kBlue = Color::Rgb(0, 0, 255);

TEST(Bitmap, StartsTransparentAndClampsSize) {
  Bitmap bmp(4, 3);
  EXPECT_EQ(bmp.Width(), 4);
  EXPECT_EQ(bmp.Height(), 3);
  EXPECT_EQ(bmp.PixelAt(1, 1), Color::Argb(0, 0, 0, 0));
  // Reads outside the bitmap return transparent black, on either side of the range.
  EXPECT_EQ(bmp.PixelAt(-1, 0), Color::Argb(0, 0, 0, 0));
  EXPECT_EQ(bmp.PixelAt(4, 0), Color::Argb(0, 0, 0, 0));
  // Each side is clamped on its own: -5 becomes 0 and 2^30 becomes the limit. With no width there
  // are no pixels, however tall the bitmap is.
  Bitmap bad(-5, 1 << 30);
  EXPECT_EQ(bad.Width(), 0);
  EXPECT_EQ(bad.Height(), Image::kMaxImageSide);
}

// Pixels are stored multiplied by their alpha, which loses precision. At alpha 128 a red of 200 is
// stored as about 100 and reads back as about 199, hence the comparison with a tolerance.
TEST(Bitmap, PixelAtUndoesPremultiplication) {
  Bitmap bmp(2, 2);
  auto c = MakeCairoCanvas(bmp);
  c->Clear(Color::Argb(128, 200, 100, 50));
  Color px = bmp.PixelAt(0, 0);
  EXPECT_TRUE(Near(px, Color::Argb(128, 200, 100, 50))) << ::testing::PrintToString(px);
}

TEST(CairoCanvas, FillRectCoversWholePixelsOnly) {
  Bitmap bmp(20, 20);
  auto c = MakeCairoCanvas(bmp);
  c->Clear(kWhite);
  // The rectangle is x, y, width, height with the far edges left out: columns 5 to 14 and rows 5
  // to 8.
  c->FillRect(Brush::Solid(kRed), {5, 5, 10, 4});
  EXPECT_EQ(bmp.PixelAt(5, 5), kRed);
  EXPECT_EQ(bmp.PixelAt(14, 8), kRed);
  EXPECT_EQ(bmp.PixelAt(4, 5), kWhite);
  EXPECT_EQ(bmp.PixelAt(15, 5), kWhite);
  EXPECT_EQ(bmp.PixelAt(5, 9), kWhite);
}

// Centred on y = 4 exactly, a one-pixel stroke would half cover rows 3 and 4. The canvas treats
// whole coordinates as pixel centres for such a pen, so row 4 gets the full colour.
TEST(CairoCanvas, OnePixelLineOnWholeCoordinateFillsOneRow) {
  Bitmap bmp(20, 10);
  auto c = MakeCairoCanvas(bmp);
  c->Clear(kWhite);
  c->DrawLine(Pen{kBlue, 1}, {2, 4}, {18, 4});
  EXPECT_EQ(bmp.PixelAt(10, 4), kBlue);
  EXPECT_EQ(bmp.PixelAt(10, 3), kWhite);
  EXPECT_EQ(bmp.PixelAt(10, 5), kWhite);
}

TEST(CairoCanvas, HalfPixelPenStaysOnItsRowAndKeepsVisibleDashes) {
  Bitmap bmp(40, 10);
  auto c = MakeCairoCanvas(bmp);
  c->Clear(kWhite);
  c->DrawLine(Pen{kBlue, 0.5f, DashStyle::Dash}, {0, 4}, {40, 4});
  // Whole coordinates are pixel centres for a thin stroke, so the dashes (3 on,
  // 1 off) run from x = 0.5: pixels 1, 2 and 5, 6 are inside dashes, 3 and 4
  // each half in the gap.
  for (int x = 0; x < 40; ++x) {
    EXPECT_EQ(bmp.PixelAt(x, 3), kWhite);
    EXPECT_EQ(bmp.PixelAt(x, 5), kWhite);
  }
  // Blue on white lowers only red and green, so the missing red measures coverage. Half a pixel of
  // pen gives about 128, and a pixel that is also half in a gap about 64, below the three-quarter
  // bound of about 96.
  auto ink = [&](int x) { return 255 - bmp.PixelAt(x, 4).r; };
  EXPECT_GT(ink(1), 100);
  EXPECT_EQ(ink(1), ink(2));
  EXPECT_EQ(ink(5), ink(1));
  EXPECT_LT(ink(3), ink(1) * 3 / 4);
  EXPECT_LT(ink(4), ink(1) * 3 / 4);
}

// Unlike a fill, an outline also covers the far edge: x = 2 with width 10 draws columns 2 and 12,
// so the figure is 11 pixels wide.
TEST(CairoCanvas, DrawRectOutlinesBothEdgesInclusive) {
  Bitmap bmp(20, 20);
  auto c = MakeCairoCanvas(bmp);
  c->Clear(kWhite);
  c->DrawRect(Pen{kBlue, 1}, {2, 2, 10, 10});
  EXPECT_EQ(bmp.PixelAt(2, 6), kBlue);
  EXPECT_EQ(bmp.PixelAt(12, 6), kBlue);
  EXPECT_EQ(bmp.PixelAt(6, 12), kBlue);
  EXPECT_EQ(bmp.PixelAt(6, 6), kWhite);
  EXPECT_EQ(bmp.PixelAt(13, 6), kWhite);
}

// Dash lengths scale with the pen width. A dash is 3 widths on and 1 off, so 6 and 2 pixels here;
// a dot is 1 and 1, so 2 and 2. With dashes, pixels 6 and 7 of each run of 8 stay white.
TEST(CairoCanvas, DashedLineHasGapsSolidHasNone) {
  struct Case {
    DashStyle dash;
    int onRun, offRun;  // in pixels, for a 2-pixel pen
  } cases[] = {{DashStyle::Dash, 6, 2}, {DashStyle::Dot, 2, 2}};
  for (const Case& k : cases) {
    Bitmap bmp(60, 10);
    auto c = MakeCairoCanvas(bmp);
    c->Clear(kWhite);
    c->DrawLine(Pen{kBlue, 2, k.dash}, {0, 5}, {60, 5});
    // Row 4 and 5 are covered by a 2-pixel pen at y = 5.
    for (int x = 0; x < 48; ++x) {
      bool inDash = x % (k.onRun + k.offRun) < k.onRun;
      EXPECT_EQ(bmp.PixelAt(x, 5), inDash ? kBlue : kWhite) << "x=" << x;
    }
  }
  Bitmap solid(60, 10);
  auto c = MakeCairoCanvas(solid);
  c->Clear(kWhite);
  c->DrawLine(Pen{kBlue, 2}, {0, 5}, {60, 5});
  for (int x = 0; x < 60; ++x) EXPECT_EQ(solid.PixelAt(x, 5), kBlue) << "x=" << x;
}

TEST(CairoCanvas, LinearGradientEndsHoldTheirColours) {
  Bitmap bmp(100, 10);
  auto c = MakeCairoCanvas(bmp);
  // The rectangle reaches 10 pixels past both ends of the gradient, where the end colours must
  // continue unchanged.
  c->FillRect(Brush::Linear({10, 0}, {90, 0}, kRed, kBlue), {0, 0, 100, 10});
  EXPECT_EQ(bmp.PixelAt(0, 5), kRed);
  EXPECT_EQ(bmp.PixelAt(5, 5), kRed);
  EXPECT_EQ(bmp.PixelAt(95, 5), kBlue);
  EXPECT_EQ(bmp.PixelAt(99, 5), kBlue);
  Color mid = bmp.PixelAt(50, 5);
  // The centre of pixel 50 lies at (50.5 - 10) / 80, about 0.506 of the way, which gives roughly
  // red 126 and blue 129.
  EXPECT_TRUE(Near(mid, Color::Rgb(127, 0, 128), 3)) << ::testing::PrintToString(mid);
}

TEST(CairoCanvas, FourCornerGradientReachesEachCorner) {
  const Color tl = kRed, tr = Color::Rgb(0, 255, 0), br = kBlue, bl = Color::Rgb(255, 255, 0);
  // An odd side puts the centre of pixel 50 at 50.5, exactly the middle of the shape.
  Bitmap bmp(101, 101);
  auto c = MakeCairoCanvas(bmp);
  c->FillPolygon(Brush::FourCorner(tl, tr, br, bl), {{0, 0}, {101, 0}, {101, 101}, {0, 101}});
  EXPECT_TRUE(Near(bmp.PixelAt(0, 0), tl, 6)) << ::testing::PrintToString(bmp.PixelAt(0, 0));
  EXPECT_TRUE(Near(bmp.PixelAt(100, 0), tr, 6)) << ::testing::PrintToString(bmp.PixelAt(100, 0));
  EXPECT_TRUE(Near(bmp.PixelAt(100, 100), br, 6));
  EXPECT_TRUE(Near(bmp.PixelAt(0, 100), bl, 6));
  // The centre is the corners' average.
  EXPECT_TRUE(Near(bmp.PixelAt(50, 50), Color::Rgb(128, 128, 64), 6))
      << ::testing::PrintToString(bmp.PixelAt(50, 50));

  Bitmap centred(101, 101);
  auto c2 = MakeCairoCanvas(centred);
  // WithCenter replaces the averaged centre. The four corners are equal, so without it the whole
  // square would be red; halfway along the edge it still is.
  Brush b = Brush::FourCorner(tl, tl, tl, tl).WithCenter(kWhite);
  c2->FillRect(b, {0, 0, 101, 101});
  EXPECT_TRUE(Near(centred.PixelAt(50, 50), kWhite, 6));
  EXPECT_TRUE(Near(centred.PixelAt(0, 50), tl, 6));
}

TEST(CairoCanvas, ClipLimitsDrawingUntilRestore) {
  Bitmap bmp(40, 40);
  auto c = MakeCairoCanvas(bmp);
  c->Clear(kWhite);
  c->Save();
  c->IntersectClip({10, 10, 10, 10});
  // The fill covers the whole bitmap, so only the clip can keep columns 9 and 20 white. The fill
  // after Restore lies outside the old clip and would vanish if the clip were still set.
  c->FillRect(Brush::Solid(kRed), {0, 0, 40, 40});
  c->Restore();
  EXPECT_EQ(bmp.PixelAt(15, 15), kRed);
  EXPECT_EQ(bmp.PixelAt(9, 15), kWhite);
  EXPECT_EQ(bmp.PixelAt(20, 15), kWhite);
  c->FillRect(Brush::Solid(kBlue), {0, 0, 5, 5});
  EXPECT_EQ(bmp.PixelAt(2, 2), kBlue);
}

TEST(CairoCanvas, UnmatchedRestoreIsIgnored) {
  Bitmap bmp(10, 10);
  auto c = MakeCairoCanvas(bmp);
  // A cairo context that meets a restore without a save goes into an error state and ignores later
  // drawing, so the canvas must not pass this call on. The Clear below shows that it still draws.
  c->Restore();
  c->Clear(kRed);
  EXPECT_EQ(bmp.PixelAt(5, 5), kRed);
}

// Cairo errors stick to the context, so a single bad number could silence the calls after it. Each
// call here has one non-finite value and must be dropped whole. The final plain fill shows that
// the canvas still works and that neither the bad translation nor the bad clip took hold: pixel
// (10, 10) lies below the clip's five rows.
TEST(CairoCanvas, NonFiniteCoordinatesDrawNothingAndSpoilNothing) {
  const float nan = std::nanf(""), inf = INFINITY;
  Bitmap bmp(20, 20);
  auto c = MakeCairoCanvas(bmp);
  c->Clear(kWhite);
  c->Translate(nan, 0);
  c->IntersectClip({0, 0, inf, 5});
  c->DrawLine(Pen{kBlue}, {0, 0}, {nan, 10});
  c->FillPolygon(Brush::Solid(kBlue), {{0, 0}, {inf, 0}, {5, 5}});
  // The rectangle itself is finite and covers the bitmap; the bad value is in the brush, which is
  // enough to drop the fill.
  c->FillRect(Brush::Linear({0, 0}, {nan, 0}, kBlue, kBlue), {0, 0, 20, 20});
  c->DrawEllipse(Pen{kBlue}, {0, 0, nan, 5});
  c->FillEllipse(Brush::Solid(kBlue), {0, 0, 5, inf});
  c->DrawText("x", Font{}, {nan, 0, 10, 10}, {}, kBlue);
  Image img(1, 1, {0xFF0000FFu});
  c->DrawImage(img, {0, 0, inf, 4});
  EXPECT_EQ(bmp.PixelAt(1, 1), kWhite);
  c->FillRect(Brush::Solid(kRed), {0, 0, 20, 20});
  EXPECT_EQ(bmp.PixelAt(10, 10), kRed);
}

TEST(CairoCanvas, TranslateMovesDrawingAndRestoreUndoesIt) {
  Bitmap bmp(40, 40);
  auto c = MakeCairoCanvas(bmp);
  c->Clear(kWhite);
  c->Save();
  c->Translate(20, 20);
  // Drawn at the origin but moved by 20, so it lands on columns and rows 20 to 24.
  c->FillRect(Brush::Solid(kRed), {0, 0, 5, 5});
  c->Restore();
  c->FillRect(Brush::Solid(kBlue), {0, 0, 5, 5});
  EXPECT_EQ(bmp.PixelAt(22, 22), kRed);
  EXPECT_EQ(bmp.PixelAt(2, 2), kBlue);
}

TEST(CairoCanvas, EllipseAndPolygonFillTheirInsides) {
  Bitmap bmp(40, 40);
  auto c = MakeCairoCanvas(bmp);
  c->Clear(kWhite);
  // A circle of radius 10 around (10, 10). The centre of pixel (1, 1) is about 12 away, so it
  // stays white although it lies inside the box.
  c->FillEllipse(Brush::Solid(kRed), {0, 0, 20, 20});
  // The outline closes itself from the last point to the first, which leaves the upper right
  // triangle filled and the lower left one white.
  c->FillPolygon(Brush::Solid(kBlue), {{20, 20}, {40, 20}, {40, 40}});
  EXPECT_EQ(bmp.PixelAt(10, 10), kRed);
  EXPECT_EQ(bmp.PixelAt(1, 1), kWhite);  // outside the circle, inside its box
  EXPECT_EQ(bmp.PixelAt(38, 22), kBlue);
  EXPECT_EQ(bmp.PixelAt(22, 38), kWhite);
}

TEST(CairoCanvas, AntialiasOffGivesHardEdges) {
  Bitmap bmp(20, 20);
  auto c = MakeCairoCanvas(bmp);
  c->SetAntialias(false);
  c->Clear(kWhite);
  // The fractional origin puts the edge across pixels, which anti-aliasing would blend into pinks;
  // here each pixel must be fully red or fully white.
  c->FillEllipse(Brush::Solid(kRed), {0.3f, 0.3f, 19, 19});
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      Color p = bmp.PixelAt(x, y);
      ASSERT_TRUE(p == kRed || p == kWhite) << x << "," << y;
    }
}

TEST(CairoCanvas, DrawBitmapCopiesAndScales) {
  Bitmap src(4, 4);
  {
    auto c = MakeCairoCanvas(src);
    c->Clear(kRed);
    c->FillRect(Brush::Solid(kBlue), {2, 0, 2, 4});
  }
  Bitmap dst(16, 8);
  auto c = MakeCairoCanvas(dst);
  c->Clear(kWhite);
  // Source columns 2 and 3 become columns 4 to 7. The probes at 1 and 6 keep clear of the colour
  // border, where scaling may blend.
  c->DrawBitmap(src, {0, 0, 8, 8});                    // doubled
  c->DrawBitmap(src, {8, 0, 2, 4}, {2, 0, 2, 4});      // the blue half, 1:1
  EXPECT_EQ(dst.PixelAt(1, 4), kRed);
  EXPECT_EQ(dst.PixelAt(6, 4), kBlue);
  EXPECT_EQ(dst.PixelAt(8, 1), kBlue);
  EXPECT_EQ(dst.PixelAt(9, 3), kBlue);
  EXPECT_EQ(dst.PixelAt(10, 1), kWhite);
  EXPECT_EQ(dst.PixelAt(8, 4), kWhite);
}

TEST(CairoCanvas, DrawBitmapOntoItselfReadsTheOldPixels) {
  Bitmap bmp(8, 4);
  auto c = MakeCairoCanvas(bmp);
  c->Clear(kWhite);
  c->FillRect(Brush::Solid(kRed), {0, 0, 4, 4});
  // Source columns 0 to 3 land on columns 2 to 5, so the two areas share columns 2 and 3. Column 5
  // was white before the copy, and column 7 lies beyond it.
  c->DrawBitmap(bmp, {2, 0, 4, 4}, {0, 0, 4, 4});
  EXPECT_EQ(bmp.PixelAt(5, 2), kRed);
  EXPECT_EQ(bmp.PixelAt(7, 2), kWhite);
}


// A path draws every pixel its shapes draw one call each, with and without
// anti-aliasing, on whole and fractional coordinates, moved and clipped.
TEST(CairoCanvas, PathDrawsWhatItsShapesDrawOneByOne) {
  const float nan = std::nanf("");
  // Shapes on whole pixels, and shapes the canvas may well draw another way.
  Path whole, other;
  whole.AddRect({3, 4, 14, 10});
  whole.AddRect({8, 7, 14, 12});     // overlaps the first
  whole.AddRect({30, 5, 1, 20});     // one pixel wide
  whole.AddRect({33, 5, 2, 1});      // two wide, one high
  whole.AddRect({40, 30, -5, -4});   // negative size
  whole.AddRect({nan, 1, 4, 4});     // skipped, the rest still drawn
  whole.AddLine({2, 30}, {25, 30});
  whole.AddLine({10, 22}, {10, 38});  // crosses the line above
  whole.AddLine({14, 38}, {14, 24});  // upwards
  whole.AddLine({44, 8}, {44, 8});    // no length
  other.AddRect({20, 20, 0, 5});      // empty
  other.AddLine({33.4f, 2.6f}, {47.2f, 17.9f});
  other.AddRect({2.5f, 33.25f, 7.5f, 4.6f});
  struct Case {
    bool antialias;
    bool others;  // the other shapes too, or only those on whole pixels
    Pen pen;
    Brush brush;
    PointF move;
    bool clip;
  };
  // The cases vary what could make a batched path come out differently: anti-aliasing, pen width
  // and dashes, gradients, fractional moves and clips. With half-transparent colours an overlap
  // blends once for each shape, so merging the shapes into one area would show.
  const Case cases[] = {
      {false, false, Pen{kBlue, 1}, Brush::Solid(kRed), {0, 0}, false},
      {false, false, Pen{kBlue, 1}, Brush::Solid(kRed), {3, -2}, true},
      {false, true, Pen{kBlue, 1}, Brush::Solid(kRed), {0, 0}, false},
      {false, true, Pen{kBlue, 1}, Brush::Solid(kRed), {0.5f, 0}, true},
      {false, true, Pen{kBlue, 2}, Brush::Solid(kRed), {0, 0}, false},
      {false, false, Pen{Color::Argb(128, 0, 0, 255), 1}, Brush::Solid(Color::Argb(128, 255, 0, 0)), {0, 0}, true},
      {false, true, Pen{kBlue, 1, DashStyle::Dash}, Brush::Linear({0, 0}, {48, 40}, kRed, kBlue), {0, 0}, false},
      {true, false, Pen{kBlue, 1}, Brush::Solid(kRed), {0, 0}, false},
      {true, false, Pen{kBlue, 1}, Brush::Solid(kRed), {-2, 4}, true},
      {true, false, Pen{kBlue, 3}, Brush::Solid(kRed), {0, 0}, false},
      {true, true, Pen{kBlue, 1}, Brush::Solid(kRed), {0, 0}, true},
      {true, false, Pen{kBlue, 1, DashStyle::Dot}, Brush::FourCorner(kRed, kBlue, kRed, kBlue), {0, 0}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "antialias " << k.antialias << " pen " << k.pen.width << " dash "
                                      << int(k.pen.dash) << " brush " << int(k.brush.kind) << " alpha "
                                      << int(k.brush.c1.a) << " moved " << k.move.x << "," << k.move.y
                                      << " clipped " << k.clip);
    Path path = whole;
    // The rect flag tells which fields of a shape count: r for a rectangle, a and b for a line.
    for (const Path::Shape& s : other.Shapes())
      if (k.others) s.rect ? path.AddRect(s.r) : path.AddLine(s.a, s.b);
    Bitmap batched(48, 40), single(48, 40);
    for (Bitmap* b : {&batched, &single}) {
      auto c = MakeCairoCanvas(*b);
      c->Clear(kWhite);
      c->Save();
      c->SetAntialias(k.antialias);
      c->Translate(k.move.x, k.move.y);
      if (k.clip) {
        // Clips narrow each other: together these leave columns 4 to 33 and rows 3 to 27. They are
        // set after Translate, so they move with the shapes.
        c->IntersectClip({4, 3, 30, 40});
        c->IntersectClip({0, 0, 48, 28});
      }
      if (b == &batched) {
        c->FillPath(k.brush, path);
        c->StrokePath(k.pen, path);
        continue;
      }
      // Fills come first for the whole path and outlines second, in the order of FillPath and
      // StrokePath. Taking both shape by shape would let a later fill cover an earlier outline.
      // Lines have no inside and are left out of the fill.
      for (const Path::Shape& s : path.Shapes())
        if (s.rect) c->FillRect(k.brush, s.r);
      for (const Path::Shape& s : path.Shapes()) {
        if (s.rect)
          c->DrawRect(k.pen, s.r);
        else
          c->DrawLine(k.pen, s.a, s.b);
      }
    }
    int differing = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 48; ++x) differing += batched.PixelAt(x, y) != single.PixelAt(x, y);
    EXPECT_EQ(differing, 0);
    // Before the move, (12, 11) lies inside both of the first two rectangles. A fill rule that
    // cancels doubly covered areas would leave a hole there.
    PointF overlap{12 + k.move.x, 11 + k.move.y};
    EXPECT_EQ(batched.PixelAt(int(overlap.x), int(overlap.y)), single.PixelAt(int(overlap.x), int(overlap.y)));
    EXPECT_NE(batched.PixelAt(int(overlap.x), int(overlap.y)), kWhite) << "the overlap stays filled";
  }
}

TEST(Bitmap, CopyFromTakesEveryPixelOfTheSameSize) {
  Bitmap src(6, 4), dst(6, 4), other(5, 4);
  MakeCairoCanvas(src)->FillRect(Brush::Solid(kRed), {2, 1, 3, 2});
  MakeCairoCanvas(dst)->Clear(kBlue);
  ASSERT_TRUE(dst.CopyFrom(src));
  EXPECT_EQ(dst.PixelAt(3, 2), kRed);
  // The source was transparent here and the target blue, so the copy replaces pixels and does not
  // blend over them.
  EXPECT_EQ(dst.PixelAt(0, 0), Color::Argb(0, 0, 0, 0));
  // Drawing goes on after the copy.
  MakeCairoCanvas(dst)->FillRect(Brush::Solid(kBlue), {0, 0, 1, 1});
  EXPECT_EQ(dst.PixelAt(0, 0), kBlue);
  // A source of another size is refused, even when it differs by a single column.
  EXPECT_FALSE(other.CopyFrom(src));
}

// A frame comes back for the next one only once its last holder lets go; one
// of another size does not; frames may outlive their pool.
TEST(FramePool, TakesFramesBackFromTheirLastHolder) {
  // Declared outside the pool's block, so that the last frame outlives the pool.
  std::shared_ptr<const Bitmap> onScreen;
  {
    FramePool pool;
    std::shared_ptr<Bitmap> a = pool.Take(8, 6);
    // A raw pointer remembers which frame this was without counting as a holder.
    const Bitmap* first = a.get();
    onScreen = a;
    a.reset();
    std::shared_ptr<Bitmap> b = pool.Take(8, 6);
    EXPECT_NE(b.get(), first) << "still held by a reader";
    // Replacing the old value drops the last hold on the first frame, which makes it free for the
    // next Take.
    onScreen = b;
    b.reset();
    std::shared_ptr<Bitmap> c = pool.Take(8, 6);
    EXPECT_EQ(c.get(), first);
    onScreen = c;
    // By now the second 8 x 6 frame is free again, but it does not fit and must not be handed out
    // for this size.
    std::shared_ptr<Bitmap> wide = pool.Take(9, 6);
    EXPECT_EQ(wide->Width(), 9);
  }
  // The pool is gone by now, and letting go of the frame afterwards has to work without it.
  EXPECT_EQ(onScreen->Width(), 8);
}

}  // namespace
}  // namespace gfx
