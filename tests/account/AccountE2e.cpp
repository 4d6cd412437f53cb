/*
 * Drives one account dialog at a time: its modal loop runs on the opener thread while the test
 * thread clicks, answers boxes and waits. LogInTrader brings up exchange, client and session
 * first, then Open starts the dialog. From there openerDone is the one signal by which WaitClosed,
 * IsOpen and TearDown know that the dialog function has returned. What a dialog sent is judged
 * from the simulator's side, by decoding its trade frames afresh on each call. The trace text is
 * guarded by m_traceMutex for both writing and reading.
 */
#include "AccountE2e.h"

#include <stdlib.h>

#include <filesystem>

#include "base/Trace.h"
#include "dui/DuiSystem.h"
#include "exchange_sim/SimPackets.h"
#include "skin/EmbeddedSkin.h"

// The user line has to agree with the name and kLoginPassword that LogInTrader uses, and
// LogInTrader waits for exactly three channels under key 0, so a channel added or removed here
// changes that count too.
const char* const kAccountMarket =
    "[market]\n"
    "digest = sha1\n"
    "user.trader = secret 1001 1\n"
    "goods.AG = 2 500000 510000 490000 505000 白银\n"
    "fund = 12345600\n"
    "channel.1 = 0 A - 工商银行\n"
    "channel.2 = 0 G 6230001234 中信银行\n"
    "channel.3 = 0 Y - 浙商银行\n"
    "allow_funds = 123456\n"
    "bank_funds = 876543\n";

namespace fs = std::filesystem;

void AccountE2e::SetUp() {
  base::SetTraceSink([this](std::string_view text) {
    std::lock_guard<std::mutex> lock(m_traceMutex);
    m_traces.append(text);
  });
  // mkdtemp writes the real name over the X's, so it needs this writable string; scratch takes the
  // result afterwards.
  std::string templ = (fs::temp_directory_path() / "korvane-account-XXXXXX").string();
  ASSERT_NE(mkdtemp(templ.data()), nullptr);
  scratch = templ;
  // Set before anything looks them up, so that configuration and runtime files land in scratch and
  // not in the user's own directories.
  setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", scratch.c_str(), 1);
  setenv("KORVANE_HEADLESS", "1", 1);
  RegisterKorvaneSkin();
  new DuiSystem(nullptr, 0, kEmbeddedSkinName, 1115, 102, "");
}

void AccountE2e::TearDown() {
  // A test that failed half-way leaves its dialog open: close it as a person would.
  for (int round = 0; round < 5 && !openerDone; ++round) {
    // Boxes go first, because the dialog under one takes no input until it is gone.
    while (driver.AnswerMessageBox(IDOK, nullptr, 100)) {
    }
    for (const char* name : {"dlg_moneyinout", "dlg_MoneyInTurn"})
      if (CDlgBase* d = driver.FindDialog(name)) driver.Click(d, "btn.close");
    for (const char* name : {"dlg_signing", "dlg_Regist"})
      if (CDlgBase* d = driver.FindDialog(name)) driver.Click(d, "button.close");
    WaitClosed(2000);
  }
  // Joined only once the opener has returned, since joining a dialog still in its loop would block
  // the whole run.
  if (opener.joinable()) {
    if (openerDone) {
      opener.join();
    } else {
      ADD_FAILURE() << "the dialog did not close";
      opener.detach();
    }
  }
  DuiSystem::Release();
  // The sink captures this, so it has to go before the fixture does.
  base::SetTraceSink(nullptr);
  std::error_code ec;
  // The error_code overload reports a failed delete without throwing out of the teardown.
  fs::remove_all(scratch, ec);
}

void AccountE2e::LogInTrader(const std::string& marketText) {
  StartExchange("", marketText);
  StartClient();
  LogIn("trader", kLoginPassword);
  ASSERT_EQ(WaitForLogin().iAction, LOGIN_ACTION_SUCCESS);
  ASSERT_TRUE(WaitForSession([&] {
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    auto it = session.m_mapBankChannels.find(0);
    return it != session.m_mapBankChannels.end() && it->second.size() == 3;
  }));
}

CDlgBase* AccountE2e::Open(std::function<int()> run, const std::string& layout, const std::string& filledLast) {
  // Blocks until the previous opener has returned, so a test must close one dialog before it opens
  // the next.
  if (opener.joinable()) opener.join();
  openerDone = false;
  opener = std::thread([this, run] {
    // Stored before the flag, so whoever sees openerDone set also finds the result of this run.
    openerResult = run();
    openerDone = true;
  });
  CDlgBase* dlg = driver.WaitForDialog(layout);
  if (dlg == nullptr || !driver.WaitForModal(dlg)) return nullptr;
  // Works only for a control whose title is empty until the set-up fills it.
  if (!driver.WaitFor([&] { return !driver.GetControlTitle(dlg, filledLast).empty(); })) return nullptr;
  return dlg;
}

bool AccountE2e::WaitClosed(int timeoutMs) { return driver.WaitFor([&] { return openerDone.load(); }, timeoutMs); }

bool AccountE2e::AnswerBox(std::string* text) {
  if (!driver.AnswerMessageBox(IDOK, text)) return false;
  // Gone, so the dialog under it takes input again.
  // Holding the windows while looking: the box's thread removes it as it ends.
  return driver.WaitFor([&] {
    for (const auto& d : DuiSystem::GetAllDialogs())
      if ((d->GetLayoutName() == "dlg_msgbox" || d->GetLayoutName() == "dlg_msgbox1") && d->IsWindowVisible())
        return false;
    return true;
  });
}

std::vector<std::string> AccountE2e::TradeBodies(int32_t msgId) {
  std::vector<std::string> bodies;
  for (const exsim::SimFrame& f : sim->Frames(exsim::Role::Trade)) {
    exsim::TradeFrame frame;
    if (exsim::ReadTradeFrame(f.bytes, &frame) && frame.msgId == msgId) bodies.push_back(frame.body);
  }
  return bodies;
}

std::vector<std::string> AccountE2e::WaitForBodies(int32_t msgId, size_t count) {
  // The outcome of the wait is dropped: after a time-out the caller gets a list shorter than
  // count.
  WaitForSim([&] { return TradeBodies(msgId).size() >= count; });
  return TradeBodies(msgId);
}

std::vector<size_t> AccountE2e::TradeSizes(int32_t msgId) {
  std::vector<size_t> sizes;
  for (const exsim::SimFrame& f : sim->Frames(exsim::Role::Trade)) {
    exsim::TradeFrame frame;
    if (exsim::ReadTradeFrame(f.bytes, &frame) && frame.msgId == msgId) sizes.push_back(f.bytes.size());
  }
  return sizes;
}

void AccountE2e::DropTradeLink() {
  sim->Stop();
  ASSERT_TRUE(WaitForSession([&] { return Locked(session.m_iTradeLinkDown) == 1; }));
}

void AccountE2e::Render(CDlgBase* dlg, const std::string& name) {
  const char* folder = std::getenv("KORVANE_ACCOUNT_PNG");
  if (folder == nullptr || dlg == nullptr) return;
  fs::create_directories(folder);
  EXPECT_TRUE(driver.SaveWindowPng(dlg, std::string(folder) + "/" + name + ".png"));
}

std::string AccountE2e::Traces() {
  std::lock_guard<std::mutex> lock(m_traceMutex);
  return m_traces;
}
