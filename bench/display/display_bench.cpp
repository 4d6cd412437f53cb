// The real display's latencies: the time from one control changing to the
// frame that shows it on a maximised 1920x1080 window, from a native click
// (and from the driver's click through the window's input entry) to the
// handler that hears it, and from a native key to the frame that shows its
// character in the focused field.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "dui/DuiApplication.h"
#include "dui/DuiDriver.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"
#include "dui/SdlBackend.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string SkinFolder() {
  const char* root = std::getenv("KORVANE_SOURCE_DIR");
  return std::string(root ? root : KORVANE_SOURCE_DIR_DEFAULT) + "/tests/display/skin";
}

// The order window, maximised and running modally, with a grid of quotes.
struct OpenWindow {
  OpenWindow() {
    new DuiSystem(nullptr, 0, SkinFolder(), 0, 0, "");
    backend = std::dynamic_pointer_cast<CSdlBackend>(DuiSystem::GetBackend());
    dlg = DuiSystem::CreateDialogByName("dlg_order");
    if (!backend || !dlg) return;
    auto* grid = dynamic_cast<CDuiGridCtrl*>(dlg->GetControl("grid.orders"));
    for (int r = 0; r < 40; ++r) {
      grid->InsertRow(r);
      grid->SetSubItem(r, 0, "AG" + std::to_string(100 + r));
      grid->SetSubItem(r, 1, r % 2 ? "卖出" : "买入");
      grid->SetSubItem(r, 2, std::to_string(5000 + r) + ".00");
    }
    dlg->ShowWindow(SW_MAXIMIZE);
    run = std::async(std::launch::async, [this] { return dlg->DoModal(); });
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!backend->IsShownOnScreen(dlg) && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ok = backend->IsShownOnScreen(dlg);
  }
  ~OpenWindow() {
    if (run.valid()) {
      dlg->EndDialog(2);
      run.wait();
    }
    DuiSystem::Release();
  }
  std::shared_ptr<CSdlBackend> backend;
  CDlgBase* dlg = nullptr;
  std::future<int> run;
  bool ok = false;
};

bool SpinUntil(const std::function<bool()>& cond) {
  auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!cond())
    if (Clock::now() > deadline) return false;
  return true;
}

// Waits until no frame has been presented for a while, so that a measurement
// does not include the end of the previous one's frame.
void Settle(CSdlBackend* backend) {
  auto deadline = Clock::now() + std::chrono::seconds(2);
  uint64_t frames = backend->GetFrameCount();
  auto quietSince = Clock::now();
  while (Clock::now() < deadline && Clock::now() - quietSince < std::chrono::milliseconds(30)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (uint64_t now = backend->GetFrameCount(); now != frames) {
      frames = now;
      quietSince = Clock::now();
    }
  }
}

void BM_FrameAfterOneControlChange1920x1080(benchmark::State& state) {
  OpenWindow w;
  if (!w.ok) {
    state.SkipWithError("no display window");
    return;
  }
  CRect rc = w.dlg->GetWindowRect();
  state.SetLabel(std::to_string(rc.Width()) + "x" + std::to_string(rc.Height()));
  CControlBase* caption = w.dlg->GetControl("order.caption");
  int i = 0;
  for (auto _ : state) {
    Settle(w.backend.get());
    uint64_t frames = w.backend->GetFrameCount();
    auto t0 = Clock::now();
    caption->SetAttribute("title", "委托下单 " + std::to_string(++i));
    if (!SpinUntil([&] { return w.backend->GetFrameCount() > frames; })) {
      state.SkipWithError("no frame");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
}
BENCHMARK(BM_FrameAfterOneControlChange1920x1080)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Stamps the moment the click reached the handler on the window's loop thread.
class StampHandler : public CDuiHandler {
 public:
  LRESULT OnDuiMessage(UINT, const std::string& name, UINT msg, WPARAM, LPARAM) override {
    if (name == "btn.ok" && msg == MSG_BUTTON_UP) {
      at.store(Clock::now().time_since_epoch().count());
      count.fetch_add(1);
      return 1;
    }
    return 0;
  }
  std::atomic<int64_t> at{0};
  std::atomic<int> count{0};
};

// From a click on "btn.ok" (made by click) to the handler that hears it.
void ClickToHandler(benchmark::State& state, const std::function<bool(OpenWindow&)>& click) {
  OpenWindow w;
  if (!w.ok) {
    state.SkipWithError("no display window");
    return;
  }
  auto* handler = new StampHandler;
  DuiSystem::AddHandler(w.dlg, handler);
  for (auto _ : state) {
    Settle(w.backend.get());
    int before = handler->count.load();
    auto t0 = Clock::now();
    if (!click(w) || !SpinUntil([&] { return handler->count.load() > before; })) {
      state.SkipWithError("the click never arrived");
      break;
    }
    Clock::time_point heard{Clock::duration(handler->at.load())};
    state.SetIterationTime(std::chrono::duration<double>(heard - t0).count());
  }
}

// Native button events, as the X server gives them.
void BM_NativeClickToHandler(benchmark::State& state) {
  ClickToHandler(state, [](OpenWindow& w) {
    CRect ok = w.dlg->GetControl("btn.ok")->GetRect();
    w.backend->InjectClick(w.dlg, (ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
    return true;
  });
}
BENCHMARK(BM_NativeClickToHandler)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The driver's click, through the window's input entry on the platform thread.
void BM_EntryClickToHandler(benchmark::State& state) {
  CDuiDriver driver;
  ClickToHandler(state, [&](OpenWindow& w) { return driver.Click(w.dlg, "btn.ok"); });
}
BENCHMARK(BM_EntryClickToHandler)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_NativeKeyToRepaint(benchmark::State& state) {
  OpenWindow w;
  if (!w.ok) {
    state.SkipWithError("no display window");
    return;
  }
  CControlBase* edit = w.dlg->GetControl("edit.code");
  edit->SetFocus();
  auto* field = dynamic_cast<CControlBaseFont*>(edit);
  for (auto _ : state) {
    field->SetTitle("");
    Settle(w.backend.get());
    uint64_t frames = w.backend->GetFrameCount();
    auto t0 = Clock::now();
    w.backend->InjectKeyPress(w.dlg, 'A', "a");
    // The frame that shows the character: the first one after the field took it.
    if (!SpinUntil([&] { return field->GetTitle() == "a"; }) ||
        !SpinUntil([&] { return w.backend->GetFrameCount() > frames; })) {
      state.SkipWithError("the key never showed");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
}
BENCHMARK(BM_NativeKeyToRepaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (DuiIsHeadless()) {
    std::fprintf(stderr, "display_bench needs an X display\n");
    return 1;
  }
  return DuiRunApplication([] {
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
  });
}
