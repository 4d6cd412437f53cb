/*
 * Puts a simulated exchange, a logged-in session and the dialog system into one test process,
 * where the test thread plays the user and each dialog runs on a thread of its own. SetUp prepares
 * a temporary home and the dialog system. LogIn has to come before Open, because it creates the
 * exchange, its market and the client link that the other helpers use. The counter running rises
 * in Open and falls when an opener returns, and WaitForClosed and TearDown go by it. TearDown
 * works from the outside in: dialogs and their threads, the link, the exchange, the dialog system,
 * the folder.
 */
#include "OrderDlgFixture.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "PollUntil.h"
#include "SharedPki.h"
#include "base/TickCount.h"
#include "base/Trace.h"
#include "dui/DuiSystem.h"
#include "exchange_sim/SimPki.h"
#include "session/LinkNetPort.h"
#include "session/LoginProgress.h"
#include "skin/EmbeddedSkin.h"
#include "toolkit/DuiSessionShell.h"

// Prices are whole numbers in the smallest unit: 505000 with 2 decimals is 5050.00, and 60500 with
// 0 decimals is 60500. The text ends with a line break inside the section, so a test can append
// lines of its own, such as "order.5001 = ...".
const char* const kOrderMarket =
    "[market]\n"
    "digest = sha1\n"
    "user.trader = secret 1001 1\n"
    "user.m1 = mpw 2001 1 55 77\n"
    "user.x1 = xpw 3001 -\n"
    "goods.AG = 2 500000 510000 490000 505000 白银\n"
    "goods.CU = 0 60000 61000 59000 60500 铜\n"
    "fund = 12345600\n";

namespace fs = std::filesystem;

void OrderDlgFixture::SetUp() {
  // Trace output is thrown away unless the variable is set, which keeps the test log readable.
  if (std::getenv("KORVANE_TRACE") == nullptr) base::SetTraceSink([](std::string_view) {});
  // Both variables have to be in place before the dialog system and the session's link start.
  setenv("KORVANE_HEADLESS", "1", 1);
  std::string templ = (fs::temp_directory_path() / "korvane-dialogs-XXXXXX").string();
  // mkdtemp writes the final name over the X characters, so it needs the string's own writable
  // buffer, and home is taken from it afterwards.
  ASSERT_NE(mkdtemp(templ.data()), nullptr);
  home = templ;
  setenv("KORVANE_HOME", home.c_str(), 1);
  // The skin is registered first, since the dialog system is created with its name.
  // DuiSystem::Release in TearDown ends what new creates here.
  RegisterKorvaneSkin();
  new DuiSystem(nullptr, 0, kEmbeddedSkinName, 1115, 102, "");
}

void OrderDlgFixture::TearDown() {
  // A test that failed half-way leaves dialogs open: close them as a person would.
  for (int round = 0; round < 5 && running > 0; ++round) {
    // Boxes go first, because an open one keeps the dialog beneath it from being used. Each try
    // waits 100 ms, and the loop ends when no box is left.
    while (driver.AnswerMessageBox(IDNO, nullptr, 100)) {
    }
    // One dialog per layout is closed in a round. The repeated rounds deal with a second one of
    // the same layout.
    for (const char* name : {"dlg_order", "dlg_memberorder", "dlg_limit", "dlg_close", "dlg_changeorder",
                             "dlg_changelimit"})
      if (CDlgBase* d = driver.FindDialog(name)) driver.Click(d, "btn.close");
    WaitForClosed(2000);
  }
  // A std::thread that is still joinable when destroyed ends the process. Joining would hang on a
  // dialog that did not close, so in that case the threads are detached and the check below
  // reports it.
  for (std::thread& t : openers) {
    if (running == 0)
      t.join();
    else
      t.detach();
  }
  EXPECT_EQ(running, 0) << "a dialog did not end";
  comm.reset();
  if (sim) sim->Stop();
  DuiSystem::Release();
  // With an error code remove_all does not throw, so a folder that cannot be deleted does not fail
  // the test.
  std::error_code ec;
  fs::remove_all(home, ec);
}

