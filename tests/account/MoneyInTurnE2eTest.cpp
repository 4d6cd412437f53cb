// The transfer between markets, and the background setting every dialog keeps.
#include <memory>

#include "AccountE2e.h"
#include "account/AccountOpeners.h"
#include "account/MoneyInOutDlg.h"
#include "account/MoneyInTurnDlg.h"
#include "account/RegistDlg.h"
#include "account/SigningDlg.h"
#include "account/SkinWndMessage.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiSystem.h"

TEST_F(AccountE2e, TheTransferFormShowsTheAccountAndSendsNothing) {
  LogInTrader();
  CDlgBase* dlg = Open([this] { return OpenMoneyInTurnDlg(&session); }, "dlg_MoneyInTurn", "大写");
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(driver.GetControlTitle(dlg, "账号名称"), "trader");
  auto* out = dynamic_cast<CDuiComboBox*>(driver.FindControl(dlg, "Combox_MarketOut"));
  ASSERT_NE(out, nullptr);
  // The list does hold an entry, even though the text shown for it is empty.
  EXPECT_EQ(out->GetItemCount(), 1);
  // Only the spot right: the listing market it asks for is not there.
  EXPECT_EQ(driver.GetControlTitle(dlg, "Combox_MarketOut"), "");
  EXPECT_EQ(driver.GetControlTitle(dlg, "Combox_MarketIn"), "现货市场");
  ASSERT_TRUE(driver.TypeText(dlg, "金额", "100000000"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "大写") == "壹亿元整"; }));
  // Counted just before the click, so that frames from log-in and opening are not judged below.
  const size_t before = sim->Frames(exsim::Role::Trade).size();
  ASSERT_TRUE(driver.Click(dlg, "ok"));
  // The full 300 ms pass when the form stays open, which also gives a wrongly sent frame time to
  // arrive.
  EXPECT_FALSE(driver.WaitFor([&] { return !IsOpen(); }, 300));
  Render(dlg, "moneyinturn");
  ASSERT_TRUE(driver.Click(dlg, "btn.close"));
  ASSERT_TRUE(WaitClosed());
  // Heartbeats aside, nothing went out.
  for (size_t i = before; i < sim->Frames(exsim::Role::Trade).size(); ++i) {
    exsim::TradeFrame frame;
    // Bytes that do not parse as a trade frame are skipped. The list is fetched anew on each pass,
    // so frames that arrive during the loop are looked at too.
    if (exsim::ReadTradeFrame(sim->Frames(exsim::Role::Trade)[i].bytes, &frame)) {
      EXPECT_NE(frame.msgId, 80011) << frame.msgId;
    }
  }
}

// The handlers are built without a dialog, which is enough because only their answers to
// "skin.wnd" are used.
TEST_F(AccountE2e, EveryAccountDialogKeepsTheBackgroundSetting) {
  std::unique_ptr<CDuiHandler> handlers[] = {
      std::make_unique<CDuiMoneyInOutDlg>(&session), std::make_unique<CDuiSigningDlg>(&session),
      std::make_unique<CDuiMoneyInTurnDlg>(&session), std::make_unique<CDuiRegistDlg>(&session)};
  // Raised before each store, so the four handlers write 0x101011 to 0x101014 and a value left by
  // an earlier one cannot pass for the new one.
  int color = 0x101010;
  for (auto& h : handlers) {
    ++color;
    EXPECT_EQ(h->OnDuiMessage(0, "skin.wnd", SKIN_WND_STORE, BK_TYPE_COLOR, color), 1);
    // Both start at values that are not expected back, so a read that leaves its target untouched
    // is noticed.
    int kind = -1, read = 0;
    // Another dialog reads what this one stored.
    CDuiHandler& other = *handlers[(&h - handlers + 1) % 4];
    // The reader is the next handler in the array, with the last wrapping to the first. The kind
    // is returned through the address in WPARAM, the setting through the one in LPARAM.
    EXPECT_EQ(other.OnDuiMessage(0, "skin.wnd", SKIN_WND_READ_KIND, reinterpret_cast<WPARAM>(&kind), 0), 1);
    EXPECT_EQ(other.OnDuiMessage(0, "skin.wnd", SKIN_WND_READ_SETTING, BK_TYPE_COLOR, reinterpret_cast<LPARAM>(&read)),
              1);
    EXPECT_EQ(kind, BK_TYPE_COLOR);
    EXPECT_EQ(read, color);
  }
  // Not a background request: left to the dialog.
  EXPECT_EQ(handlers[0]->OnDuiMessage(0, "skin.wnd", 9, 0, 0), 0);
}

TEST_F(AccountE2e, AMemberActingForAClientOpensNoFundsDialog) {
  LogInTrader();
  {
    // The lock ends with this block, before the openers run on another thread and may need it
    // themselves.
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    session.m_strTypeD = "0";
  }
  const std::function<int()> openers[] = {[this] { return OpenMoneyInOutDlg(0, &session); },
                                          [this] { return OpenSigningDlg(1, &session); },
                                          [this] { return OpenMoneyInTurnDlg(&session); }};
  for (const auto& run : openers) {
    openerDone = false;
    // An opener blocks until its box is answered, so it runs on its own thread while this one
    // answers. Capturing by reference works because join comes before the loop moves on.
    std::thread t([&] {
      openerResult = run();
      openerDone = true;
    });
    std::string text;
    // EXPECT_TRUE, not ASSERT_TRUE: returning early would destroy a thread that is still joinable,
    // which ends the whole process.
    EXPECT_TRUE(AnswerBox(&text));
    EXPECT_EQ(text, DuiSystem::GetString("DTips"));
    t.join();
    EXPECT_EQ(openerResult, 0);
  }
  EXPECT_EQ(driver.FindDialog("dlg_moneyinout"), nullptr);
  EXPECT_EQ(driver.FindDialog("dlg_signing"), nullptr);
}
