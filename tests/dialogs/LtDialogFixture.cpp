/*
 * Builds a simulated exchange and the program's own session in one process, then lets a test open
 * dialogs against them. SetUp starts the exchange before the client is pointed at its port, and
 * LogInLister has to succeed before a test relies on listing data. Open runs a dialog on the
 * runner thread, and the closed flag tells the test's thread when that opener has returned. Bodies
 * and ListingIds read back what the exchange received, so a test can check a dialog by its
 * requests. TearDown ends the dialog thread first, then the client, the exchange and the toolkit.
 */
#include "LtDialogFixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "PollUntil.h"
#include "SharedPki.h"
#include "TradeFrame.h"
#include "base/TickCount.h"
#include "base/Trace.h"
#include "dui/DuiSystem.h"
#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SimPki.h"
#include "session/DataProcess.h"
#include "session/LinkNetPort.h"
#include "session/LoginProgress.h"
#include "session/LtDataStore.h"
#include "skin/EmbeddedSkin.h"
#include "toolkit/DuiSessionShell.h"

namespace fs = std::filesystem;

// One text read by two parsers, for the market and for the listings. LogInLister signs in with the
// user given here and waits for address 3, delivery 31, listing 301, goods CU and the first group,
// so dropping one of these makes every login time out.
const char* const kDialogMarket =
    "[market]\n"
    "digest = sha1\n"
    "user.lister = secret 1201 2\n"
    "[listing]\n"
    "group.1 = M 金属\n"
    "group.2 = S 钢材\n"
    "goods.AG = 11 1 2 白银 | 纯度,产地\n"
    "goods.CU = 13 1 2 电解铜\n"
    "goods.RB = 12 2 0 螺纹钢\n"
    "attribute.1 = 1 纯度 99.9\n"
    "attribute.2 = 1 产地\n"
    "address.3 = 张三 13800000000 100000 北京市东城区东直门南大街1号\n"
    "buy.301 = AG 512000 1000 800 7\n"
    "buy.302 = RB 3800 500 500 1\n"
    "sell.401 = AG 515000 300 300 1\n"
    "offer.5.801 = AG 508000 100 1\n"
    "offer.5.802 = AG 509500 200 1\n"
    "order.5 = AG b 1 1 512000 1000\n"
    "order.9 = RB s 1 7 3800 500\n"
    "delivery.31 = AG 1 1201 1301 2550 10 4000 5000\n"
    "delivery.32 = AG 2 1301 1201 2550 10 4000 5000\n"
    "delivery.33 = RB 3 1201 1301 3800 20 8000 9000\n"
    "delivery.34 = RB 4 1301 1201 3800 20 8000 9000\n"
    "delivery.35 = AG 5 1201 1301 2550 10 4000 5000\n"
    "delivery.36 = AG 0 1201 1301 2550 10 4000 5000\n"
    "trade.61 = AG s 5 2 512000 100\n"
    "trade.62 = RB b 5 2 3800 20\n"
    "flow.71 = 1 1000000 2000000\n"
    "bank.5000000001 = 3 2 100000\n"
    "fund = 1000000\n";

