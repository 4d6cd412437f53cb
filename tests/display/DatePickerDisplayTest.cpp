// The date picker and the grid's check boxes on the real display: typed keys,
// the calendar's clicks and the boxes' clicks come from the X server.
#include "DisplayFixture.h"
#include "dui/DuiDateTime.h"
#include "dui/DuiGridCtrl.h"

// Each test calls Open() first: picker and grid are null until it has run.
class DatePickerDisplayTest : public DisplayTest {
 protected:
  CDlgBase* Open() {
    CDlgBase* dlg = OpenModal("dlg_date");
    if (dlg == nullptr) return nullptr;
    picker = dynamic_cast<CDuiDateTime*>(dlg->GetControl("date.begin"));
    grid = dynamic_cast<CDuiGridCtrl*>(dlg->GetControl("grid.checks"));
    for (int r = 0; r < 3; ++r) {
      grid->InsertRow(r);
      grid->SetSubItem(r, 0, std::to_string(r + 1));
    }
    // The rows went in after the window opened, so it is laid out again before a test asks for a
    // rectangle in it.
    dlg->LayoutControls();
    return dlg;
  }
  CDuiDateTime* picker = nullptr;
  CDuiGridCtrl* grid = nullptr;
};

TEST_F(DatePickerDisplayTest, TypedDatesTakeAndOtherTextGoesBackOnLeaving) {
  CDlgBase* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(ClickAt(dlg, 100, 25));
  ASSERT_TRUE(driver.WaitFor([&] { return dlg->GetFocusControl().get() == picker; }));
  ASSERT_TRUE(Xdo("key ctrl+a BackSpace"));
  ASSERT_TRUE(Xdo("type --delay 30 2025/6/7"));
  ASSERT_TRUE(driver.WaitFor([&] { return picker->GetTime() == DuiDate{2025, 6, 7}; }));
  // Letters do not go in; a half date leaves the date as it was.
  ASSERT_TRUE(Xdo("type --delay 30 x"));
  // With the x refused the field still holds 2025/6/7, and two backspaces leave 2025/6. Had the x
  // gone in, they would leave 2025/6/ and the wait below would fail.
  ASSERT_TRUE(Xdo("key BackSpace BackSpace"));
  ASSERT_TRUE(driver.WaitFor([&] { return picker->GetTitle() == "2025/6"; }));
  EXPECT_EQ(picker->GetTime(), (DuiDate{2025, 6, 7}));
  ASSERT_TRUE(Xdo("key Tab"));
  // Leaving the field writes the kept date over the half one, with dashes and two-digit month and
  // day.
  ASSERT_TRUE(driver.WaitFor([&] { return picker->GetTitle() == "2025-06-07"; }));
  // Back in the field, the arrows step the date.
  ASSERT_TRUE(ClickAt(dlg, 100, 25));
  ASSERT_TRUE(driver.WaitFor([&] { return dlg->GetFocusControl().get() == picker; }));
  ASSERT_TRUE(Xdo("key Up Up Down"));
  // Up adds a day and Down takes one off: 7, 8, 9, then 8.
  ASSERT_TRUE(driver.WaitFor([&] { return picker->GetTime() == DuiDate{2025, 6, 8}; }));
}

TEST_F(DatePickerDisplayTest, TheCalendarPicksADayAndCheckBoxesTick) {
  CDlgBase* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  const CRect field = picker->GetRect();
  // Eight pixels in from the right edge a click drops the calendar.
  ASSERT_TRUE(ClickAt(dlg, field.right - 8, (field.top + field.bottom) / 2));
  ASSERT_TRUE(driver.WaitFor([&] { return picker->IsDropListOpen() != 0; }));
  CRect next, day;
  ASSERT_TRUE(picker->GetMonthArrowRect(true, next));
  ASSERT_TRUE(ClickAt(dlg, (next.left + next.right) / 2, (next.top + next.bottom) / 2));
  // One step forward shows April, so the calendar opened on March. The wait comes before
  // GetDayRect because the day's place depends on the month shown.
  ASSERT_TRUE(driver.WaitFor([&] { return picker->GetShownMonth() == 4; }));
  ASSERT_TRUE(picker->GetDayRect({2024, 4, 18}, day));
  ASSERT_TRUE(ClickAt(dlg, (day.left + day.right) / 2, (day.top + day.bottom) / 2));
  ASSERT_TRUE(driver.WaitFor([&] { return picker->GetTime() == DuiDate{2024, 4, 18}; }));
  // No wait here: the calendar must be closed by the time the new date can be read.
  EXPECT_FALSE(picker->IsDropListOpen());

  CRect box;
  ASSERT_TRUE(grid->GetCheckRect(1, box));
  ASSERT_TRUE(ClickAt(dlg, (box.left + box.right) / 2, (box.top + box.bottom) / 2));
  ASSERT_TRUE(driver.WaitFor([&] { return grid->GetRowCheck(1) != 0; }));
  // Rows count from 0, so this is the row titled "2", and the click must tick no other.
  EXPECT_EQ(grid->GetCheckedRows(), (std::vector<int>{1}));
}
