#include <unistd.h>

#include <filesystem>

#include "DuiFixture.h"
#include "dui/DuiDateTime.h"
#include "dui/DuiGridCtrl.h"

namespace {

// Saves the window as a person would see it; kept under KORVANE_PNG_DIR.
std::shared_ptr<gfx::Image> Render(const CDuiDriver& driver, CDlgBase* dlg, const std::string& name) {
  const char* keep = std::getenv("KORVANE_PNG_DIR");
  const std::string path = keep ? std::string(keep) + "/" + name + ".png"
                                : (std::filesystem::temp_directory_path() /
                                   ("dui_date_" + std::to_string(::getpid()) + ".png")).string();
  std::shared_ptr<gfx::Image> img;
  if (driver.SaveWindowPng(dlg, path)) img = gfx::Image::Load(path);
  if (!keep) std::filesystem::remove(path);
  return img;
}

gfx::Color At(const gfx::Image& img, int x, int y) {
  uint32_t p = img.Pixels()[size_t(y) * size_t(img.Width()) + size_t(x)];
  return gfx::Color::Argb(uint8_t(p >> 24), uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p));
}

class DatePickerTest : public DuiFixture {
 protected:
  void SetUp() override {
    DuiFixture::SetUp();
    dlg = DuiSystem::CreateDialogByName("dlg_date");
    ASSERT_NE(dlg, nullptr);
    h = new RecordingHandler;
    DuiSystem::AddHandler(dlg, h);
    begin = dynamic_cast<CDuiDateTime*>(dlg->GetControl("date.begin"));
    end = dynamic_cast<CDuiDateTime*>(dlg->GetControl("date.end"));
    ASSERT_TRUE(begin && end);
  }
  CDlgBase* dlg = nullptr;
  RecordingHandler* h = nullptr;
  CDuiDateTime *begin = nullptr, *end = nullptr;
};

}  // namespace

