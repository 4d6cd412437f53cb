// The keyboard wizard, the viewers and the settings dialog run headless on
// the carried skin; the pure helpers of the contract and quality texts.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "account/KeyboardWizard.h"
#include "account/ViewerDialogs.h"
#include "base/Gbk.h"
#include "base/Trace.h"
#include "dui/DlgBase.h"
#include "dui/DuiDriver.h"
#include "dui/DuiSystem.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/DataProcess.h"
#include "session/SlDataStore.h"
#include "skin/EmbeddedSkin.h"

namespace fs = std::filesystem;

namespace {

// A value is inserted once and not scanned again, so the "%s%d%n" inside a name survives as text.
// Placeholders without a value become empty ("%s-%s-%s" with one value gives "a--"), "%%"
// collapses to one percent sign, and "%d" or a lone trailing "%" stays as written.
TEST(TextTemplate, ValuesGoInAsPlainTextAndNothingIsCut) {
  struct Case {
    const char* templ;
    std::vector<std::string> values;
    std::string expected;
  } cases[] = {
      {"账号:%s 姓名:%s", {"1001", "%s%d%n"}, "账号:1001 姓名:%s%d%n"},
      {"保证金 20%% 价格:%s", {"512.00"}, "保证金 20% 价格:512.00"},
      {"%s-%s-%s", {"a"}, "a--"},
      {"http://x/info?code=%s&d=%d", {"AG&1"}, "http://x/info?code=AG&1&d=%d"},
      {"尾%", {}, "尾%"},
  };
  for (const Case& c : cases) EXPECT_EQ(FillTextTemplate(c.templ, c.values), c.expected) << c.templ;
  const std::string longBody(3000, 'x');
  // 3000 characters plus the four of "|end" make 3004, so a fixed-size buffer in the helper would
  // show up here.
  EXPECT_EQ(FillTextTemplate("%s|end", {longBody}).size(), 3004u);
}

TEST(QualityText, PairsWithoutNameOrValueAreDroppedAndSeparatorsRefused) {
  // "产地:" has no value and ":x" has no name, so two of the four pairs remain.
  EXPECT_EQ(ParseQualityAttributes("纯度:99.9,产地:,:x,颜色:银白"),
            (std::map<std::string, std::string>{{"纯度", "99.9"}, {"颜色", "银白"}}));
  EXPECT_TRUE(ParseQualityAttributes("").empty());
  // Only the first colon splits name from value; later ones stay in the value, giving "a:b".
  EXPECT_EQ(ParseQualityAttributes("规格:a:b").at("规格"), "a:b");
  // Comma and colon structure the stored text, so a value holding either could not be read back as
  // it was entered. Other punctuation, such as the percent sign below, is accepted.
  for (const char* bad : {"9,9", "a:b", ":"}) EXPECT_TRUE(QualityValueRefused(bad)) << bad;
  EXPECT_FALSE(QualityValueRefused("99.9%"));
}

// Open runs the blocking dialog call on the runner thread while the test thread plays the user
// through driver. The closed flag tells the test thread that the call has returned, so anything
// the call writes can be read after that.
class AccountDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("KORVANE_TRACE") == nullptr) base::SetTraceSink([](std::string_view) {});
    // mkdtemp replaces the X's in place, which is why the path is built in a mutable string and
    // copied to scratch only afterwards.
    std::string templ = (fs::temp_directory_path() / "korvane-accdlg-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    scratch = templ;
    setenv("KORVANE_HOME", scratch.c_str(), 1);
    setenv("KORVANE_HEADLESS", "1", 1);
    // The skin has to be registered before the toolkit is constructed, because the constructor is
    // given only its name.
    RegisterKorvaneSkin();
    new DuiSystem(nullptr, 0, kEmbeddedSkinName, 1115, 102, "");
    ASSERT_TRUE(DuiSystem::Instance()->IsSkinLoaded());
  }
  void TearDown() override {
    // A test that stops at a failed assertion leaves its dialog open and runner blocked in the
    // modal loop. Ending the dialogs lets the thread finish; destroying a joinable std::thread
    // would terminate the whole test program. The join comes before Release so that no dialog
    // thread outlives the toolkit.
    if (runner.joinable()) {
      for (const auto& dlg : DuiSystem::GetAllDialogs())
        if (dlg->IsInModalLoop()) dlg->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
      runner.join();
    }
    DuiSystem::Release();
    std::error_code ec;
    // With the error code overload a folder that cannot be removed does not throw out of TearDown.
    fs::remove_all(scratch, ec);
  }
  // Returns null if no dialog with this layout becomes visible and modal within the driver's wait.
  // Call it once per test unless runner has been joined, since assigning to a joinable thread
  // terminates the program.
  CDlgBase* Open(const std::string& layout, std::function<void()> opener) {
    // Cleared before the thread starts; done later, it could overwrite the true set by an opener
    // that returns at once.
    closed = false;
    runner = std::thread([this, opener = std::move(opener)] {
      opener();
      closed = true;
    });
    CDlgBase* found = nullptr;
    driver.WaitFor([&] {
      CDlgBase* d = driver.FindDialog(layout);
      // Finding the dialog is not enough: it must also be running its modal loop before the test
      // sends it input.
      if (d == nullptr || !d->IsWindowVisible() || !d->IsInModalLoop()) return false;
      found = d;
      return true;
    });
    return found;
  }
  // The assertions in here return only from this helper, so the calling test continues after a
  // failed render. The process id in the file name keeps test programs running side by side from
  // overwriting each other's picture.
  void Render(CDlgBase* dlg, const std::string& name) {
    ASSERT_NE(dlg, nullptr);
    const std::string path =
        (fs::temp_directory_path() / ("korvane_" + name + "_" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(driver.SaveWindowPng(dlg, path));
    std::printf("render: %s\n", path.c_str());
    if (std::getenv("KORVANE_KEEP_RENDERS") == nullptr) fs::remove(path);
  }
  // A missing file reads as an empty string, the same as an empty one.
  std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Windows kept for the program's life (the keyboard wizard) hold on to it
  // until the toolkit ends in TearDown.
  CSlDataStore store;
  std::string scratch;
  CDuiDriver driver{20000};
  std::thread runner;
  // Written by runner and polled by the test thread, hence atomic. It starts true because no
  // dialog is open yet.
  std::atomic<bool> closed{true};
};

TEST_F(AccountDialogsTest, SettingsAreWrittenAndAValueWithoutItsBoxIsKept) {
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // dialog reads it.
  std::ofstream(scratch + "/config.ini") << "[Set]\nEntrustAfterClear=0\nEntrustBeforTip=1\nEntrustResTip=0\n"
                                            "EntrustCancleBeforTip=1\nLockTm=15\n";
  CDlgBase* dlg = Open("dlg_SysSet", [] { ShowSysSetDlg(); });
  ASSERT_NE(dlg, nullptr);
  // The boxes show the stored settings once the dialog is set up.
  EXPECT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "comb1") == "不清空"; }));
  EXPECT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "comb3") == "否"; }));
  // Row numbers are not the stored values: row 0 of comb1 is saved as 1, while row 0 of comb4 is
  // saved as 0. LockTm has no box here and must come through the rewrite as 15.
  ASSERT_TRUE(driver.Select(dlg, "comb1", 0));
  ASSERT_TRUE(driver.Select(dlg, "comb4", 0));
  Render(dlg, "sysset");
  ASSERT_TRUE(driver.Click(dlg, "btn.ok"));
  ASSERT_TRUE(driver.WaitFor([&] { return closed.load(); }));
  const std::string ini = ReadFile(scratch + "/config.ini");
  for (const char* line : {"EntrustAfterClear=1", "EntrustBeforTip=1", "EntrustResTip=0", "EntrustCancleBeforTip=0",
                           "LockTm=15"})
    EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;
}

