// Text through pango: placement inside its rectangle, alignment, wrapping,
// ellipsis, Chinese glyphs and measurement.
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <memory>
#include <ostream>
#include <vector>

#include "PixelProbe.h"
#include "gfx/Canvas.h"

namespace gfx {
namespace {

using test::InkIn;

const Color kWhite = Color::Rgb(255, 255, 255);
const Color kBlack = Color::Rgb(0, 0, 0);

struct Box {
  int x0, y0, x1, y1;  // bounding box of the ink, x1/y1 exclusive; x0 > x1 when none
};

// Finds the ink by its difference from white, so the bitmap must have been cleared to white first.
// The box starts inside out, and each inked pixel widens it; a blank 200 x 100 bitmap returns
// {200, 100, 0, 0}, which is how callers recognise that nothing was drawn.
Box InkBox(const Bitmap& bmp) {
  Box b{bmp.Width(), bmp.Height(), 0, 0};
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x)
      if (!test::Near(bmp.PixelAt(x, y), kWhite, 8)) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x + 1);
        b.y1 = std::max(b.y1, y + 1);
      }
  return b;
}

// Each call draws on its own white 200 x 100 bitmap, so the box holds this text alone. Ink beyond
// that size is lost, whatever the rectangle allows.
Box DrawAndFind(std::string_view text, const RectF& r, TextFormat fmt, Font font = {}) {
  Bitmap bmp(200, 100);
  auto c = MakeCairoCanvas(bmp);
  c->Clear(kWhite);
  c->DrawText(text, font, r, fmt, kBlack);
  return InkBox(bmp);
}

TEST(Text, InkStaysInsideItsRectangle) {
  Bitmap bmp(200, 60);
  auto c = MakeCairoCanvas(bmp);
  c->Clear(kWhite);
  // Covers x 20 to 79 and y 10 to 29. The text is too long for it, and the four bands around it,
  // which together make up the rest of the bitmap, must stay white.
  RectF r{20, 10, 60, 20};
  c->DrawText("Settlement price 12345.67 and more text", Font{}, r, TextFormat{}, kBlack);
  EXPECT_GT(InkIn(bmp, 20, 10, 80, 30, kWhite), 30);
  EXPECT_EQ(InkIn(bmp, 0, 0, 200, 10, kWhite), 0);
  EXPECT_EQ(InkIn(bmp, 0, 30, 200, 60, kWhite), 0);
  EXPECT_EQ(InkIn(bmp, 0, 0, 20, 60, kWhite), 0);
  EXPECT_EQ(InkIn(bmp, 80, 0, 200, 60, kWhite), 0);
}

TEST(Text, ChineseGlyphsHaveInk) {
  Bitmap bmp(100, 40);
  auto c = MakeCairoCanvas(bmp);
  c->Clear(kWhite);
  c->DrawText("提示", Font{kDefaultFontFace, 16, false}, {0, 0, 100, 40}, {}, kBlack);
  EXPECT_GT(InkIn(bmp, 0, 0, 100, 40, kWhite), 40);
  // Two full-width glyphs at 16 px are about 32 pixels wide.
  Box b = InkBox(bmp);
  EXPECT_GE(b.x1 - b.x0, 24);
  EXPECT_LE(b.x1 - b.x0, 34);
}

TEST(Text, MissingFaceFallsBackToAFontWithChineseGlyphs) {
  Bitmap bmp(100, 40);
  auto c = MakeCairoCanvas(bmp);
  c->Clear(kWhite);
  c->DrawText("委托", Font{"微软雅黑", 16, true}, {0, 0, 100, 40}, {}, kBlack);
  EXPECT_GT(InkIn(bmp, 0, 0, 100, 40, kWhite), 40);
}

