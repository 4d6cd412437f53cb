// Rendering on several threads at once, each into its own bitmap, as the
// toolkit's modal loops and the chart workers do. Run under the tsan preset.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "PixelProbe.h"
#include "gfx/Canvas.h"

namespace gfx {
namespace {

TEST(Threads, TextAndShapesOnSixThreads) {
  constexpr int kThreads = 6, kRounds = 25;
  const Color white = Color::Rgb(255, 255, 255);
  std::atomic<int> inked{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        Bitmap bmp(120, 40);
        auto c = MakeCairoCanvas(bmp);
        c->Clear(white);
        c->FillRect(Brush::Linear({0, 0}, {120, 0}, Color::Rgb(0, 0, 80), white), {0, 30, 120, 10});
        Font f{t % 2 ? "微软雅黑" : kDefaultFontFace, 12.0f + float(t), (i % 2) == 1};
        c->DrawText("提示 " + std::to_string(i), f, {0, 0, 120, 30}, {HAlign::Center, VAlign::Middle},
                    Color::Rgb(0, 0, 0));
        SizeF s = MeasureTextLayout("委托", f);
        if (s.w > 0 && test::InkIn(bmp, 0, 0, 120, 30, white) > 20) ++inked;
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(inked.load(), kThreads * kRounds);
}

}  // namespace
}  // namespace gfx