void LtDialogTest::SetUp() {
  if (std::getenv("KORVANE_TRACE") == nullptr) base::SetTraceSink([](std::string_view) {});
  // mkdtemp writes the final name over the X characters, so it needs a buffer it can change.
  std::string templ = (fs::temp_directory_path() / "korvane-ltdlg-XXXXXX").string();
  ASSERT_NE(mkdtemp(templ.data()), nullptr);
  scratch = templ;
  setenv("KORVANE_HOME", scratch.c_str(), 1);
  setenv("KORVANE_HEADLESS", "1", 1);
  RegisterKorvaneSkin();
  // No pointer is kept: the object is reached through Instance() and given up by Release() in
  // TearDown.
  new DuiSystem(nullptr, 0, kEmbeddedSkinName, 1115, 102, "");
  ASSERT_TRUE(DuiSystem::Instance()->IsSkinLoaded());

  const exsim::SimPki* pki = SharedPki();
  ASSERT_NE(pki, nullptr);
  std::string error;
  // The quote user added here has to match the name and password put into the session further
  // down.
  auto scenario = exsim::ParseScenario(
      exsim::PkiScenarioText(*pki, pki->serverCert) + "[quote]\nuser.quoteuser = quotepass1234\n",
      &error);
  ASSERT_TRUE(scenario) << error;
  auto data = exsim::ParseMarketData(kDialogMarket, &error);
  ASSERT_TRUE(data) << error;
  // Has to come before the two moves below, which empty the scenario and the market data.
  exsim::SimMarket::PrepareScenario(*scenario, *data);
  sim = std::make_unique<exsim::ExchangeSim>(std::move(*scenario));
  market = std::make_unique<exsim::SimMarket>(*sim, std::move(*data));
  auto listingData = exsim::ParseListingData(kDialogMarket, &error);
  ASSERT_TRUE(listingData) << error;
  listing = std::make_unique<exsim::SimListingMarket>(*sim, std::move(*listingData));
  ASSERT_TRUE(sim->Start(&error)) << error;
  // The trade link's certificate and settings live in the program folder.
  fs::copy_file(pki->clientPem, scratch + "/client.pem");
  // The temporary stream closes at the end of the statement, so the settings are fully written
  // before the client is created.
  std::ofstream(scratch + "/config.ini")
      << "[Tls]\nCaFile=" << pki->caCert << "\nKeyPass=" << pki->clientPass << "\n";

  session = CDataProcess::GetInstance();
  store = CLtDataStore::GetInstance();
  router = std::make_unique<CStoreRouter>(store, nullptr);
  InstallToolkitShell(*session);
  {
    // The lock covers only these fields and is released before the client is built on the session.
    // The session gets a plain pointer to the router, which the fixture goes on owning.
    std::lock_guard<base::CriticalSection> lock(session->m_csData);
    session->m_pStores = router.get();
    session->m_strType = "1";
    session->m_strTypeD = "1";
    session->m_strQuoteUser = "quoteuser";
    session->m_strQuotePwd = "quotepass1234";
    session->m_iDefAddrId = 1;
  }
  comm = std::make_unique<CClientComm>(session, MakeLinkNetPort());
  // The port is asked for only after the exchange has started. LogInLister connects by this
  // entry's name, so the two texts must stay equal.
  comm->m_vecServers = {{"模拟交易所", "127.0.0.1", sim->Port(exsim::Role::Manage), 0, 0}};
}

void LtDialogTest::TearDown() {
  if (runner.joinable()) {
    // A test that failed half-way leaves its dialogs open: close them as a person would.
    for (int round = 0; round < 5 && !closed; ++round) {
      // Message boxes are answered before the dialogs are told to end. The outer loop repeats this
      // up to five times, since closing one window can bring up another.
      while (driver.AnswerMessageBox(IDOK, nullptr, 100)) {
      }
      for (const auto& dlg : DuiSystem::GetAllDialogs())
        if (dlg->IsInModalLoop()) dlg->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
      WaitClosed(2000);
    }
    if (closed) {
      runner.join();
    } else {
      ADD_FAILURE() << "the dialog did not close";
      // Destroying a thread object that is still joinable ends the whole process, so a stuck
      // dialog is reported and its thread let go.
      runner.detach();
    }
  }
  comm.reset();
  // TearDown also runs after SetUp stopped at a failed assertion, when there may be no exchange
  // yet.
  if (sim) sim->Stop();
  DuiSystem::Release();
  // With an error code, a folder that cannot be removed does not throw out of TearDown.
  std::error_code ec;
  fs::remove_all(scratch, ec);
}

void LtDialogTest::LogInLister() {
  session->SetLoginCredentials("lister", "secret", "", "");
  comm->ConnectServer("模拟交易所");
  const uint32_t start = base::GetTickCount();
  int shown = 10;
  stuLoginProgress progress;
  ASSERT_TRUE(PollUntil(
      [&] {
        progress = PollLoginProgress(*session, shown, start, base::GetTickCount());
        // A negative progress leaves the last shown value in place for the next poll.
        if (progress.iProgress >= 0) shown = progress.iProgress;
        // Any action other than these two ends the wait, a failed login included, and the check
        // after it then tells success from failure at once instead of after 30 seconds.
        return progress.iAction != LOGIN_ACTION_NONE && progress.iAction != LOGIN_ACTION_RESET;
      },
      std::chrono::seconds(30)));
  ASSERT_EQ(progress.iAction, LOGIN_ACTION_SUCCESS);
  // What the main window asks for when the listing area opens.
  for (int id : {100019, 100021, 100031, 100039}) store->SendTradeHead(id);
  // The answers arrive one by one, so one known record is looked up for each kind of data the
  // tests use.
  ASSERT_TRUE(PollUntil(
      [&] {
        return store->FindAddress(3, false).has_value() &&
               store->FindGoodsGroupByName("金属").has_value() &&
               store->FindDeliveryOrder("31").has_value() &&
               store->FindListingOrder("301", 0).has_value() && store->FindGoods("CU").has_value();
      },
      std::chrono::seconds(20)));
}

