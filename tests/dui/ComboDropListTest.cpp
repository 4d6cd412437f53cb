#include <unistd.h>

#include <filesystem>

#include "DuiFixture.h"
#include "dui/DuiComboBox.h"

namespace {

const gfx::Color kBack = gfx::Color::Rgb(0xF0, 0xF0, 0xF0);
const gfx::Color kHighlight = gfx::Color::Rgb(0x00, 0x78, 0xD7);
const gfx::Color kWhite = gfx::Color::Rgb(255, 255, 255);

bool IsRed(const gfx::Color& c) { return c.r > 180 && c.g < 90 && c.b < 90; }
bool IsGreen(const gfx::Color& c) { return c.g > 110 && c.r < 90 && c.b < 90; }

// The window as a person sees it: saved as PNG and read back.
class Picture {
 public:
  Picture(const CDuiDriver& driver, CDlgBase* dlg) {
    std::string path =
        (std::filesystem::temp_directory_path() / ("dui_combo_" + std::to_string(::getpid()) + ".png")).string();
    if (driver.SaveWindowPng(dlg, path)) m_img = gfx::Image::Load(path);
    std::filesystem::remove(path);
  }
  bool Valid() const { return m_img && m_img->Valid(); }
  // The window is opaque, so premultiplied pixels are the plain colours.
  gfx::Color At(int x, int y) const {
    uint32_t p = m_img->Pixels()[size_t(y) * size_t(m_img->Width()) + size_t(x)];
    return gfx::Color::Argb(uint8_t(p >> 24), uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p));
  }
  int Count(CRect r, bool (*pred)(const gfx::Color&)) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (pred(At(x, y))) ++n;
    return n;
  }

 private:
  std::shared_ptr<gfx::Image> m_img;
};

class ComboDropListTest : public DuiFixture {
 protected:
  void SetUp() override {
    DuiFixture::SetUp();
    dlg = DuiSystem::CreateDialogByName("dlg_combo");
    ASSERT_NE(dlg, nullptr);
    h = new RecordingHandler;
    DuiSystem::AddHandler(dlg, h);
    market = dynamic_cast<CDuiComboBox*>(dlg->GetControl("combo.market"));
    code = dynamic_cast<CDuiComboBox*>(dlg->GetControl("combo.code"));
    low = dynamic_cast<CDuiComboBox*>(dlg->GetControl("combo.low"));
    ASSERT_TRUE(market && code && low);
    market->SetSelectItem(0);
  }
  // Every event before this click has reached the handlers once it has.
  void Flush() {
    size_t before = h->Count("combo.code", MSG_BUTTON_UP);
    ASSERT_TRUE(driver.ClickAt(dlg, 230, 20));
    ASSERT_TRUE(driver.WaitFor([&] { return h->Count("combo.code", MSG_BUTTON_UP) == before + 1; }));
  }
  CDlgBase* dlg = nullptr;
  RecordingHandler* h = nullptr;
  CDuiComboBox *market = nullptr, *code = nullptr, *low = nullptr;
};

}  // namespace

TEST_F(ComboDropListTest, OpensUnderTheBoxWithItemColoursAndTheCurrentItemHighlighted) {
  ModalRun run(dlg, driver);
  Picture closed(driver, dlg);
  ASSERT_TRUE(closed.Valid());
  EXPECT_EQ(closed.At(150, 60), kBack);

  ASSERT_TRUE(driver.Click(dlg, "combo.market"));
  ASSERT_TRUE(market->IsDropListOpen());
  // Three rows of 22 inside a one-pixel frame, as wide as the box.
  EXPECT_EQ(market->GetDropListRect(), (CRect{10, 36, 210, 104}));
  EXPECT_EQ(market->GetDropVisibleCount(), 3);

  Picture open(driver, dlg);
  ASSERT_TRUE(open.Valid());
  EXPECT_EQ(open.At(200, 40), kHighlight);  // row 0, the current item
  EXPECT_EQ(open.At(200, 62), kWhite);      // row 1
  EXPECT_GT(open.Count({11, 59, 120, 81}, IsRed), 10);
  EXPECT_GT(open.Count({11, 81, 120, 103}, IsGreen), 10);
  EXPECT_EQ(open.Count({11, 37, 120, 59}, IsRed), 0);
  EXPECT_EQ(open.At(150, 110), kBack);  // nothing below the list
}

TEST_F(ComboDropListTest, ClickingAnItemSelectsItOnceClosesTheListAndShowsItsText) {
  ModalRun run(dlg, driver);
  ASSERT_TRUE(driver.Click(dlg, "combo.market"));
  ASSERT_TRUE(driver.ClickComboItem(dlg, "combo.market", 2));
  ASSERT_TRUE(driver.WaitFor([&] { return h->Count("combo.market", MSG_COMBO_SELECT) == 1; }));
  Flush();
  EXPECT_EQ(h->Count("combo.market", MSG_COMBO_SELECT), 1u);
  for (const auto& m : h->Messages()) {
    if (m.msg == MSG_COMBO_SELECT) {
      EXPECT_EQ(m.wParam, 2u);
    }
  }
  EXPECT_FALSE(market->IsDropListOpen());
  EXPECT_EQ(driver.GetControlTitle(dlg, "combo.market"), "协议市场");
  EXPECT_EQ(market->GetComboValue(), "2");

  Picture pic(driver, dlg);
  ASSERT_TRUE(pic.Valid());
  EXPECT_EQ(pic.At(150, 60), kBack);
  EXPECT_FALSE(driver.ClickComboItem(dlg, "combo.market", 1));  // closed
}