TEST_F(AccountDialogsTest, CancellingTheSettingsWritesNothing) {
  std::ofstream(scratch + "/config.ini") << "[Set]\nEntrustAfterClear=0\nLockTm=15\n";
  CDlgBase* dlg = Open("dlg_SysSet", [] { ShowSysSetDlg(); });
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "comb1") == "不清空"; }));
  // A changed box gives the cancel something to discard; the whole file is then compared, so even
  // a rewrite with equal values in another layout would fail.
  ASSERT_TRUE(driver.Select(dlg, "comb1", 0));
  ASSERT_TRUE(driver.Click(dlg, "btn.Cancle"));
  ASSERT_TRUE(driver.WaitFor([&] { return closed.load(); }));
  EXPECT_EQ(ReadFile(scratch + "/config.ini"), "[Set]\nEntrustAfterClear=0\nLockTm=15\n");
}

TEST_F(AccountDialogsTest, KeyboardWizardListsCodeAndInitialMatchesAndEnterOpensTheFirst) {
  // Typing "ag" should list two of these: AG1606 by its code and RB01 by the initials AGLW of its
  // name. CU01 has the initials DJT and does not match; AG9999 matches by code but is left out for
  // its status '1'.
  struct Goods {
    const char* code;
    const char* name;
    char status;
  } goods[] = {{"AG1606", "白银1606", '5'}, {"RB01", "安钢螺纹", '5'}, {"CU01", "电解铜", '5'}, {"AG9999", "白银停牌", '1'}};
  for (const Goods& g : goods) {
    QX::TRADE::OUTSTRUCT_PROTO::OutSLGoods msg;
    msg.set_ssgoodscode(g.code);
    msg.set_ssgoodsname(base::Utf8ToGbk(g.name));
    msg.set_cissuestatus(g.status);
    store.AddGoods(msg);
  }
  // The main window's loop runs on the thread that started the toolkit and
  // delivers the modeless wizard's events; the person acts from another thread.
  CDlgBase* host = DuiSystem::CreateDialogByName("dlg_SysSet", nullptr, "", TRUE, 0, TRUE);
  ASSERT_NE(host, nullptr);
  std::thread person([&] {
    // The wizard has no loop of its own, so the host's loop must be running before input is sent
    // to it.
    driver.WaitFor([&] { return host->IsInModalLoop(); });
    std::mutex mutex;
    std::vector<std::string> opened;
    CDuiKeyboardWizard* wizard = ShowKeyboardWizard(
        store,
        [&](const std::string& code) {
          // The callback can run on the thread of the host's loop while this thread polls the
          // list, so both take the mutex.
          std::lock_guard<std::mutex> lock(mutex);
          opened.push_back(code);
        },
        "a");
    ASSERT_NE(wizard, nullptr);
    CDlgBase* dlg = wizard->Dialog();
    ASSERT_TRUE(dlg->IsWindowVisible());
    const CRect screen = DuiSystem::GetScreenRect();
    EXPECT_EQ(dlg->GetWindowRect().right, screen.right);
    EXPECT_EQ(dlg->GetWindowRect().bottom, screen.bottom);
    ASSERT_TRUE(driver.TypeText(dlg, "KWEdt", "ag"));
    // Upper and lower case alike: the code "AG1606" and the initials "AGLW".
    // The rows come first, their cells after: read once the last cell is written.
    ASSERT_TRUE(driver.WaitFor(
        [&] { return driver.GetRowCount(dlg, "KWLst") == 2 && !driver.GetCellText(dlg, "KWLst", 1, 2).empty(); }));
    EXPECT_EQ(driver.GetCellText(dlg, "KWLst", 0, 0), "AG1606");
    EXPECT_EQ(driver.GetCellText(dlg, "KWLst", 1, 0), "RB01");
    EXPECT_EQ(driver.GetCellText(dlg, "KWLst", 1, 1), "安钢螺纹");
    EXPECT_EQ(driver.GetCellText(dlg, "KWLst", 1, 2), "AGLW");
    Render(dlg, "keyboardwizard");
    // Key 13 is Enter; with no row picked it opens the first one. Key 27 further down is Escape,
    // which only hides the wizard.
    ASSERT_TRUE(driver.PressKey(dlg, 13));
    ASSERT_TRUE(driver.WaitFor([&] {
      std::lock_guard<std::mutex> lock(mutex);
      return !opened.empty();
    }));
    EXPECT_EQ(opened, std::vector<std::string>{"AG1606"});
    EXPECT_TRUE(driver.WaitFor([&] { return !dlg->IsWindowVisible(); }));

    // Shown again, not created again; clearing the edit empties the list.
    EXPECT_EQ(ShowKeyboardWizard(store, {}, "1"), wizard);
    ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(dlg, "KWLst") == 0; }));
    ASSERT_TRUE(dlg->IsWindowVisible());
    ASSERT_TRUE(driver.PressKey(dlg, 27));
    EXPECT_TRUE(driver.WaitFor([&] { return !dlg->IsWindowVisible(); }));

    // Ends the host's loop; without it DoModal below would not return and the join would never be
    // reached.
    host->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
  });
  host->DoModal();
  person.join();
}

