// The account opening wizard driven headless against the simulated exchange
// and an FTP server on loopback: the reference data, the checks of each step,
// the channel, province and city choices with the branch banks, the four
// photos chosen in the open-file dialog and uploaded, the application and the
// result page.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "LoopbackFtp.h"
#include "PollUntil.h"
#include "SharedPki.h"
#include "account/UserRegistDlg.h"
#include "base/Gbk.h"
#include "base/Trace.h"
#include "dui/DlgBase.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiDriver.h"
#include "dui/DuiSystem.h"
#include "exchange_sim/ExchangeSim.h"
#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SimPki.h"
#include "exchange_sim/SimRegistration.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "link/LinkEvent.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/LinkNetPort.h"
#include "session/StoreRouter.h"
#include "skin/EmbeddedSkin.h"
#include "toolkit/DuiSessionShell.h"

namespace fs = std::filesystem;
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {

// Drives the account wizard from the first step to the result page as a user would and compares
// what reached the exchange simulator and the FTP server. SetUp builds a home folder with photos
// and a client certificate, both servers, and the session with its link to the simulator.
// OpenWizard runs the blocking wizard call on the runner thread, while the test thread works the
// controls through the driver and waits on conditions instead of reading once. Bodies reads back
// the simulator's recorded trade messages. TearDown has to end the wizard before the link, the
// simulator and DuiSystem go.
class UserRegistTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("KORVANE_TRACE") == nullptr) base::SetTraceSink([](std::string_view) {});
    std::string templ = (fs::temp_directory_path() / "korvane-regist-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    scratch = templ;
    setenv("KORVANE_HOME", scratch.c_str(), 1);
    setenv("KORVANE_HEADLESS", "1", 1);
    // The open-file dialog starts in the home folder, where the photos are.
    setenv("HOME", scratch.c_str(), 1);
    RegisterKorvaneSkin();
    new DuiSystem(nullptr, 0, kEmbeddedSkinName, 1115, 102, "");
    ASSERT_TRUE(DuiSystem::Instance()->IsSkinLoaded());
    // Each file holds its own name, so an upload check can tell the photos apart; card has no
    // extension and covers an upload name without one.
    for (const char* name : {"id front.jpg", "id-back.png", "hand.jpeg", "card"})
      std::ofstream(scratch + "/" + name, std::ios::binary) << "photo " << name;

    const exsim::SimPki* pki = SharedPki();
    ASSERT_NE(pki, nullptr);
    std::string error;
    auto scenario = exsim::ParseScenario(exsim::PkiScenarioText(*pki, pki->serverCert), &error);
    ASSERT_TRUE(scenario) << error;
    sim = std::make_unique<exsim::ExchangeSim>(std::move(*scenario));
    ftp = std::make_unique<CLoopbackFtp>("photo", "up:load@1");
    ASSERT_GT(ftp->Port(), 0);
    exsim::RegistrationData data;
    data.agreementUrl = "https://example.test/kaihu";
    data.ftpUrl = ftp->Url();
    data.ftpUser = "photo";
    data.ftpPassword = "up:load@1";
    // Channel '1' brings two banks and '0' none, which gives step 3 both states of the bank box.
    // The banks stand here in another order than the box shows them.
    data.channels = {{'1', "建行直连", {{"0105", "建设银行"}, {"0102", "工商银行"}}}, {'0', "现场签约", {}}};
    data.provinces = {{"北京", {"北京市"}}, {"广东", {"广州市", "深圳市"}}};
    // Keyed by bank and city together: only this pair has branches.
    data.branches = {{"工商银行|深圳市", {"深圳福田支行", "深圳南山支行"}}};
    registration = std::make_unique<exsim::SimRegistration>(*sim, data);
    // Started after SimRegistration is attached and before the port is read for m_vecServers.
    ASSERT_TRUE(sim->Start(&error)) << error;
    fs::copy_file(pki->clientPem, scratch + "/client.pem");
    std::ofstream(scratch + "/config.ini")
        << "[Tls]\nCaFile=" << pki->caCert << "\nKeyPass=" << pki->clientPass << "\n";

    session = CDataProcess::GetInstance();
    router = std::make_unique<CStoreRouter>(nullptr, nullptr);
    InstallToolkitShell(*session);
    {
      std::lock_guard<base::CriticalSection> lock(session->m_csData);
      // A raw pointer: the fixture keeps ownership through router, and the session's m_csData is
      // held for the change.
      session->m_pStores = router.get();
    }
    comm = std::make_unique<CClientComm>(session, MakeLinkNetPort());
    comm->m_vecServers = {{"模拟交易所", "127.0.0.1", sim->Port(exsim::Role::Manage), 0, 1}};
  }

  void TearDown() override {
    // Joinable once OpenWizard has started the thread, also when a failed assertion left the
    // wizard open.
    if (runner.joinable()) {
      for (int round = 0; round < 5 && !closed; ++round) {
        // Message boxes are answered first, then each dialog still in a modal loop is told to
        // cancel. Closing one can uncover another, so this is tried for up to five rounds.
        while (driver.AnswerMessageBox(IDOK, nullptr, 100)) {
        }
        for (const auto& dlg : DuiSystem::GetAllDialogs())
          if (dlg->IsInModalLoop()) dlg->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
        driver.WaitFor([&] { return closed.load(); }, 2000);
      }
      if (closed) {
        runner.join();
      } else {
        ADD_FAILURE() << "the wizard did not close";
        // A joinable std::thread would end the whole process when destroyed, so a wizard that will
        // not close is reported and detached.
        runner.detach();
      }
    }
    // The link goes first, so the client is gone before the simulator stops.
    comm.reset();
    if (sim) sim->Stop();
    DuiSystem::Release();
    std::error_code ec;
    fs::remove_all(scratch, ec);
  }

  CDlgBase* OpenWizard() {
    // Set before the thread starts, or a wizard that returns at once could have its true
    // overwritten.
    closed = false;
    runner = std::thread([this] {
      ShowUserRegistDlg(*comm);
      closed = true;
    });
    CDlgBase* found = nullptr;
    driver.WaitFor([&] {
      // Being visible is not enough: the modal loop must run and the dialog be topmost before
      // input is sent. On a time-out found stays null, which the tests assert on.
      CDlgBase* d = driver.FindDialog("dlg_UserRegist");
      if (d == nullptr || !d->IsWindowVisible() || !d->IsInModalLoop() || !d->IsTopMost()) return false;
      found = d;
      return true;
    });
    // The trade link is up before the person is done typing: a heartbeat goes out.
    const std::vector<uint8_t> heartbeat = {0, 0, 0, 0, '1'};
    // Retried until SendData reports Sent, for up to 20 s, so the send doubles as the wait for the
    // link. A failure is recorded, but the dialog is still returned.
    EXPECT_TRUE(
        PollUntil([&] { return comm->SendData(E_LinkId_Trade, heartbeat) == E_SendResult::Sent; },
                  std::chrono::seconds(20)));
    return found;
  }

  std::vector<std::string> Bodies(int32_t msgId) {
    std::vector<std::string> bodies;
    // Frames that cannot be read or carry another id are skipped; the rest keep the order of
    // Frames.
    for (const exsim::SimFrame& f : sim->Frames(exsim::Role::Trade)) {
      exsim::TradeFrame frame;
      if (exsim::ReadTradeFrame(f.bytes, &frame) && frame.msgId == msgId) bodies.push_back(frame.body);
    }
    return bodies;
  }
  bool WaitForBodies(int32_t msgId, std::size_t count) {
    return PollUntil([&] { return Bodies(msgId).size() >= count; }, std::chrono::seconds(20));
  }

  // Refusal boxes: the text, answered as a person would.
  std::string Refusal() {
    std::string text;
    // The wait after this matters: with the box still up, the next click would come too early and
    // the next Refusal could read the same box again.
    EXPECT_TRUE(driver.AnswerMessageBox(IDOK, &text));
    // Shared handles: the box may be freed while it is looked at.
    EXPECT_TRUE(driver.WaitFor([&] {
      for (const auto& d : DuiSystem::GetAllDialogs())
        if ((d->GetLayoutName() == "dlg_msgbox" || d->GetLayoutName() == "dlg_msgbox1") && d->IsWindowVisible())
          return false;
      return true;
    }));
    return text;
  }

  bool Shown(CDlgBase* dlg, const std::string& name) {
    CControlBase* c = dlg->GetControl(name);
    // A missing control counts as not shown, so this can be polled.
    return c != nullptr && c->IsShownOnScreen();
  }

  // Chooses a photo in the toolkit's open-file dialog by typing its path.
  void ChoosePhoto(CDlgBase* wizard, int n, const std::string& file) {
    ASSERT_TRUE(driver.Click(wizard, "btnLoad" + std::to_string(n)));
    CDlgBase* open = driver.WaitForDialog("dlg_openfile");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(driver.WaitForModal(open));
    EXPECT_EQ(driver.GetTitle(open), "导入图片");
    // One picture of the dialog is enough. HOME points at scratch, so the grid has to list at
    // least one of the files made in SetUp.
    if (n == 1) {
      ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(open, "grid.files") > 0; }));
      Render(open, "openfile");
    }
    ASSERT_TRUE(driver.TypeText(open, "edit.file", scratch + "/" + file));
    ASSERT_TRUE(driver.Click(open, "btn.ok"));
    // Without this wait the next call could find the old dialog by its name.
    ASSERT_TRUE(driver.WaitForDialogGone(open));
  }

  int ComboItems(CDlgBase* dlg, const std::string& name) {
    auto* combo = dynamic_cast<CDuiComboBox*>(dlg->GetControl(name));
    // Minus one tells a missing or different control from an empty box.
    return combo != nullptr ? combo->GetItemCount() : -1;
  }

  void Render(CDlgBase* dlg, const std::string& name) {
    const std::string path =
        (fs::temp_directory_path() / ("korvane_" + name + "_" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(driver.SaveWindowPng(dlg, path));
    std::printf("render: %s\n", path.c_str());
    if (std::getenv("KORVANE_KEEP_RENDERS") == nullptr) fs::remove(path);
  }

  std::string scratch;
  std::unique_ptr<exsim::ExchangeSim> sim;
  // Built on *sim, so it is declared after it and destroyed before it.
  std::unique_ptr<exsim::SimRegistration> registration;
  std::unique_ptr<CLoopbackFtp> ftp;
  CDataProcess* session = nullptr;
  std::unique_ptr<CStoreRouter> router;
  std::unique_ptr<CClientComm> comm;
  CDuiDriver driver{20000};
  std::thread runner;
  std::atomic<bool> closed{true};
};

TEST_F(UserRegistTest, FourStepsUploadTheFourPhotosAndSendTheApplication) {
  CDlgBase* dlg = OpenWizard();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsZoomed());
  EXPECT_TRUE(Shown(dlg, "Step1"));
  EXPECT_FALSE(Shown(dlg, "Step2"));

  // Step 1: each rule refuses in order until the form is complete.
  ASSERT_TRUE(driver.Click(dlg, "btnS1L1"));
  EXPECT_EQ(Refusal(), "请填写正确的机构.");
  ASSERT_TRUE(driver.TypeText(dlg, "edtS1L1", "中心营业部"));
  ASSERT_TRUE(driver.TypeText(dlg, "edtS1L2", "张三"));
  ASSERT_TRUE(driver.TypeText(dlg, "edtS1L3", "13800000000"));
  ASSERT_TRUE(driver.TypeText(dlg, "edtS1R3", "110101199001011234"));
  ASSERT_TRUE(driver.Click(dlg, "btnS1L1"));
  EXPECT_EQ(Refusal(), "请选择性别.");
  ASSERT_TRUE(driver.Click(dlg, "rbtS1R1"));
  ASSERT_TRUE(driver.Select(dlg, "combS1R2", 0));
  ASSERT_TRUE(driver.Click(dlg, "btnS1L1"));
  EXPECT_EQ(Refusal(), "请选择上传身份证正面照片.");
  ChoosePhoto(dlg, 1, "id front.jpg");
  ChoosePhoto(dlg, 2, "id-back.png");
  ASSERT_TRUE(driver.Click(dlg, "btnS1L1"));
  EXPECT_EQ(Refusal(), "请选择上传手持身份证正面照片.");
  ChoosePhoto(dlg, 3, "hand.jpeg");
  Render(dlg, "regist_step1");
  ASSERT_TRUE(driver.Click(dlg, "btnS1L1"));

  // The reference data turns the page to step 2.
  ASSERT_TRUE(driver.WaitFor([&] { return Shown(dlg, "Step2"); }));
  // Exactly one request, though btnS1L1 was clicked five times: the four refused clicks sent
  // nothing.
  ASSERT_EQ(Bodies(50017).size(), 1u);
  proto::OutRegisterMessageReq ask;
  // ParsePartial accepts a message whose required fields are not all set. The strings inside are
  // GBK, so expected Chinese texts are converted before comparing.
  ASSERT_TRUE(ask.ParsePartialFromString(Bodies(50017)[0]));
  EXPECT_EQ(ask.ssagent(), base::Utf8ToGbk("中心营业部"));
  EXPECT_EQ(ask.ssidcode(), "110101199001011234");
  EXPECT_EQ(ask.ssmobile(), "13800000000");

  // Step 2: every question, then every agreement.
  ASSERT_TRUE(driver.Click(dlg, "btnS2L1"));
  EXPECT_EQ(Refusal(), "请做完所有题目.");
  // The last two digits are question and option: rbtS2L22 is question 2, option 2. Question 3
  // takes several, so its options 1 and 4 are sent as "14" in the answers checked below.
  for (const char* option : {"rbtS2L11", "rbtS2L22", "chkS2L31", "chkS2L34", "rbtS2L41", "rbtS2L53", "rbtS2L61",
                             "rbtS2L71"})
    ASSERT_TRUE(driver.Click(dlg, option)) << option;
  ASSERT_TRUE(driver.Click(dlg, "btnS2L1"));
  EXPECT_EQ(Refusal(), "请阅读同意并勾选所有协议书.");
  for (const char* agreement : {"chkS2L81", "chkS2L82", "chkS2L83"}) ASSERT_TRUE(driver.Click(dlg, agreement));
  Render(dlg, "regist_step2");
  ASSERT_TRUE(driver.Click(dlg, "btnS2L1"));
  ASSERT_TRUE(driver.WaitFor([&] { return Shown(dlg, "Step3"); }));

  // Step 3: channels and provinces in name order; a channel without banks
  // stands in the bank box, fixed.
  ASSERT_EQ(ComboItems(dlg, "combS31"), 2);
  ASSERT_TRUE(driver.Select(dlg, "combS31", 1));
  ASSERT_EQ(driver.GetControlTitle(dlg, "combS31"), "现场签约");
  EXPECT_TRUE(driver.WaitFor([&] { return dlg->GetControl("combS32")->GetDisable(); }));
  // Back to a channel with banks: the box must be enabled again and refilled with both.
  ASSERT_TRUE(driver.Select(dlg, "combS31", 0));
  ASSERT_TRUE(driver.WaitFor([&] { return ComboItems(dlg, "combS32") == 2 && !dlg->GetControl("combS32")->GetDisable(); }));
  // Index 0 is 工商银行 although SetUp lists 建设银行 first, so the box does not follow the order of the
  // data.
  ASSERT_TRUE(driver.Select(dlg, "combS32", 0));
  ASSERT_EQ(driver.GetControlTitle(dlg, "combS32"), "工商银行");
  ASSERT_TRUE(driver.Select(dlg, "combS33", 1));
  ASSERT_EQ(driver.GetControlTitle(dlg, "combS33"), "广东");
  ASSERT_TRUE(driver.WaitFor([&] { return ComboItems(dlg, "combS34") == 2; }));
  ASSERT_TRUE(driver.Select(dlg, "combS34", 1));
  ASSERT_EQ(driver.GetControlTitle(dlg, "combS34"), "深圳市");
  // Choosing the city asks for its branches at once.
  ASSERT_TRUE(driver.WaitFor([&] { return ComboItems(dlg, "combS35") == 2; }));
  proto::OutBranchBankMessageReq branches;
  ASSERT_TRUE(branches.ParsePartialFromString(Bodies(50021).back()));
  EXPECT_EQ(branches.ssbankname(), base::Utf8ToGbk("工商银行"));
  EXPECT_EQ(branches.ssprovincename(), base::Utf8ToGbk("广东"));
  EXPECT_EQ(branches.sscityname(), base::Utf8ToGbk("深圳市"));
  // Index 1 is 深圳福田支行, as the application is later checked to say, although SetUp lists that
  // branch first.
  ASSERT_TRUE(driver.Select(dlg, "combS35", 1));

  ASSERT_TRUE(driver.Click(dlg, "btnS3L1"));
  EXPECT_EQ(Refusal(), "请填写银行卡号");
  ASSERT_TRUE(driver.TypeText(dlg, "edtS36", "6222020200112233445"));
  ASSERT_TRUE(driver.TypeText(dlg, "edtS37", "张三"));
  ASSERT_TRUE(driver.Select(dlg, "combS38", 0));
  ASSERT_TRUE(driver.Click(dlg, "btnS3L1"));
  EXPECT_EQ(Refusal(), "请选择上传银行卡正面照片.");
  ChoosePhoto(dlg, 4, "card");
  Render(dlg, "regist_step3");
  ASSERT_TRUE(driver.Click(dlg, "btnS3L1"));

  // The result page, with the sign-up number and the initial passwords.
  // The page is shown first, then its text and buttons are set.
  ASSERT_TRUE(driver.WaitFor([&] { return Shown(dlg, "Step4") && Shown(dlg, "btn.Ok"); }));
  const std::string result = driver.GetControlTitle(dlg, "txtS4T1");
  EXPECT_NE(result.find("注册签约号:SN0001"), std::string::npos) << result;
  EXPECT_NE(result.find("登录密码:lp123456"), std::string::npos);
  EXPECT_FALSE(Shown(dlg, "btnS4L1"));
  EXPECT_FALSE(Shown(dlg, "btnS4R1"));
  Render(dlg, "regist_step4");

  // The four photos arrived under name + time stamp + letter + extension.
  const std::vector<std::string> files = ftp->Files();
  ASSERT_EQ(files.size(), 4u);
  ASSERT_EQ(Bodies(50019).size(), 1u);
  proto::OutRegisterUserReq req;
  ASSERT_TRUE(req.ParsePartialFromString(Bodies(50019)[0]));
  const std::string base = base::Utf8ToGbk("张三");
  // The stamp depends on the clock, so it is read out of the first name and the other three must
  // share it. 张三 is 4 bytes in GBK, which puts the 14 characters at offset 4.
  const std::string stamp = req.ssidreverseimage().substr(base.size(), 14);
  // Photo 1, the .jpg, travels in ssidreverseimage with R and photo 2, the .png, in ssidfrontimage
  // with W; the card photo ends in C with no extension.
  EXPECT_EQ(req.ssidreverseimage(), base + stamp + "R.jpg");
  EXPECT_EQ(req.ssidfrontimage(), base + stamp + "W.png");
  EXPECT_EQ(req.ssavatar(), base + stamp + "H.jpeg");
  EXPECT_EQ(req.ssbankfrontimage(), base + stamp + "C");
  EXPECT_FALSE(req.has_ssbankreverseimage());
  // Names lie on the server as GBK bytes and are compared that way; only the failure text is
  // turned to UTF-8.
  for (const std::string& name : {req.ssavatar(), req.ssidfrontimage(), req.ssidreverseimage(), req.ssbankfrontimage()})
    EXPECT_NE(std::find(files.begin(), files.end(), name), files.end()) << base::GbkToUtf8(name);
  EXPECT_EQ(ftp->Read(req.ssavatar()), "photo hand.jpeg");

  // The application carries the form's answers.
  EXPECT_EQ(req.ssagent(), base::Utf8ToGbk("中心营业部"));
  EXPECT_EQ(req.ssusername(), base);
  EXPECT_EQ(req.ssmobile(), "13800000000");
  EXPECT_EQ(req.iidtype(), 1);
  EXPECT_EQ(req.ssidcode(), "110101199001011234");
  // 49 is the character '1'; for echannel below it is the code SetUp gave 建行直连.
  EXPECT_EQ(req.isex(), 49);
  EXPECT_EQ(std::vector<std::string>(req.answers().begin(), req.answers().end()),
            (std::vector<std::string>{"1", "2", "14", "1", "3", "1", "1"}));
  EXPECT_EQ(req.echannel(), 49);
  EXPECT_EQ(req.ssbankscode(), "0102");
  EXPECT_EQ(req.szbank(), base::Utf8ToGbk("工商银行"));
  EXPECT_EQ(req.szbankprovince(), base::Utf8ToGbk("广东"));
  EXPECT_EQ(req.szbankcityname(), base::Utf8ToGbk("深圳市"));
  EXPECT_EQ(req.szbankdeposit(), base::Utf8ToGbk("深圳福田支行"));
  EXPECT_EQ(req.szbankaccount(), "6222020200112233445");
  EXPECT_EQ(req.szbankaccountname(), base);
  EXPECT_EQ(req.ibankdeposittype(), 1);

  ASSERT_TRUE(driver.Click(dlg, "btn.Ok"));
  EXPECT_TRUE(driver.WaitFor([&] { return closed.load(); }));
}

