// A chart thread calculating in a loop while a person edits and deletes
// formulas in the editor and opens and closes the parameter dialogs: the
// library lock and the shares of records keep it clean (run under TSan and ASan).
#include <atomic>

#include "DialogFixture.h"

namespace zdlg {
namespace {

class ConcurrentEditTest : public DialogFixture {};

TEST_F(ConcurrentEditTest, ChartCalculationsRunWhileFormulasAreEditedAndDeleted) {
  std::atomic<bool> stop{false};
  std::atomic<int> runs{0};
  std::thread chart([&] {
    CFormulaFace face;
    face.RegisterDataIO([](SCodeInfo, DATA_TYPE, void*, short) -> long { return 0; });
    std::vector<SHistoryUnit> bars;
    for (int i = 0; i < 200; ++i) bars.push_back({i, 10.0f + i % 7, 12.0f + i % 7, 9.0f, 11.0f + i % 5, 100u, 1000u});
    const char* const names[] = {"MACD", "KDJ", "BOLL", "MA", "RSI"};
    for (int i = 0; !stop.load(); ++i) {
      const char* name = names[i % 5];
      if (face.Calc(0, name, bars.data(), short(bars.size())) == 1) {
        for (int l = 0; l < face.GetOutVarSize(); ++l) {
          const float* line = face[l];
          if (line) (void)line[bars.size() - 1];
          (void)face.GetOutVarWord(l);
        }
        (void)face.PeriodsPar(0)[0];
      }
      runs.fetch_add(1);
    }
  });
  ASSERT_TRUE(driver.WaitFor([&] { return runs.load() > 5; }));

  CDlgBase* editor = OpenEditor("KDJ");
  ASSERT_NE(editor, nullptr);
  // Edit and test KDJ, then delete BOLL and reload the store while the chart runs.
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(driver.TypeText(editor, "11004", "K:MA(CLOSE," + std::to_string(round + 2) + ");"));
    ASSERT_TRUE(driver.Click(editor, "1005"));
    ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(editor, "11046") == "编译通过!"; }));
  }
  editor = OpenEditor("BOLL");
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(driver.RightClick(editor, "11001"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.ClickMenuItem("32772"); }));
  ASSERT_TRUE(Answer(IDYES));
  ASSERT_TRUE(driver.WaitFor([&] { return Body("BOLL") == "<missing>"; }));
  for (int round = 0; round < 3; ++round) {
    auto single = Async([] { return CFormulaFace::OnOpenSingleFormulaParasSet("MA"); });
    LeftoverGuard guardsingle;
    CDlgBase* dlg = Wait("zk_singletechset");
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(driver.WaitFor([&] { return !driver.GetControlTitle(dlg, "11050").empty(); }));
    ASSERT_TRUE(driver.TypeText(dlg, "11050", std::to_string(5 + round)));
    ASSERT_TRUE(driver.Click(dlg, "1"));
    EXPECT_TRUE(single.get());
    std::string sel = "KDJ";
    auto list = Async([&] { return CFormulaFace::OnOpenFormulaParasSet(sel); });
    LeftoverGuard guardlist;
    dlg = Wait("zk_techset");
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(dlg, "11009") > 3; }));
    ASSERT_TRUE(driver.Select(dlg, "11009", round));
    ASSERT_TRUE(driver.Click(dlg, "2"));
    EXPECT_EQ(list.get(), IDCANCEL);
    // A reload replaces every record the chart and the editor may hold.
    CFormulaFace::InitDefineTech();
    editor = OpenEditor("MACD");
    ASSERT_NE(editor, nullptr);
  }
  const int before = runs.load();
  EXPECT_TRUE(driver.WaitFor([&] { return runs.load() > before + 5; }));
  stop = true;
  chart.join();
  EXPECT_EQ(Body("BOLL"), "<missing>");  // the delete was saved before the reloads
}

}  // namespace
}  // namespace zdlg