void OrderDlgFixture::LogIn(bool member, const std::string& marketText) {
  const exsim::SimPki* pki = SharedPki();
  ASSERT_NE(pki, nullptr);
  std::string error;
  // The quote account added to the scenario has to match the quote user and password given to the
  // session further down.
  auto scenario = exsim::ParseScenario(
      exsim::PkiScenarioText(*pki, pki->serverCert) + "[quote]\nuser.quoteuser = quotepass1234\n", &error);
  ASSERT_TRUE(scenario) << error;
  auto data = exsim::ParseMarketData(marketText, &error);
  ASSERT_TRUE(data) << error;
  // The scenario is adapted to the market data while both are still here, as the next two steps
  // move them away. The market is attached before the exchange starts to take connections.
  exsim::SimMarket::PrepareScenario(*scenario, *data);
  sim = std::make_unique<exsim::ExchangeSim>(std::move(*scenario));
  market = std::make_unique<exsim::SimMarket>(*sim, std::move(*data));
  ASSERT_TRUE(sim->Start(&error)) << error;
  fs::copy_file(pki->clientPem, home + "/client.pem", fs::copy_options::overwrite_existing);
  std::ofstream(home + "/config.ini") << "[Tls]\nCaFile=" << pki->caCert << "\nKeyPass=" << pki->clientPass << "\n";

  InstallToolkitShell(session);
  session.m_eventHandler.Set(&sink);
  session.m_strType = member ? "0" : "1";
  session.m_strTypeD = "1";
  session.m_iLimitStop = 1;
  session.m_strQuoteUser = "quoteuser";
  session.m_strQuotePwd = "quotepass1234";
  session.m_strOpener.clear();
  session.m_strBrowser.clear();
  comm = std::make_unique<CClientComm>(&session, MakeLinkNetPort());
  // The port is asked from the running exchange, so this has to follow Start. ConnectServer finds
  // the entry by the same name.
  comm->m_vecServers = {{"模拟交易所", "127.0.0.1", sim->Port(exsim::Role::Manage), 0, 0}};
  if (member)
    session.SetLoginCredentials("m1", "mpw", "x1", "xpw");
  else
    session.SetLoginCredentials("trader", "secret", "", "");
  comm->ConnectServer("模拟交易所");
  const uint32_t start = base::GetTickCount();
  int shown = 10;
  stuLoginProgress p;
  // A deadline of the test's own: the log-in's time-out follows the tick
  // clock, which these tests move by hand.
  PollUntil([&] {
    p = PollLoginProgress(session, shown, start, base::GetTickCount());
    // A negative value means there is no new progress, so the last one shown is kept and passed to
    // the next call.
    if (p.iProgress >= 0) shown = p.iProgress;
    // A reset does not end the log-in, so polling goes on. Any other action except none stops it
    // and is checked below.
    return p.iAction != LOGIN_ACTION_NONE && p.iAction != LOGIN_ACTION_RESET;
  });
  ASSERT_EQ(p.iAction, LOGIN_ACTION_SUCCESS);
  // The goods carry their prices once the board is applied.
  // The live market: the goods' unchanged prices come in as quotes too, as
  // they do while the main window runs, whether the board arrived or not.
  int pass = 0;
  const bool ready = PollUntil([&] {
    if (++pass % 100 == 0) {
      market->PushQuote("AG", 505000);
      market->PushQuote("CU", 60500);
    }
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    const stuCodeInfo* ag = session.FindCodeInfo("AG");
    // An account that trades also needs its fund loaded, or quantities and margins would be worked
    // out from nothing. The member log-in does not wait for a balance.
    return ag != nullptr && !ag->strSell.empty() && (member || session.m_stUserFund.iBalance > 0);
  }, std::chrono::seconds(20));
  // The goods are looked up again under the lock for the failure message, since the pointer from
  // the poll must not be used after its lock has ended.
  std::lock_guard<base::CriticalSection> lock(session.m_csData);
  const stuCodeInfo* ag = session.FindCodeInfo("AG");
  ASSERT_TRUE(ready) << "goods " << (ag != nullptr) << ", sell price \"" << (ag != nullptr ? ag->strSell : "")
                     << "\", balance " << session.m_stUserFund.iBalance << ", quote link down "
                     << session.m_iQuoteLinkDown;
}