// Going back keeps the form, so one click on btnS1L1 is enough to pass step 1 again, and that
// click sends a second request for the same channels and provinces.
TEST_F(UserRegistTest, BackFromStepTwoAsksForTheReferenceDataAgain) {
  CDlgBase* dlg = OpenWizard();
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(driver.TypeText(dlg, "edtS1L1", "中心营业部"));
  ASSERT_TRUE(driver.TypeText(dlg, "edtS1L2", "李四"));
  ASSERT_TRUE(driver.TypeText(dlg, "edtS1L3", "13900000000"));
  ASSERT_TRUE(driver.TypeText(dlg, "edtS1R3", "110101199001015678"));
  ASSERT_TRUE(driver.Click(dlg, "rbtS1R2"));
  for (int n = 1; n <= 3; ++n) ChoosePhoto(dlg, n, "hand.jpeg");
  ASSERT_TRUE(driver.Click(dlg, "btnS1L1"));
  ASSERT_TRUE(driver.WaitFor([&] { return Shown(dlg, "Step2"); }));
  ASSERT_TRUE(driver.Click(dlg, "btnS2L0"));
  ASSERT_TRUE(driver.WaitFor([&] { return Shown(dlg, "Step1"); }));
  ASSERT_TRUE(driver.Click(dlg, "btnS1L1"));
  ASSERT_TRUE(driver.WaitFor([&] { return Shown(dlg, "Step2"); }));
  EXPECT_EQ(Bodies(50017).size(), 2u);
  // Two and not four: the second answer replaces the entries of the first instead of adding to
  // them.
  EXPECT_EQ(ComboItems(dlg, "combS31"), 2);
  EXPECT_EQ(ComboItems(dlg, "combS33"), 2);
  ASSERT_TRUE(driver.Click(dlg, "btnS2R1"));
  EXPECT_TRUE(driver.WaitFor([&] { return closed.load(); }));
}

}  // namespace