TEST_F(AccountDialogsTest, QualityAttributesRefuseSeparatorsAndComeBackAsText) {
  std::map<std::string, stuLtAttribute> defs;
  defs["1"] = {1, "纯度", '1', ""};
  defs["2"] = {2, "产地", '5', "上海,天津,广州"};
  // A starting text that no attribute list can equal, so a callback that never ran fails the last
  // check.
  std::string result = "unchanged";
  CDlgBase* dlg = Open("dlg_QualityDetail", [&] {
    auto* handler = new CDuiQualityDetailtDlg("AG", "纯度:99.9,产地:天津", false, defs);
    RunViewerDialog("dlg_QualityDetail", handler,
                    [&](CViewerDialog& h) { result = static_cast<CDuiQualityDetailtDlg&>(h).Attributes(); });
  });
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "产地") == "天津"; }));
  EXPECT_EQ(driver.GetControlTitle(dlg, "Text1"), "纯度");
  EXPECT_EQ(driver.GetControlTitle(dlg, "纯度"), "99.9");
  Render(dlg, "quality");
  // Wherever the typed text lands in "99.9", the value now contains a comma and has to be refused.
  ASSERT_TRUE(driver.TypeText(dlg, "纯度", ",5"));
  ASSERT_TRUE(driver.Click(dlg, "btn.OK"));
  std::string box;
  ASSERT_TRUE(driver.AnswerMessageBox(IDOK, &box));
  EXPECT_NE(box.find("逗号或冒号"), std::string::npos);
  // The box must be gone before the dialog beneath it gets its next input.
  ASSERT_TRUE(driver.WaitFor([&] {
    for (const auto& d : DuiSystem::GetAllDialogs())
      if (d->GetLayoutName() == "dlg_msgbox" && d->IsWindowVisible()) return false;
    return true;
  }));
  EXPECT_FALSE(closed.load());
  // Rows count from 0 in the order of the definition's list, so 2 is 广州.
  ASSERT_TRUE(driver.Select(dlg, "产地", 2));
  CControlBase* purity = dlg->GetControl("纯度");
  ASSERT_NE(purity, nullptr);
  // Replaces the whole value, clearing the refused comma, where typing would add to it. The cast
  // is unchecked and relies on the layout giving this control a type derived from
  // CControlBaseFont.
  static_cast<CControlBaseFont*>(purity)->SetTitle("99.99");
  ASSERT_TRUE(driver.Click(dlg, "btn.OK"));
  ASSERT_TRUE(driver.WaitFor([&] { return closed.load(); }));
  // Once joined, runner is no longer joinable and TearDown skips its closing step.
  runner.join();
  EXPECT_EQ(result, "纯度:99.99,产地:广州");
}