CDlgBase* OrderDlgFixture::Open(const std::string& layout, std::function<void()> opener) {
  // Taken before the thread starts, so the new dialog cannot be in it. The shared pointers keep
  // the old dialogs alive, so none of their addresses can be reused by the new one.
  const std::vector<std::shared_ptr<CDlgBase>> before = DuiSystem::GetAllDialogs();
  // Raised here and not on the new thread, as WaitForClosed could otherwise see 0 before the
  // opener has begun.
  ++running;
  openers.emplace_back([this, opener = std::move(opener)] {
    opener();
    --running;
  });
  // The new one: several dialogs of one layout may be open at once.
  CDlgBase* found = nullptr;
  driver.WaitFor([&] {
    for (const auto& d : DuiSystem::GetAllDialogs()) {
      bool old = false;
      for (const auto& b : before) old = old || b == d;
      // Being listed is not enough: a dialog that is not yet in its modal loop or not on top is
      // passed over, so the caller's first click finds it ready. Without one in time the result is
      // null.
      if (!old && d->GetLayoutName() == layout && d->IsInModalLoop() && d->IsTopMost()) found = d.get();
    }
    return found != nullptr;
  });
  return found;
}

bool OrderDlgFixture::WaitForTitle(CDlgBase* dlg, const std::string& name, const std::string& expected) {
  const bool ok = driver.WaitFor([&] { return driver.GetControlTitle(dlg, name) == expected; }, 5000);
  EXPECT_TRUE(ok) << name << " shows \"" << driver.GetControlTitle(dlg, name) << "\", not \"" << expected << "\"";
  return ok;
}

bool OrderDlgFixture::WaitForClosed(int timeoutMs) { return driver.WaitFor([&] { return running == 0; }, timeoutMs); }

// Reads the whole record of the exchange on each call, so counts include what was sent earlier in
// the test. Frames that cannot be read are skipped.
std::vector<exsim::TradeFrame> OrderDlgFixture::Requests(int32_t msgId) {
  std::vector<exsim::TradeFrame> frames;
  for (const exsim::SimFrame& f : sim->Frames(exsim::Role::Trade)) {
    exsim::TradeFrame frame;
    if (exsim::ReadTradeFrame(f.bytes, &frame) && frame.msgId == msgId) frames.push_back(frame);
  }
  return frames;
}

QX::TRADE::OUTSTRUCT_PROTO::OutNewOrderReq OrderDlgFixture::Body(const exsim::TradeFrame& frame) {
  QX::TRADE::OUTSTRUCT_PROTO::OutNewOrderReq request;
  // The partial parse accepts a body without its required fields, which lets a test ask whether a
  // field was sent.
  EXPECT_TRUE(request.ParsePartialFromString(frame.body));
  return request;
}

bool OrderDlgFixture::WaitForRequests(int32_t msgId, size_t count) {
  return sim->WaitUntil([&] { return Requests(msgId).size() >= count; }, std::chrono::seconds(20));
}

// The area decides when to look, but the text comes from the same control for every dialog. An
// empty string means the time ran out.
std::string OrderDlgFixture::WaitForResult(CDlgBase* dlg, const std::string& area) {
  std::string text;
  driver.WaitFor([&] {
    CControlBase* c = driver.FindControl(dlg, area);
    if (c == nullptr || !c->IsShownOnScreen()) return false;
    text = driver.GetControlTitle(dlg, "结果");
    return !text.empty();
  });
  return text;
}

void OrderDlgFixture::Render(CDlgBase* dlg, const std::string& name) {
  const char* folder = std::getenv("KORVANE_PNG_DIR");
  if (folder != nullptr) driver.SaveWindowPng(dlg, std::string(folder) + "/" + name + ".png");
}

namespace {
// Atomic because the dialog threads read the clock while the test moves it.
std::atomic<uint32_t> g_tickShift{0};
uint32_t ShiftedTicks() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  // The sum wraps at 32 bits like a tick count, and unsigned differences between two readings stay
  // right across the wrap.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) + g_tickShift;
}
}  // namespace

void SkipTicks(uint32_t ms) {
  // The source is set first, so that a waiter woken below already reads the shifted clock. Shifts
  // add up over several calls.
  base::SetTickSource(&ShiftedTicks);
  g_tickShift += ms;
  // The dialogs' one-shot time-outs look at the moved clock.
  base::NotifyTickWaiters();
}