TEST(Text, AlignmentPlacesTheInk) {
  const RectF r{0, 0, 200, 100};
  Box left = DrawAndFind("Buy", r, {HAlign::Left, VAlign::Top});
  Box centre = DrawAndFind("Buy", r, {HAlign::Center, VAlign::Middle});
  Box right = DrawAndFind("Buy", r, {HAlign::Right, VAlign::Bottom});
  EXPECT_LT(left.x0, 4);
  EXPECT_LT(left.y1, 20);
  // The middle of the ink is compared with the middle of the rectangle, 100 and 50. The vertical
  // check is looser because the line box is what gets centred, and the ink need not fill it
  // evenly.
  EXPECT_NEAR((centre.x0 + centre.x1) / 2.0, 100, 3);
  EXPECT_NEAR((centre.y0 + centre.y1) / 2.0, 50, 5);
  EXPECT_GT(right.x1, 195);
  EXPECT_GT(right.y0, 80);
}

TEST(Text, WrapBreaksLinesAtTheWidth) {
  const RectF r{0, 0, 60, 100};
  const char* text = "one two three four five six";
  // Default format: one line, cut at the rectangle. Its ink height is the yardstick for the
  // wrapped text.
  Box flat = DrawAndFind(text, r, {});
  Box wrapped = DrawAndFind(text, r, {HAlign::Left, VAlign::Top, true, false});
  EXPECT_LE(wrapped.x1, 60);
  EXPECT_GT(wrapped.y1 - wrapped.y0, 2 * (flat.y1 - flat.y0));
}

TEST(Text, EllipsisEndsACutLine) {
  // With an ellipsis the cut line ends before the edge with three dots; the
  // clipped plain line runs right up to the edge.
  const RectF r{0, 0, 80, 30};
  const char* text = "an order text that is much too long";
  Box plain = DrawAndFind(text, r, {});
  Box cut = DrawAndFind(text, r, {HAlign::Left, VAlign::Top, false, true});
  // The plain text must reach the last two columns before 80, which proves that it is too long to
  // fit and that the ellipsis case really has something to shorten.
  EXPECT_GE(plain.x1, 78);
  EXPECT_LE(cut.x1, 80);
  EXPECT_LT(cut.y1 - cut.y0, 20);  // still one line
}

TEST(Text, ZeroSizeRectangleMeansNoLimit) {
  // Only the size is open; the position still counts, so the ink starts at x = 10 or later.
  Box b = DrawAndFind("No limit here", {10, 10, 0, 0}, {});
  EXPECT_GE(b.x0, 10);
  EXPECT_GT(b.x1 - b.x0, 50);
}

TEST(Text, MeasureGrowsWithTextAndSize) {
  Font small{kDefaultFontFace, 12, false}, big{kDefaultFontFace, 24, false};
  SizeF a = MeasureTextLayout("12345", small);
  SizeF b = MeasureTextLayout("1234567890", small);
  SizeF c = MeasureTextLayout("12345", big);
  EXPECT_GT(a.w, 0);
  EXPECT_GT(a.h, 10);
  // Twice the characters or twice the size should give about double. The factors 1.8 and 1.6 leave
  // room for rounding and hinting.
  EXPECT_GT(b.w, a.w * 1.8f);
  EXPECT_GT(c.h, a.h * 1.6f);
  EXPECT_EQ(MeasureTextLayout("", small).w, 0);
  // Measuring puts down no pixels, so the smallest bitmap will do. The canvas must agree exactly
  // with MeasureTextLayout, or text laid out with one would not fit when drawn by the other.
  Bitmap bmp(1, 1);
  auto canvas = MakeCairoCanvas(bmp);
  SizeF viaCanvas = canvas->MeasureText("12345", small);
  EXPECT_EQ(viaCanvas.w, a.w);
  EXPECT_EQ(viaCanvas.h, a.h);
  SizeF two = MeasureTextLayout("12345\n12345", small);
  EXPECT_GT(two.h, a.h * 1.8f);
}

