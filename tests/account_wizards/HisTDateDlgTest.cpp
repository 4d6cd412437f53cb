// A past day's time-share in its own dialog: the chart shows the day's
// points as a time-share over the goods' previous close.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>

#include "account/ShowHisTDateDlg.h"
#include "base/Trace.h"
#include "charts/DuiTradeChart.h"
#include "dui/DlgBase.h"
#include "dui/DuiDriver.h"
#include "dui/DuiSystem.h"
#include "skin/EmbeddedSkin.h"

namespace fs = std::filesystem;

namespace {

// Builds 150 one-minute quotes for one morning, opens the past-day dialog on them and checks it
// from outside. The dialog runs on its own thread because the call returns only once it is closed,
// while the test thread finds the chart, saves a picture and clicks the button. LocalTime supplies
// the quote times in the machine's own time zone. DuiSystem has to exist before the dialog opens
// and is released only after that thread has been joined.
int32_t LocalTime(int h, int mi) {
  std::tm tm{};
  tm.tm_year = 2026 - 1900;
  // Months count from 0, so 11 is December.
  tm.tm_mon = 11;
  tm.tm_mday = 10;
  tm.tm_hour = h;
  tm.tm_min = mi;
  // Minus one lets mktime work out whether summer time applies.
  tm.tm_isdst = -1;
  return static_cast<int32_t>(std::mktime(&tm));
}

TEST(HisTDateDlg, TheDaysPointsShowAsATimeShare) {
  if (std::getenv("KORVANE_TRACE") == nullptr) base::SetTraceSink([](std::string_view) {});
  std::string templ = (fs::temp_directory_path() / "korvane-histd-XXXXXX").string();
  ASSERT_NE(mkdtemp(templ.data()), nullptr);
  setenv("KORVANE_HOME", templ.c_str(), 1);
  setenv("KORVANE_HEADLESS", "1", 1);
  RegisterKorvaneSkin();
  new DuiSystem(nullptr, 0, kEmbeddedSkinName, 1115, 102, "");
  CDuiTradeChart::Register();
  CDuiDriver driver(20000);

  stuHisTrendPayload payload;
  payload.goods.code = "AG01";
  payload.goods.name = "白银";
  payload.goods.decimals = 2;
  payload.goods.prevClose = 500000;  // 5000.00, scaled
  payload.hours = stuTradeHours::TimeShareDefault();
  payload.iDayStart = 20261210000000;
  for (int i = 0; i < 150; ++i) {
    const double price = 5000 + 40 * std::sin(i / 12.0) + i * 0.3;
    stuChartQuote q;
    // Scaled by 100 for two decimals; adding 0.5 makes the truncating cast round, so i = 0 gives
    // 500000.
    q.open = q.high = q.low = q.close = static_cast<uint32_t>(price * 100 + 0.5);
    q.volume = 10 + i % 7;
    q.amount = static_cast<int64_t>(q.volume * price * 100);
    // i = 61 becomes 10:01 and the last one, i = 149, becomes 11:29.
    q.time = LocalTime(9 + i / 60, i % 60);
    q.decimals = 2;
    q.period = 1;
    q.dayStart = static_cast<uint64_t>(payload.iDayStart);
    q.code = "AG01";
    payload.quotes.push_back(q);
  }
  std::atomic<bool> closed{false};
  std::thread runner([&] {
    // Blocks until the dialog closes, so closed tells the test thread that the whole call is over.
    ShowHisTDateDlg(payload);
    closed = true;
  });
  CDlgBase* dlg = driver.WaitForDialog("dlg_ShowHisTDate");
  ASSERT_NE(dlg, nullptr);
  auto* chart = dynamic_cast<CDuiTradeChart*>(dlg->GetControl("THisChart"));
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(driver.WaitFor([&] { return chart->GetChartType() == 2; }));
  EXPECT_EQ(driver.GetControlTitle(dlg, "title"), "历史分时 2026-12-10");
  // The process id keeps runs side by side from writing the same picture.
  const std::string path = (fs::temp_directory_path() / ("korvane_histdate_" + std::to_string(::getpid()) + ".png")).string();
  // The chart draws on its own thread: its picture is in once it has settled.
  ASSERT_TRUE(driver.WaitFor([&] { return chart->FrameCount() > 0 && chart->RenderIdle(); }));
  ASSERT_TRUE(driver.SaveWindowPng(dlg, path));
  std::printf("render: %s\n", path.c_str());
  if (std::getenv("KORVANE_KEEP_RENDERS") == nullptr) fs::remove(path);
  ASSERT_TRUE(driver.Click(dlg, "btn.Ok"));
  EXPECT_TRUE(driver.WaitFor([&] { return closed.load(); }));
  runner.join();
  DuiSystem::Release();
  std::error_code ec;
  fs::remove_all(templ, ec);
}

}  // namespace