CDlgBase* LtDialogTest::Open(const std::string& layout, std::function<void()> opener) {
  // Waits for the previous opener to return, so a dialog that is still open blocks here: close it
  // before opening the next.
  if (runner.joinable()) runner.join();
  // Cleared before the thread starts. Done afterwards, it could overwrite the true set by an
  // opener that returned quickly.
  closed = false;
  runner = std::thread([this, opener = std::move(opener)] {
    opener();
    closed = true;
  });
  CDlgBase* found = nullptr;
  // The wait's own result is not needed: on a timeout found is still null, and that is what the
  // caller tests for.
  driver.WaitFor([&] {
    CDlgBase* d = driver.FindDialog(layout);
    // Every listing dialog raises itself last in its set-up.
    if (d == nullptr || !d->IsWindowVisible() || !d->IsInModalLoop() || !d->IsTopMost())
      return false;
    found = d;
    return true;
  });
  return found;
}

bool LtDialogTest::WaitClosed(int timeoutMs) {
  return driver.WaitFor([&] { return closed.load(); }, timeoutMs);
}

bool LtDialogTest::AnswerBox(int answer, std::string* text) {
  // After the answer it waits until no message box is visible, so that a following call cannot
  // pick up the box just answered.
  if (!driver.AnswerMessageBox(answer, text)) return false;
  // Shared handles: the box may be freed while it is looked at.
  return driver.WaitFor([&] {
    for (const auto& d : DuiSystem::GetAllDialogs())
      if ((d->GetLayoutName() == "dlg_msgbox" || d->GetLayoutName() == "dlg_msgbox1") &&
          d->IsWindowVisible())
        return false;
    return true;
  });
}

std::vector<std::string> LtDialogTest::Bodies(int32_t msgId) {
  std::vector<std::string> bodies;
  for (const exsim::SimFrame& f : sim->Frames(exsim::Role::Trade)) {
    exsim::TradeFrame frame;
    if (exsim::ReadTradeFrame(f.bytes, &frame) && frame.msgId == msgId)
      bodies.push_back(frame.body);
  }
  return bodies;
}

bool LtDialogTest::WaitForBodies(int32_t msgId, std::size_t count) {
  // Counts all frames since the exchange started, so a second wait for the same id must ask for
  // the total, not for the new ones.
  return PollUntil([&] { return Bodies(msgId).size() >= count; }, std::chrono::seconds(20));
}

std::vector<int32_t> LtDialogTest::ListingIds() {
  std::vector<int32_t> ids;
  for (const exsim::SimFrame& f : sim->Frames(exsim::Role::Trade)) {
    exsim::TradeFrame frame;
    // Both limits are exclusive. The four requests sent by LogInLister fall in this range too, so
    // they come first in the result.
    if (exsim::ReadTradeFrame(f.bytes, &frame) && frame.msgId > 100000 && frame.msgId < 200000)
      ids.push_back(frame.msgId);
  }
  return ids;
}

void LtDialogTest::Render(CDlgBase* dlg, const std::string& name) {
  ASSERT_NE(dlg, nullptr);
  // The process id keeps tests that run side by side from writing the same picture.
  const std::string path =
      (fs::temp_directory_path() / ("korvane_" + name + "_" + std::to_string(::getpid()) + ".png"))
          .string();
  ASSERT_TRUE(driver.SaveWindowPng(dlg, path));
  std::printf("render: %s\n", path.c_str());
  if (std::getenv("KORVANE_KEEP_RENDERS") == nullptr) fs::remove(path);
}