TEST(Text, InvalidUtf8AndNulAreHandled) {
  // The literal is split because a hex escape takes in every hex digit that follows, and c and d
  // are hex digits. The length 6 counts both invalid bytes.
  Box b = DrawAndFind(std::string_view("ab\xff\xfe" "cd", 6), {0, 0, 200, 100}, {});
  EXPECT_GT(b.x1, b.x0);
  // The length is given because a view made from the bare literal would stop at the NUL and be
  // empty. Nothing after the NUL may be drawn, so the box stays inside out.
  Box nul = DrawAndFind(std::string_view("\0hidden", 7), {0, 0, 200, 100}, {});
  EXPECT_GT(nul.x0, nul.x1);  // nothing drawn
}

// Drawn again, in any order, a text looks as it did, and nothing of one box,
// font or wrapping carries over to another.
TEST(Text, DrawnAgainATextKeepsItsOwnBoxAndFont) {
  const char* text = "现货 order text 12345.67";
  struct Case {
    RectF r;
    TextFormat fmt;
    Font font;
  };
  // Neighbouring cases share most of their settings: the first two differ only in width, the third
  // and fourth only in alignment. A result kept under too few of these settings would show up as
  // the wrong picture.
  const Case cases[] = {
      {{0, 0, 200, 30}, {HAlign::Left, VAlign::Top, false, true}, Font{}},
      {{0, 0, 70, 30}, {HAlign::Left, VAlign::Top, false, true}, Font{}},
      {{0, 0, 70, 100}, {HAlign::Left, VAlign::Top, true, false}, Font{}},
      {{0, 0, 70, 100}, {HAlign::Right, VAlign::Top, true, false}, Font{}},
      {{0, 0, 200, 30}, {HAlign::Left, VAlign::Top, false, true}, Font{kDefaultFontFace, 12, true}},
      {{0, 0, 200, 30}, {HAlign::Left, VAlign::Top, false, true}, Font{kDefaultFontFace, 18, false}},
  };
  // Bitmap and canvas are new for each draw, so anything carried from one case to the next would
  // have to live outside both.
  auto draw = [&](const Case& k) {
    auto bmp = std::make_unique<Bitmap>(200, 100);
    auto c = MakeCairoCanvas(*bmp);
    c->Clear(kWhite);
    c->DrawText(text, k.font, k.r, k.fmt, kBlack);
    return bmp;
  };
  std::vector<std::unique_ptr<Bitmap>> first;
  for (const Case& k : cases) first.push_back(draw(k));
  // Runs from 5 down to 0; the test comes before the decrement, so the unsigned index never wraps
  // inside the body. Going backwards gives the cases a different predecessor than in the first
  // round.
  for (size_t i = std::size(cases); i-- > 0;) {
    auto again = draw(cases[i]);
    int differing = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) differing += again->PixelAt(x, y) != first[i]->PixelAt(x, y);
    EXPECT_EQ(differing, 0) << "case " << i;
  }
  // Matching redraws prove little if all cases look alike, so the first round is also checked for
  // the differences its settings should make.
  Box wide = InkBox(*first[0]), cut = InkBox(*first[1]), wrapped = InkBox(*first[2]),
      right = InkBox(*first[3]), bold = InkBox(*first[4]), big = InkBox(*first[5]);
  EXPECT_GT(wide.x1, 100);
  EXPECT_LE(cut.x1, 70);
  EXPECT_GT(wrapped.y1 - wrapped.y0, 2 * (cut.y1 - cut.y0));
  EXPECT_GT(right.x1, wrapped.x1 - 1);
  EXPECT_NE(right.x0, wrapped.x0);
  EXPECT_GT(bold.x1, wide.x1);
  EXPECT_GT(big.y1 - big.y0, wide.y1 - wide.y0);
}