TEST_F(ComboDropListTest, OutsideClicksAndEscapeCloseWithoutChangeAndTheClickStillActs) {
  ModalRun run(dlg, driver);
  struct Case {
    const char* what;
    std::function<bool()> close;
  };
  const Case cases[] = {
      {"empty area", [&] { return driver.ClickAt(dlg, 150, 200); }},
      {"another control by point", [&] { return driver.ClickAt(dlg, 340, 135); }},
      {"another control by name", [&] { return driver.Click(dlg, "btn.ok"); }},
      {"the box again", [&] { return driver.Click(dlg, "combo.market"); }},
      {"escape", [&] { return driver.PressKey(dlg, DuiKey::Escape); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(driver.Click(dlg, "combo.market"));
    ASSERT_TRUE(market->IsDropListOpen());
    ASSERT_TRUE(c.close());
    EXPECT_FALSE(market->IsDropListOpen());
    Picture pic(driver, dlg);
    ASSERT_TRUE(pic.Valid());
    EXPECT_EQ(pic.At(200, 40), kBack);
  }
  Flush();
  EXPECT_EQ(h->Count("combo.market", MSG_COMBO_SELECT), 0u);
  // The clicks that closed the list on the way to the button pressed it too.
  EXPECT_EQ(h->Count("btn.ok", MSG_BUTTON_UP), 2u);
  EXPECT_EQ(market->GetSelectItem(), 0);
  EXPECT_TRUE(dlg->IsInModalLoop());
  // With no list open, Escape ends the window as before.
  ASSERT_TRUE(driver.PressKey(dlg, DuiKey::Escape));
  EXPECT_EQ(run.result.get(), IDCANCEL);
}

TEST_F(ComboDropListTest, AnEditableBoxOpensFromItsButtonAndShowsEightItemsByDefault) {
  ModalRun run(dlg, driver);
  for (int i = 0; i < 20; ++i) code->AddItem("AG" + std::to_string(100 + i));
  ASSERT_TRUE(driver.ClickAt(dlg, 260, 20));  // the field takes the caret
  EXPECT_FALSE(code->IsDropListOpen());
  EXPECT_EQ(dlg->GetFocusControl().get(), code);
  ASSERT_TRUE(driver.ClickAt(dlg, 385, 20));
  ASSERT_TRUE(code->IsDropListOpen());
  EXPECT_EQ(code->GetDropVisibleCount(), 8);
  EXPECT_EQ(code->GetDropListRect(), (CRect{220, 36, 390, 36 + 8 * 22 + 2}));
  // One list is open at a time.
  market->OpenDropList();
  EXPECT_TRUE(market->IsDropListOpen());
  EXPECT_FALSE(code->IsDropListOpen());
}

TEST_F(ComboDropListTest, ALongListNearTheBottomOpensAboveAndScrolls) {
  ModalRun run(dlg, driver);
  for (int i = 0; i < 30; ++i)
    low->AddItem("品种" + std::to_string(i), std::to_string(i), "",
                 i == 28 ? gfx::Color::Rgb(0xFF, 0, 0) : gfx::Color::Rgb(0, 0, 0));
  ASSERT_TRUE(driver.Click(dlg, "combo.low"));
  // No room for four rows of 20 under the box: the list sits above it.
  EXPECT_EQ(low->GetDropListRect(), (CRect{10, 260 - 82, 210, 260}));
  EXPECT_EQ(low->GetDropVisibleCount(), 4);
  EXPECT_EQ(low->GetDropTopItem(), 0);
  EXPECT_FALSE(driver.ClickComboItem(dlg, "combo.low", 28));  // out of sight

  Picture top(driver, dlg);
  ASSERT_TRUE(top.Valid());
  EXPECT_EQ(top.Count({11, 179, 190, 259}, IsRed), 0);

  ASSERT_TRUE(driver.Wheel(dlg, 100, 200, 1));  // three items a notch
  EXPECT_EQ(low->GetDropTopItem(), 3);
  ASSERT_TRUE(driver.Wheel(dlg, 100, 200, 400));  // the wheel stops at the last page
  EXPECT_EQ(low->GetDropTopItem(), 26);

  Picture end(driver, dlg);
  ASSERT_TRUE(end.Valid());
  // Item 28 is the third row; the scroll bar's thumb sits at the bottom of
  // its track, between the arrows.
  EXPECT_GT(end.Count({11, 219, 190, 239}, IsRed), 10);
  EXPECT_NE(end.At(202, 240), end.At(202, 197));

  // A click in the scroll bar's track above the thumb pages up, one on an arrow steps.
  ASSERT_TRUE(driver.ClickAt(dlg, 202, 197));
  EXPECT_EQ(low->GetDropTopItem(), 22);
  ASSERT_TRUE(driver.ClickAt(dlg, 202, 184));
  EXPECT_EQ(low->GetDropTopItem(), 21);
  EXPECT_TRUE(low->IsDropListOpen());
  ASSERT_TRUE(driver.Wheel(dlg, 100, 200, 2));
  ASSERT_TRUE(driver.ClickComboItem(dlg, "combo.low", 28));
  ASSERT_TRUE(driver.WaitFor([&] { return h->Count("combo.low", MSG_COMBO_SELECT) == 1; }));
  EXPECT_EQ(low->GetComboValue(), "28");
  // Opened again, the list shows the current item, highlighted.
  ASSERT_TRUE(driver.Click(dlg, "combo.low"));
  CRect row;
  ASSERT_TRUE(low->GetDropItemRect(28, row));
  Picture again(driver, dlg);
  ASSERT_TRUE(again.Valid());
  EXPECT_EQ(again.At(row.right - 4, row.top + 2), kHighlight);
}
