// Laying out and drawing a customer report page of 400 rows: the whole page
// into a picture, and the window a scrolled view shows.
#include <benchmark/benchmark.h>

#include "account/ReportPage.h"

namespace {

CReportPage MakePage() {
  CReportPage page;
  page.SetHeader("客户报表", {"登陆账号:trader", "", "开始时间:2026-12-01", "结束时间:2026-12-16",
                             "查询时间:2026:12:17 09:00:00"}, false);
  page.SetPairs("账户资金", {{"期初权益", "1000000.00"}, {"期末权益", "1012345.67"}, {"可用资金", "800000.00"}});
  std::map<int, std::vector<std::string>> rows;
  for (int r = 0; r < 400; ++r)
    rows[r] = {"2026-12-16 09:30:00", "AG", "白银", "买", "10", "5120.00", "51200.00"};
  page.AddTable("平仓单", {"时间", "商品代码", "商品名称", "方向", "数量", "价格", "金额"}, rows);
  return page;
}

void BM_LayoutReport400(benchmark::State& state) {
  CReportPage page = MakePage();
  for (auto _ : state) benchmark::DoNotOptimize(page.LayoutReport(1080));
}
BENCHMARK(BM_LayoutReport400)->Unit(benchmark::kMicrosecond);

// One screen of the page (1080 x 700) scrolled to its middle.
void BM_DrawReportWindow400(benchmark::State& state) {
  CReportPage page = MakePage();
  page.LayoutReport(1080);
  gfx::Bitmap bmp(1080, 700);
  auto canvas = gfx::MakeCairoCanvas(bmp);
  for (auto _ : state) {
    canvas->Clear(gfx::Color::Rgb(188, 188, 188));
    page.Draw(*canvas, gfx::RectF{0, 7000, 1080, 700});
  }
}
BENCHMARK(BM_DrawReportWindow400)->Unit(benchmark::kMillisecond);

// The whole page as one picture, as saving it draws it.
void BM_DrawReportPage400(benchmark::State& state) {
  CReportPage page = MakePage();
  const int h = page.LayoutReport(1080);
  gfx::Bitmap bmp(1080, h);
  auto canvas = gfx::MakeCairoCanvas(bmp);
  for (auto _ : state) {
    canvas->Clear(gfx::Color::Argb(0, 0, 0, 0));
    page.Draw(*canvas, gfx::RectF{0, 0, 1080, static_cast<float>(h)});
  }
}
BENCHMARK(BM_DrawReportPage400)->Unit(benchmark::kMillisecond);

}  // namespace