// pango straight on cairo, as the canvas lays out a plain line with its top
// left at (x, y), cut to w x h there unless they are 0.
void PangoOnCairo(Bitmap& bmp, const char* text, const Font& font, Color c, int x, int y, int w, int h) {
  // The context holds its own reference to the surface and drops it when destroyed; the bitmap
  // goes on owning the surface.
  cairo_t* cr = cairo_create(static_cast<cairo_surface_t*>(bmp.CairoSurface()));
  if (w > 0) {
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
  }
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* desc = pango_font_description_new();
  // Pango tries the comma-separated families in order, so a glyph missing from the first face
  // comes from a later one.
  pango_font_description_set_family(desc, (font.face + "," + kDefaultFontFace + ",sans-serif").c_str());
  // An absolute size is in pixels, where the plain setter takes points and depends on the
  // resolution. Pango counts in 1024ths: 13 pixels become 13312.
  pango_font_description_set_absolute_size(desc, font.pixelSize * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  // The layout has taken its own copy of the description, so this one can go at once.
  pango_font_description_free(desc);
  pango_layout_set_text(layout, text, -1);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
  // The logical box may start left or right of the layout's origin; taking that offset away puts
  // its left edge exactly on x.
  cairo_move_to(cr, x - logical.x, y);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_mark_dirty(static_cast<cairo_surface_t*>(bmp.CairoSurface()));
}

TEST(Text, DrawnAgainInAnyColourOrCutATextLandsOnItsGlyphsPixels) {
  const Font font{kDefaultFontFace, 13, false};
  struct Draw {
    const char* text;
    Color color;
    int x, y;
    int w = 0, h = 0;  // the box that cuts it, if any
  };
  // Repeated texts and colours come from what the canvas kept of the first draw.
  const Draw draws[] = {
      {"商品12 +3.45%", Color::Rgb(255, 50, 50), 3, 2},     {"商品12 +3.45%", Color::Rgb(0, 230, 0), 7, 24},
      {"商品12 +3.45%", Color::Rgb(255, 50, 50), 90, 46},   {"1,234.50", Color::Argb(128, 255, 255, 64), 101, 5},
      {"1,234.50", Color::Argb(128, 255, 255, 64), 120, 70}, {"商品12 +3.45%", Color::Rgb(255, 50, 50), 2, 75},
      {"商品12 +3.45%", Color::Rgb(0, 230, 0), 100, 24, 31, 9}, {"1,234.50", Color::Rgb(0, 230, 0), 150, 48, 24, 30},
  };
  Bitmap ours(200, 100), theirs(200, 100);
  for (Bitmap* b : {&ours, &theirs}) {
    auto c = MakeCairoCanvas(*b);
    c->Clear(Color::Rgb(30, 60, 90));
    // Bars 10 wide with 10 of plain ground between them, each in another colour. Glyph edges and
    // the translucent text thus blend with many backgrounds, and a blending error cannot hide
    // behind a flat one.
    for (int i = 0; i < 10; ++i)
      c->FillRect(Brush::Solid(Color::Rgb(uint8_t(25 * i), 40, uint8_t(200 - 20 * i))), {float(i * 20), 0, 10, 100});
  }
  // One canvas makes all the draws, so repeats can use what it kept. The same text comes back in
  // another colour, at another place and cut by a box.
  auto c = MakeCairoCanvas(ours);
  for (const Draw& d : draws) {
    c->DrawText(d.text, font, {float(d.x), float(d.y), float(d.w), float(d.h)},
                {HAlign::Left, VAlign::Top, false, false}, d.color);
    // Drawn in step with the canvas, so that where texts overlap both bitmaps blend them in the
    // same order.
    PangoOnCairo(theirs, d.text, font, d.color, d.x, d.y, d.w, d.h);
  }
  int differing = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) differing += ours.PixelAt(x, y) != theirs.PixelAt(x, y);
  // No tolerance here: all 20000 pixels must equal what pango and cairo give directly.
  EXPECT_EQ(differing, 0);
  EXPECT_GT(InkIn(ours, 0, 0, 90, 20, Color::Rgb(30, 60, 90)), 20);
}

}  // namespace
}  // namespace gfx