TEST(DatePickerParse, AcceptsWholeDatesOnly) {
  struct Case {
    const char* text;
    bool ok;
    DuiDate date;
  };
  const Case cases[] = {
      {"2024-03-05", true, {2024, 3, 5}},   {"2024/3/5", true, {2024, 3, 5}},
      {"2024.12.31", true, {2024, 12, 31}}, {"20240229", true, {2024, 2, 29}},
      {"20230229", false, {}},              {"2024-02-30", false, {}},
      {"2024-13-01", false, {}},            {"2024-3", false, {}},
      {"2024-03-05x", false, {}},           {"2024-03/05", false, {}},
      {"2024--3-5", false, {}},             {"", false, {}},
      {"1899-12-31", false, {}},            {"2024-03-05-01", false, {}},
      {"202403051", false, {}},             {"2024-03-", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DuiDate d{1, 1, 1};
    EXPECT_EQ(CDuiDateTime::ParseDate(c.text, d), c.ok);
    if (c.ok) { EXPECT_EQ(d, c.date); }
  }
}

TEST(DatePickerParse, DatesCompareAsDates) {
  EXPECT_LT((DuiDate{2023, 12, 31}), (DuiDate{2024, 1, 1}));
  EXPECT_LT((DuiDate{2024, 2, 9}), (DuiDate{2024, 10, 1}));
  EXPECT_EQ(CDuiDateTime::FormatDate({2024, 2, 9}), "2024-02-09");
}

TEST_F(DatePickerTest, TypingADateSetsItAndOtherTextLeavesTheDateShownAgain) {
  ModalRun run(dlg, driver);
  ASSERT_TRUE(driver.SetDate(dlg, "date.begin", "2025/1/7"));
  EXPECT_EQ(driver.GetDate(dlg, "date.begin"), "2025-01-07");
  EXPECT_EQ(begin->GetTitle(), "2025-01-07");  // shown in the one form once the field is left

  // Half a date: the value stays, and the field shows it again on leaving.
  ASSERT_TRUE(driver.TypeText(dlg, "date.begin", "2025-02-3"));
  EXPECT_EQ(begin->GetTime(), (DuiDate{2025, 2, 3}));
  ASSERT_TRUE(driver.TypeText(dlg, "date.begin", "2025-02-31"));
  EXPECT_EQ(begin->GetTime(), (DuiDate{2025, 2, 3}));
  EXPECT_FALSE(driver.Type(dlg, "abc"));  // letters never go in
  ASSERT_TRUE(driver.PressKey(dlg, DuiKey::Tab));  // the person moves on
  EXPECT_NE(dlg->GetFocusControl().get(), begin);
  EXPECT_EQ(begin->GetTitle(), "2025-02-03");

  // Editing keys keep the date in step: deleting the last digit of the day.
  ASSERT_TRUE(driver.TypeText(dlg, "date.begin", "2025-02-13"));
  ASSERT_TRUE(driver.PressKey(dlg, DuiKey::Back));
  EXPECT_EQ(begin->GetTime(), (DuiDate{2025, 2, 1}));

  // Up and Down step a day, over the month's and the year's turns.
  const struct {
    DuiDate from;
    UINT key;
    DuiDate to;
  } steps[] = {{{2024, 2, 28}, 38, {2024, 2, 29}}, {{2024, 2, 29}, 38, {2024, 3, 1}},
               {{2025, 1, 1}, 40, {2024, 12, 31}}, {{2023, 3, 1}, 40, {2023, 2, 28}}};
  for (const auto& s : steps) {
    ASSERT_TRUE(begin->SetTime(s.from));
    ASSERT_TRUE(driver.PressKey(dlg, s.key));
    EXPECT_EQ(begin->GetTime(), s.to) << CDuiDateTime::FormatDate(s.from);
    EXPECT_EQ(begin->GetTitle(), CDuiDateTime::FormatDate(s.to));
  }
}

TEST_F(DatePickerTest, ADisabledPickerTakesNoInput) {
  ModalRun run(dlg, driver);
  EXPECT_FALSE(driver.SetDate(dlg, "date.end", "2025-01-01"));
  EXPECT_FALSE(driver.PickDate(dlg, "date.end", "2025-01-01"));
  EXPECT_EQ(driver.GetDate(dlg, "date.end"), "2024-03-31");
  end->SetDisable(FALSE);
  EXPECT_TRUE(driver.SetDate(dlg, "date.end", "2025-01-01"));
}

TEST_F(DatePickerTest, TheCalendarOpensUnderTheFieldStepsMonthsAndPicksADay) {
  ModalRun run(dlg, driver);
  ASSERT_TRUE(driver.ClickAt(dlg, 200, 23));  // the drop button
  ASSERT_TRUE(begin->IsDropListOpen());
  const CRect panel = begin->GetDropListRect();
  EXPECT_EQ(panel.left, 74);
  EXPECT_EQ(panel.top, 36);
  EXPECT_EQ(begin->GetShownMonth(), 3);

  // March 2024 begins on a Friday: the first cell is Sunday 25 February.
  CRect first, fifth;
  ASSERT_TRUE(begin->GetDayRect({2024, 2, 25}, first));
  ASSERT_TRUE(begin->GetDayRect({2024, 3, 5}, fifth));
  EXPECT_EQ(first.left, panel.left + 1);
  EXPECT_EQ(fifth.left, first.left + 2 * first.Width());
  EXPECT_EQ(fifth.top, first.top + first.Height());
  EXPECT_FALSE(begin->GetDayRect({2024, 5, 1}, first));

  auto img = Render(driver, dlg, "date_picker_open");
  ASSERT_TRUE(img && img->Valid());
  EXPECT_EQ(At(*img, fifth.left + 4, fifth.top + 3), gfx::Color::Rgb(0x00, 0x78, 0xD7));  // the chosen day

  // Back over the year's turn and on to a day: one selection, calendar closed.
  ASSERT_TRUE(driver.PickDate(dlg, "date.begin", "2023-12-30"));
  EXPECT_FALSE(begin->IsDropListOpen());
  EXPECT_EQ(driver.GetControlTitle(dlg, "date.begin"), "2023-12-30");
  ASSERT_TRUE(driver.WaitFor([&] { return h->Count("date.begin", MSG_COMBO_SELECT) == 1; }));

  // The wheel steps months; a click outside closes without a change.
  ASSERT_TRUE(driver.ClickAt(dlg, 200, 23));
  ASSERT_TRUE(driver.Wheel(dlg, 150, 150, 1));
  EXPECT_EQ(begin->GetShownMonth(), 1);
  EXPECT_EQ(begin->GetShownYear(), 2024);
  ASSERT_TRUE(driver.ClickAt(dlg, 460, 150));
  EXPECT_FALSE(begin->IsDropListOpen());
  EXPECT_EQ(begin->GetTime(), (DuiDate{2023, 12, 30}));
}

TEST_F(DatePickerTest, GridCheckBoxesToggleOnAClickAndReadBack) {
  ModalRun run(dlg, driver);
  auto* grid = dynamic_cast<CDuiGridCtrl*>(dlg->GetControl("grid.checks"));
  auto* plain = dynamic_cast<CDuiGridCtrl*>(dlg->GetControl("grid.plain"));
  ASSERT_TRUE(grid && plain);
  for (int r = 0; r < 3; ++r) {
    grid->InsertRow(-1);
    grid->SetSubItem(r, 0, std::to_string(r + 1));
    grid->SetSubItem(r, 1, "60000" + std::to_string(r));
    grid->SetSubItem(r, 2, std::to_string(100 * (r + 1)));
  }
  EXPECT_TRUE(grid->HasCheckBox());
  EXPECT_TRUE(grid->GetCheckedRows().empty());

  ASSERT_TRUE(driver.ClickRowCheck(dlg, "grid.checks", 1));
  EXPECT_TRUE(grid->GetRowCheck(1));
  ASSERT_TRUE(grid->SetRowCheck(0, TRUE));
  EXPECT_EQ(grid->GetCheckedRows(), (std::vector<int>{0, 1}));
  auto img = Render(driver, dlg, "grid_check_column");
  ASSERT_TRUE(img && img->Valid());

  ASSERT_TRUE(driver.ClickRowCheck(dlg, "grid.checks", 1));  // a second click unticks
  EXPECT_EQ(grid->GetCheckedRows(), (std::vector<int>{0}));
  // A click on the row elsewhere selects it and leaves its box alone.
  CRect box;
  ASSERT_TRUE(grid->GetCheckRect(2, box));
  ASSERT_TRUE(driver.ClickAt(dlg, box.right + 100, box.top + 5));
  EXPECT_FALSE(grid->GetRowCheck(2));
  EXPECT_EQ(grid->GetSelectRow(), 2);

  // Inserting above moves the tick with its row; clearing drops every tick.
  grid->InsertRow(0);
  EXPECT_EQ(grid->GetCheckedRows(), (std::vector<int>{1}));
  grid->ClearItems();
  EXPECT_TRUE(grid->GetCheckedRows().empty());

  plain->InsertRow(-1);
  EXPECT_FALSE(plain->SetRowCheck(0, TRUE));
  EXPECT_FALSE(driver.ClickRowCheck(dlg, "grid.plain", 0));
}
