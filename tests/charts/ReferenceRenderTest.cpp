// The chart's busiest pictures against renders stored in tests/charts/reference,
// so that faster drawing keeps every pixel. Only pixels on an anti-aliased edge
// (where the stored picture blends the colours it paints solid) may differ;
// their number is printed. With KORVANE_CHART_PNG_DIR set, the render
// and a map of the differences are written there (the stored picture dimmed,
// edge differences yellow, any other magenta). KORVANE_UPDATE_REFERENCE_RENDERS=1
// stores the current render as the new reference instead of comparing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ChartScenes.h"
#include "PollUntil.h"

namespace {

std::string ReferencePath(const std::string& name) {
  const char* root = std::getenv("KORVANE_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/charts/reference/" + name + ".png";
}

gfx::Color At(const gfx::Image& img, int x, int y) {
  uint32_t px = img.Pixels()[size_t(y) * size_t(img.Width()) + size_t(x)];
  return gfx::Color::Argb(uint8_t(px >> 24), uint8_t(px >> 16), uint8_t(px >> 8), uint8_t(px));
}

uint32_t Key(gfx::Color c) {
  return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

// The colours the picture paints solid: those that fill some pixel's whole
// 3x3 neighbourhood. Anti-aliasing blends them into others at shapes' edges.
std::set<uint32_t> SolidColours(const gfx::Image& ref) {
  std::set<uint32_t> solid;
  for (int y = 1; y + 1 < ref.Height(); ++y)
    for (int x = 1; x + 1 < ref.Width(); ++x) {
      gfx::Color c = At(ref, x, y);
      bool uniform = true;
      for (int dy = -1; dy <= 1 && uniform; ++dy)
        for (int dx = -1; dx <= 1 && uniform; ++dx) uniform = At(ref, x + dx, y + dy) == c;
      if (uniform) solid.insert(Key(c));
    }
  return solid;
}

// A pixel on an anti-aliased edge: a neighbour has another colour, and its own
// is a blend rather than one the picture paints solid.
bool OnBlendedEdge(const gfx::Image& ref, const std::set<uint32_t>& solid, int x, int y) {
  gfx::Color c = At(ref, x, y);
  if (solid.count(Key(c))) return false;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      int nx = x + dx, ny = y + dy;
      if (nx >= 0 && ny >= 0 && nx < ref.Width() && ny < ref.Height() && At(ref, nx, ny) != c)
        return true;
    }
  return false;
}

struct Comparison {
  int differing = 0;
  int offEdge = 0;
  std::vector<uint32_t> map;  // the stored picture dimmed, the differences marked
};

Comparison Compare(const gfx::Image& ref, const gfx::Bitmap& got) {
  Comparison out;
  std::set<uint32_t> solid = SolidColours(ref);
  out.map.resize(size_t(ref.Width()) * size_t(ref.Height()));
  for (int y = 0; y < ref.Height(); ++y)
    for (int x = 0; x < ref.Width(); ++x) {
      gfx::Color want = At(ref, x, y);
      uint32_t& m = out.map[size_t(y) * size_t(ref.Width()) + size_t(x)];
      m = 0xFF000000u | uint32_t(want.r / 4) << 16 | uint32_t(want.g / 4) << 8 |
          uint32_t(want.b / 4);
      if (got.PixelAt(x, y) == want) continue;
      ++out.differing;
      bool edge = OnBlendedEdge(ref, solid, x, y);
      if (!edge) ++out.offEdge;
      m = edge ? 0xFFFFFF00u : 0xFFFF00FFu;
    }
  return out;
}

void SaveMap(const std::vector<uint32_t>& px, int w, int h, const std::string& path) {
  gfx::Image img(w, h, px);
  gfx::Bitmap bmp(w, h);
  gfx::MakeCairoCanvas(bmp)->DrawImage(img, {0, 0, float(w), float(h)});
  bmp.SavePng(path);
}

// The chart's own frame, rendered once its thread has settled.
std::shared_ptr<const gfx::Bitmap> Render(scenes::Chart& c) {
  EXPECT_TRUE(PollUntil([&] { return c.chart.RenderIdle(); }));
  c.chart.RenderFrame(true);
  return c.chart.LatestFrame();
}

void ExpectLikeReference(const std::string& name, const gfx::Bitmap& got) {
  if (const char* update = std::getenv("KORVANE_UPDATE_REFERENCE_RENDERS");
      update && std::string(update) == "1") {
    ASSERT_TRUE(got.SavePng(ReferencePath(name)));
    GTEST_SKIP() << "stored as the new reference: " << ReferencePath(name);
  }
  auto ref = gfx::Image::Load(ReferencePath(name));
  ASSERT_TRUE(ref) << ReferencePath(name);
  ASSERT_EQ(ref->Width(), got.Width());
  ASSERT_EQ(ref->Height(), got.Height());
  Comparison diff = Compare(*ref, got);
  std::printf("%s: %d pixels differ from the reference, %d of them off an anti-aliased edge\n",
              name.c_str(), diff.differing, diff.offEdge);
  if (const char* dir = std::getenv("KORVANE_CHART_PNG_DIR")) {
    got.SavePng(std::string(dir) + "/" + name + ".png");
    SaveMap(diff.map, ref->Width(), ref->Height(), std::string(dir) + "/" + name + "-diff.png");
  }
  EXPECT_EQ(diff.offEdge, 0) << name;
}

class ReferenceRender : public ::testing::Test {
 protected:
  // The bars' time labels are local times: the stored pictures were made in UTC.
  static void SetUpTestSuite() {
    setenv("TZ", "UTC0", 1);
    tzset();
  }
};

}  // namespace

TEST_F(ReferenceRender, KLineWithThousandBarsMaVolAndMacd) {
  scenes::Chart c(1000);
  c.SetPitch(true);
  {
    std::lock_guard lk(c.chart.ChartLock());
    ASSERT_EQ(c.chart.KLine().Data()->visibleKeys.size(), 1000u);
  }
  auto frame = Render(c);
  ASSERT_TRUE(frame);
  ExpectLikeReference("kline-1000-bars", *frame);
}

TEST_F(ReferenceRender, KLineWithWideCandles) {
  scenes::Chart c(1000);
  c.SetPitch(false);
  auto frame = Render(c);
  ASSERT_TRUE(frame);
  ExpectLikeReference("kline-wide-candles", *frame);
}

TEST_F(ReferenceRender, QuoteListOfThousandGoods) {
  scenes::Chart c(0, 4);
  c.FillQuoteList();
  auto frame = Render(c);
  ASSERT_TRUE(frame);
  ExpectLikeReference("quote-list-1000", *frame);
}

// The quote list has no overlay, so its static layer is itself the frame shown:
// the next full render must go to another bitmap while a reader holds it.
TEST(ChartFrames, AListFrameHeldByAReaderKeepsItsPixelsWhileTheNextIsDrawn) {
  scenes::Chart c(0, 4);
  c.FillQuoteList();
  auto held = Render(c);
  ASSERT_TRUE(held);
  gfx::Bitmap before(held->Width(), held->Height());
  ASSERT_TRUE(before.CopyFrom(*held));
  {
    std::lock_guard lk(c.chart.ChartLock());
    c.chart.QuoteList().Data()->ascending = !c.chart.QuoteList().Data()->ascending;
  }
  c.chart.RenderFrame(true);
  auto next = c.chart.LatestFrame();
  ASSERT_TRUE(next);
  EXPECT_NE(next.get(), held.get());
  int changed = 0, kept = 0;
  for (int y = 0; y < held->Height(); ++y)
    for (int x = 0; x < held->Width(); ++x) {
      kept += held->PixelAt(x, y) == before.PixelAt(x, y);
      changed += next->PixelAt(x, y) != before.PixelAt(x, y);
    }
  EXPECT_EQ(kept, held->Width() * held->Height());
  EXPECT_GT(changed, 1000) << "the list was drawn in the other order";
  // A frame without new data shows the same bitmap again.
  c.chart.RenderFrame(false);
  EXPECT_EQ(c.chart.LatestFrame().get(), next.get());
}
