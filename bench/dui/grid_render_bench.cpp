// Rendering a window whose grid holds 1000 rows of quotes, as the headless
// backend does for a screenshot.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "dui/DuiBackend.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"

namespace {

// The folder named by KORVANE_SOURCE_DIR wins over the path compiled in, so the binary also runs
// against a source tree in another place.
std::string SkinFolder() {
  const char* root = std::getenv("KORVANE_SOURCE_DIR");
  return std::string(root ? root : KORVANE_SOURCE_DIR_DEFAULT) + "/tests/dui/skin";
}

void BM_RenderGridWindow1000Rows(benchmark::State& state) {
  // The pointer is not kept: the calls below reach the system through DuiSystem's static
  // functions, and both ways out of this benchmark end in DuiSystem::Release().
  new DuiSystem(nullptr, 0, SkinFolder(), 0, 0, "");
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_grid");
  auto* grid = dlg ? dynamic_cast<CDuiGridCtrl*>(dlg->GetControl("gridctrl_quote")) : nullptr;
  if (!grid) {
    state.SkipWithError("test skin not found");
    DuiSystem::Release();
    return;
  }
  for (int r = 0; r < 1000; ++r) {
    // The cells go to the index InsertRow returns, since -1 names no row itself.
    int row = grid->InsertRow(-1);
    grid->SetSubItem(row, 0, "AG" + std::to_string(1000 + r));
    grid->SetSubItem(row, 1, "白银现货", Color::Rgb(255, 255, 0));
    grid->SetSubItem(row, 2, std::to_string(5000 + r) + ".00", Color::Rgb(255, 0, 0));
    grid->SetSubItem(row, 3, std::to_string(4999 + r) + ".00", Color::Rgb(0, 200, 0));
    grid->SetSubItem(row, 4, "5123.00");
    grid->SetSubItem(row, 5, "4988.00");
    grid->SetSubItem(row, 6, "2024-03-05 10:21:33");
  }
  dlg->ShowWindow(SW_SHOW);
  // The rows are filled once, before the loop, so only the rendering is timed.
  for (auto _ : state) {
    auto bmp = CHeadlessBackend::RenderWindow(dlg);
    benchmark::DoNotOptimize(bmp.get());
  }
  DuiSystem::Release();
}
BENCHMARK(BM_RenderGridWindow1000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