TEST_F(AccountDialogsTest, LocalPageShowsInTheWebDialog) {
  std::ofstream(scratch + "/tmpnotice.htm")
      << "<html><head><meta charset=\"utf-8\"></head><body><h2>关于调整交易时间的公告</h2>"
         "<p>自下周一起，夜盘交易时间调整为 21:00 至 次日 02:30。</p></body></html>";
  // The scratch path is absolute, so the address gets its third slash from the path itself.
  CDlgBase* dlg = Open("dlg_web", [&] { ShowWebDlg("file://" + scratch + "/tmpnotice.htm", "交易时间公告"); });
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "title") == "交易时间公告"; }));
  Render(dlg, "webdlg");
  ASSERT_TRUE(driver.Click(dlg, "btn.ok"));
  EXPECT_TRUE(driver.WaitFor([&] { return closed.load(); }));
}

TEST_F(AccountDialogsTest, GoodsPageTakesTheCodePercentEncodedAndOnlyWebAddressesLeave) {
  CDataProcess* session = CDataProcess::GetInstance();
  // The session is shared by the whole test program. Neither launcher path exists, so opening must
  // fail and leave the message with the address; taking the messages first drops those of earlier
  // tests.
  session->m_strOpener = "/nonexistent/opener";
  session->m_strBrowser = "/nonexistent/browser";
  session->TakeMessages();
  // A code cannot add a parameter, a fragment or a format of its own.
  EXPECT_FALSE(ShowWebSymbolDlg("https://info.example/goods?c=%s&v=%d", "A&B #1%s", "白银"));
  // In the code, "&" becomes %26, the space %20, "#" %23 and "%" %25, so its "%s" arrives as
  // "%25s". The template's own "%d" is left alone.
  EXPECT_EQ(session->TakeMessages(), (std::vector<std::string>{"请复制如下地址到IE浏览器自行操作:\r\n\r\n"
                                                               "https://info.example/goods?c=A%26B%20%231%25s&v=%d"}));
  // Another scheme is only shown for copying, even with a launcher at hand.
  session->m_strOpener = "true";
  EXPECT_FALSE(ShowWebSymbolDlg("ftp://files.example/%s", "SL01", "白银"));
  EXPECT_EQ(session->TakeMessages().size(), 1u);
}

