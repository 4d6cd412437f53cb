// Drawing costs that decide how fast charts and grids repaint.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "gfx/Canvas.h"

namespace {

using namespace gfx;

// One grid cell's worth of text, as a quote grid draws it per cell.
void BM_DrawTextCell(benchmark::State& state) {
  Bitmap bmp(200, 30);
  auto c = MakeCairoCanvas(bmp);
  const TextFormat fmt{HAlign::Right, VAlign::Middle, false, true};
  for (auto _ : state) c->DrawText("现货 12345.67", Font{}, {0, 0, 200, 30}, fmt, Color::Rgb(255, 0, 0));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawTextCell);

void BM_MeasureText(benchmark::State& state) {
  Font f;
  for (auto _ : state) benchmark::DoNotOptimize(MeasureTextLayout("委托数量 12345", f));
}
BENCHMARK(BM_MeasureText);

// A time-share line across a chart: 1000 segments.
void BM_Polyline1000(benchmark::State& state) {
  Bitmap bmp(1000, 400);
  auto c = MakeCairoCanvas(bmp);
  std::vector<PointF> pts;
  for (int i = 0; i <= 1000; ++i)
    pts.push_back({float(i), 200 + 150 * std::sin(i / 37.0f) + float(i % 7)});
  const Pen pen{Color::Rgb(255, 255, 0), 1};
  for (auto _ : state) c->DrawPolyline(pen, pts);
}
BENCHMARK(BM_Polyline1000);

void BM_Polyline1000Dashed(benchmark::State& state) {
  Bitmap bmp(1000, 400);
  auto c = MakeCairoCanvas(bmp);
  std::vector<PointF> pts;
  for (int i = 0; i <= 1000; ++i)
    pts.push_back({float(i), 200 + 150 * std::sin(i / 37.0f) + float(i % 7)});
  const Pen pen{Color::Rgb(255, 255, 0), 1, DashStyle::Dash};
  for (auto _ : state) c->DrawPolyline(pen, pts);
}
BENCHMARK(BM_Polyline1000Dashed);

}  // namespace
