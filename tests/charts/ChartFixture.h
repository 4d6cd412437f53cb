// A toolkit over the chart test skin, with "tradechart" registered, and a
// recording owner that also notes whether the chart lock was held when it
// was called.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <chrono>
#include <future>
#include <thread>
#include <mutex>
#include <string>
#include <vector>

#include "charts/DuiTradeChart.h"
#include "dui/DuiDriver.h"
#include "dui/DuiSystem.h"
#include "session/ShellServices.h"
#include "zelkova/FormulaFace.h"

inline std::string ChartSkinFolder() {
  const char* root = std::getenv("KORVANE_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/charts/skin";
}

// Seconds since 1970 of a local time.
inline int32_t LocalSeconds(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  struct tm tm {};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  return int32_t(mktime(&tm));
}

inline stuChartQuote Quote(int32_t time, double open, double high, double low, double close, double volume = 0,
                           int decimals = 2) {
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  stuChartQuote q;
  q.open = uint32_t(open * scale + 0.5);
  q.high = uint32_t(high * scale + 0.5);
  q.low = uint32_t(low * scale + 0.5);
  q.close = uint32_t(close * scale + 0.5);
  q.volume = volume;
  q.amount = int64_t(volume * close * 100);
  q.time = time;
  q.decimals = uint8_t(decimals);
  return q;
}

inline stuChartGoods Goods(const std::string& code, const std::string& name, int decimals = 2) {
  stuChartGoods g;
  g.code = code;
  g.name = name;
  g.decimals = uint8_t(decimals);
  return g;
}

// Day bars ending on 2026-12-11 (for 30) that alternate rising and falling around 100.
inline void FeedDays(CDuiTradeChart* c, int count = 30) {
  stuChartQuote header;
  header.period = 100;
  c->AddQuoteRecord(&header, 0, 0);
  for (int i = 0; i < count; ++i) {
    double base = 100 + 6 * std::sin(i / 4.0) + i * 0.3;
    bool up = i % 2 == 0;
    double open = up ? base - 1.5 : base + 1.5, close = up ? base + 1.5 : base - 1.5;
    stuChartQuote q = Quote(LocalSeconds(2026, 11, 12) + i * 86400, open, std::max(open, close) + 1,
                            std::min(open, close) - 1, close, 1000 + 37 * i);
    q.period = 100;
    c->AddQuoteRecord(&q, 0, 0);
  }
  c->RefreshFromTime(0);
}

class RecordingOwner : public CEventHandlerY {
 public:
  struct Call {
    std::string op;
    std::vector<int64_t> args;
    std::string text = {};
    std::vector<uint8_t> bytes = {};
  };
  CDuiTradeChart* chart = nullptr;
  stuQuoteRow goodsRow;  // what GetGoodsField answers (empty code: unknown)

  int PreQuoteEvent(const stuLinkEvent&) override { return 0; }
  int PreTradeEvent(const stuLinkEvent&) override { return 0; }
  int OnQuoteEvent(const stuLinkEvent&) override { return 0; }
  int OnTradeEvent(const stuLinkEvent&) override { return 0; }
  void RequestChart(int period, int wanted, int held) override { Add({"RequestChart", {period, wanted, held}}); }
  void OnChartGoods(int period, int mode, const std::string& code, int wanted, int held, int multiDay) override {
    Add({"OnChartGoods", {period, mode, wanted, held, multiDay}, code});
  }
  void GetGoodsField(stuQuoteRow& out, const std::string& code, int) override {
    Add({"GetGoodsField", {}, code});
    if (SameCode(goodsRow.code, code)) out = goodsRow;
  }
  void ShowAdjacentGoods(const std::string& code, int direction, int flag) override {
    Add({"ShowAdjacentGoods", {direction, flag}, code});
  }
  void OnChartData(int type, const void* data, int len) override {
    auto* p = static_cast<const uint8_t*>(data);
    Add({"OnChartData", {type, len}, "", std::vector<uint8_t>(p, p + len)});
  }
  void OnChartReady() override { Add({"OnChartReady", {}}); }
  void OnChartSelect(int64_t id) override { Add({"OnChartSelect", {id}}); }
  int OnChartChar(unsigned key, unsigned repeat, unsigned flags) override {
    Add({"OnChartChar", {key, repeat, flags}});
    return 1;
  }
  int OnChartMouse(int view, unsigned message, int kind, const void* value) override {
    Call c{"OnChartMouse", {view, message, kind}};
    if (message == 515) c.args.push_back(int64_t(*static_cast<const uint64_t*>(value)));
    if (message == 517 && view != 4) c.args.push_back(*static_cast<const int64_t*>(value));
    if (view == 4) c.text = *static_cast<const std::string*>(value);
    Add(c);
    return 1;
  }

  std::vector<Call> Calls(const std::string& op = "") {
    std::lock_guard lk(m_mutex);
    std::vector<Call> out;
    for (auto& c : m_calls)
      if (op.empty() || c.op == op) out.push_back(c);
    return out;
  }
  bool CalledUnderChartLock() {
    std::lock_guard lk(m_mutex);
    return m_underLock;
  }

 private:
  void Add(Call c) {
    // Another thread gets the chart lock within a while unless the caller
    // holds it (the render thread holds it only briefly, though a slow
    // instrumented build on a busy machine stretches "briefly").
    if (chart) {
      bool free = std::async(std::launch::async, [this] {
                    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                    while (std::chrono::steady_clock::now() < until) {
                      if (chart->ChartLock().try_lock()) {
                        chart->ChartLock().unlock();
                        return true;
                      }
                      std::this_thread::yield();
                    }
                    return false;
                  }).get();
      std::lock_guard lk(m_mutex);
      if (!free) m_underLock = true;
    }
    std::lock_guard lk(m_mutex);
    m_calls.push_back(std::move(c));
  }
  std::mutex m_mutex;
  std::vector<Call> m_calls;
  bool m_underLock = false;
};

class ChartFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { CFormulaFace::InitDefineTech(); }
  void SetUp() override {
    new DuiSystem(nullptr, 0, ChartSkinFolder(), 1115, 102, "");
    CDuiTradeChart::Register();
  }
  void TearDown() override {
    if (run.valid()) {
      dlg->EndDialog(1);
      run.get();
    }
    DuiSystem::Release();
  }
  // Opens a layout modally on its own thread and returns its chart.
  CDuiTradeChart* Open(const std::string& layout, const std::string& chartName) {
    dlg = DuiSystem::CreateDialogByName(layout);
    if (!dlg) return nullptr;
    run = std::async(std::launch::async, [this] { return dlg->DoModal(); });
    EXPECT_TRUE(driver.WaitForModal(dlg));
    auto* c = dynamic_cast<CDuiTradeChart*>(driver.FindControl(dlg, chartName));
    if (c) {
      owner.chart = c;
      c->SetEventHandler(&owner);
      dlg->LayoutControls();
    }
    return c;
  }
  // Waits until the chart has finished a frame newer than the given count.
  bool WaitFrame(CDuiTradeChart* c, uint64_t after) {
    return driver.WaitFor([&] { return c->FrameCount() > after; });
  }
  // Lets the render thread catch up with everything fed so far.
  void Settle(CDuiTradeChart* c) {
    uint64_t n = c->FrameCount();
    c->Invalidate();
    ASSERT_TRUE(driver.WaitFor([&] { return c->FrameCount() > n && c->RenderIdle(); }));
  }
  // Input at a point of the chart (in its own coordinates) through its
  // window's input entry; key carries the wheel's direction.
  bool Mouse(CDuiTradeChart* c, DuiInput::Kind kind, int x, int y, UINT key = 0) {
    DuiInput in;
    in.kind = kind;
    in.x = c->GetRect().left + x;
    in.y = c->GetRect().top + y;
    in.key = key;
    return driver.Inject(dlg, in);
  }
  // A key pressed while the chart has the focus.
  bool Key(CDuiTradeChart* c, UINT key) { return driver.Focus(dlg, c->GetName()) && driver.PressKey(dlg, key); }
  std::string PngPath(const std::string& name) {
    const char* dir = std::getenv("KORVANE_CHART_PNG_DIR");
    return std::string(dir ? dir : "/tmp") + "/" + name + ".png";
  }
  CDuiDriver driver{20000};
  CDlgBase* dlg = nullptr;
  std::future<int> run;
  RecordingOwner owner;
};