TEST_F(AccountDialogsTest, ContractShowsThePositionInTheSkinsTextsAsPlainText) {
  CDataProcess* session = CDataProcess::GetInstance();
  {
    // The inner block releases the lock before the dialog starts on its own thread, so it cannot
    // hold up a reader there.
    std::lock_guard<base::CriticalSection> lock(session->m_csData);
    session->m_strAccount = "88001234";
    session->m_strUserName = "张%s三";
    auto goods = std::make_unique<stuCodeInfo>();
    goods->strCode = "AG01";
    goods->strName = "白银";
    goods->dbAgreeUnit = 15;
    goods->iMinDecimal = 2;
    session->AddCodeInfo(std::move(goods));
    stuOrder position;
    position.iOpensn = 7001;
    position.szGoodsCode = "AG01";
    position.dbOrderAmount = 3;
    position.iHolderPrice = 512050;
    session->m_vecHoldOrders.Replace(position);
  }
  CDlgBase* dlg = Open("dlg_ShowEContract", [] { ShowEContractDlg(7001); });
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return !driver.GetControlTitle(dlg, "SECtxt2").empty(); }));
  const std::string body = driver.GetControlTitle(dlg, "SECtxt2");
  // The amount is 3 lots of 15 units, 45.00; the price 512050 is an integer with two implied
  // decimals, 5120.50.
  const std::string expected = FillTextTemplate(DuiSystem::ExpandStringRefs("[XyC]"),
                                                {"88001234", "张%s三", "白银", "AG01", "45.00", "5120.50"});
  EXPECT_EQ(body, expected);
  // The expected text comes from the same template helper, so this checks independently that the
  // "%s" in the name survived.
  EXPECT_NE(body.find("张%s三"), std::string::npos);
  EXPECT_EQ(driver.GetControlTitle(dlg, "SECtxt1"), DuiSystem::ExpandStringRefs("[XyT]"));
  Render(dlg, "econtract");
  ASSERT_TRUE(driver.Click(dlg, "btn.close"));
  EXPECT_TRUE(driver.WaitFor([&] { return closed.load(); }));
}

TEST_F(AccountDialogsTest, ContractOfAnUnknownPositionShowsEmptyTexts) {
  // No position has the number 404. The dialog must still open with an empty body, and
  // ShowEContractDlg must return once it is closed.
  CDlgBase* dlg = Open("dlg_ShowEContract", [] { ShowEContractDlg(404); });
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(driver.GetControlTitle(dlg, "SECtxt2"), "");
  ASSERT_TRUE(driver.Click(dlg, "btn.close"));
  EXPECT_TRUE(driver.WaitFor([&] { return closed.load(); }));
}

}  // namespace
