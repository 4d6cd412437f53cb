// The history dialogs' period buttons and kind tabs.
#include <gtest/gtest.h>

#include "dialogs/HistoryPeriod.h"
#include "dialogs/ListingForms.h"
#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "skin/EmbeddedSkin.h"

using namespace std::chrono;

TEST(HistoryPeriod, SpansOfThePeriodButtons) {
  const struct {
    year_month_day today;
    const char* radio;
    const char* start;
    const char* end;
  } cases[] = {
      // A Monday: the last weekday is the Friday before; this week began a week ago.
      {2024y / 3 / 25, "radio_button_1", "2024-03-22", "2024-03-22"},
      {2024y / 3 / 25, "radio_button_2", "2024-03-18", "2024-03-25"},
      {2024y / 3 / 27, "radio_button_1", "2024-03-26", "2024-03-26"},
      {2024y / 3 / 27, "radio_button_2", "2024-03-25", "2024-03-27"},
      {2024y / 3 / 27, "radio_button_3", "2024-03-18", "2024-03-22"},
      {2024y / 3 / 25, "radio_button_3", "2024-03-18", "2024-03-22"},
      {2024y / 3 / 30, "radio_button_3", "2024-03-18", "2024-03-22"},
      // A Sunday still belongs to the week that began on its Monday.
      {2024y / 3 / 31, "radio_button_3", "2024-03-18", "2024-03-22"},
      {2024y / 3 / 29, "radio_button_4", "2024-03-01", "2024-03-29"},
      {2024y / 3 / 1, "radio_button_4", "2024-02-01", "2024-03-01"},
      {2024y / 3 / 29, "radio_button_5", "2024-02-01", "2024-02-29"},
      {2024y / 3 / 31, "radio_button_5", "2024-02-01", "2024-02-29"},
      {2024y / 1 / 15, "radio_button_6", "2023-10-14", "2024-01-14"},
      // Three months back from 30 May is 30 February, which runs over into March.
      {2024y / 5 / 31, "radio_button_6", "2024-03-01", "2024-05-30"},
  };
  for (const auto& c : cases) {
    const auto period = HistoryPeriod(c.radio, c.today);
    ASSERT_TRUE(period) << c.radio;
    EXPECT_EQ(FormatDate(period->start), c.start) << FormatDate(c.today) << " " << c.radio;
    EXPECT_EQ(FormatDate(period->end), c.end) << FormatDate(c.today) << " " << c.radio;
  }
  EXPECT_FALSE(HistoryPeriod("radio_button_7", 2024y / 3 / 25));
  EXPECT_FALSE(HistoryPeriod("radio_butt", 2024y / 3 / 25));
}

class HistoryTabs : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("KORVANE_HEADLESS", "1", 1);
    RegisterKorvaneSkin();
    new DuiSystem(nullptr, 0, kEmbeddedSkinName, 1115, 102, "");
  }
  void TearDown() override { DuiSystem::Release(); }
};

TEST_F(HistoryTabs, TheKindIsRecordedWithOrWithoutAMarker) {
  CDlgBase* history = DuiSystem::CreateDialogByName("dlg_HistoryGp");
  ASSERT_NE(history, nullptr);
  int kind = 0;
  EXPECT_EQ(HistoryTabSelect(*history, 2, kind), 1);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(history->GetControl("tabselect")->GetPositionText(), "182,31,272,37");
  // A layout without the marker still records the choice.
  CDlgBase* other = DuiSystem::CreateDialogByName("dlg_AddAddr");
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(other->GetControl("tabselect"), nullptr);
  EXPECT_EQ(HistoryTabSelect(*other, 1, kind), 1);
  EXPECT_EQ(kind, 1);
  // The period buttons fill both date edits; a missing edit leaves them alone.
  EXPECT_TRUE(ApplyHistoryPeriod(*history, "radio_button_4", std::time(nullptr)));
  const std::string today = FormatDate(LocalDate(std::time(nullptr)));
  EXPECT_EQ(dynamic_cast<CControlBaseFont*>(history->GetControl("结束时间"))->GetTitle(), today);
  EXPECT_FALSE(ApplyHistoryPeriod(*other, "radio_button_4", std::time(nullptr)));
  EXPECT_FALSE(ApplyHistoryPeriod(*history, "radio_button_9", std::time(nullptr)));
  DuiSystem::RemoveDialog(other);
  DuiSystem::RemoveDialog(history);
}
