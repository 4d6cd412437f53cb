/*
 * Builds the two ends of an end-to-end log-in and offers tests the waits and read-outs to follow
 * it. StartExchange comes first, since StartClient takes the port and the home folder from it;
 * LogIn then needs the client. The session runs while the test watches, so results are polled
 * through the Wait functions rather than read once. TradeIds and QuoteTypes reduce the frames the
 * simulator received to short values a test can compare.
 */
#include "SessionE2e.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "PollUntil.h"
#include "SharedPki.h"
#include "base/TickCount.h"
#include "exchange_sim/SimPki.h"
#include "session/LinkNetPort.h"

// A user line holds password, user id, rights, user type and member id; x1 has "-" for no rights.
// Tests edit this text: one replaces the exact 13 characters "digest = sha1", another appends a
// line, so the final newline and the open [market] section must stay.
const char* const kE2eMarket =
    "[market]\n"
    "digest = sha1\n"
    "user.trader = secret 1001 1\n"
    "user.m1 = mpw 2001 1 55 77\n"
    "user.m2 = mpw 2002 2 55 77\n"
    "user.m3 = mpw 2003 3 55 77\n"
    "user.m13 = mpw 2013 13 55 77\n"
    "user.x1 = xpw 3001 -\n"
    "goods.AG = 2 500000 510000 490000 505000 白银\n"
    "goods.CU = 0 60000 61000 59000 60500 铜\n"
    "fund = 12345600\n"
    "order.11 = AG 1 2\n";

// The client goes before the exchange it talks to. Stop is called here because market, built on
// *sim, is declared later and so destroyed first. Either guard covers a StartExchange that ended
// early.
SessionE2e::~SessionE2e() {
  comm.reset();
  if (sim) sim->Stop();
  std::error_code ec;
  if (!home.empty()) std::filesystem::remove_all(home, ec);
}

void SessionE2e::StartExchange(const std::string& scenarioExtra, const std::string& marketText) {
  const exsim::SimPki* pki = SharedPki();
  ASSERT_NE(pki, nullptr);
  std::string error;
  // The extra text comes last, so it continues [quote] unless it opens a section of its own, as
  // "[trade]" does.
  auto scenario = exsim::ParseScenario(exsim::PkiScenarioText(*pki, pki->serverCert) +
                                           "[quote]\nuser.quoteuser = quotepass1234\n" + scenarioExtra,
                                       &error);
  ASSERT_TRUE(scenario) << error;
  auto data = exsim::ParseMarketData(marketText, &error);
  ASSERT_TRUE(data) << error;
  // Needs both parsed values, so it runs before they are moved away.
  exsim::SimMarket::PrepareScenario(*scenario, *data);
  sim = std::make_unique<exsim::ExchangeSim>(std::move(*scenario));
  market = std::make_unique<exsim::SimMarket>(*sim, std::move(*data));
  ASSERT_TRUE(sim->Start(&error)) << error;

  // The program folder: the client certificate and the TLS settings.
  std::string templ = (std::filesystem::temp_directory_path() / "korvane-e2e-XXXXXX").string();
  // mkdtemp writes the real name over the X's, so templ is the folder's path only afterwards.
  ASSERT_NE(mkdtemp(templ.data()), nullptr);
  home = templ;
  std::filesystem::copy_file(pki->clientPem, home + "/client.pem");
  std::ofstream(home + "/config.ini") << "[Tls]\nCaFile=" << pki->caCert << "\nKeyPass=" << pki->clientPass << "\n";
  // The variable is process-wide; the 1 replaces the folder an earlier test left there.
  setenv("KORVANE_HOME", home.c_str(), 1);
}

void SessionE2e::StartClient(bool member) {
  session.m_pShell = &shell;
  session.m_pStores = &stores;
  session.m_eventHandler.Set(&sink);
  session.m_pMainRecv = nullptr;
  session.m_pLoginRecv = &handlers[0];
  session.m_strType = member ? "0" : "1";
  session.m_strTypeD = "1";
  session.m_strQuoteUser = "quoteuser";
  session.m_strQuotePwd = "quotepass1234";
  session.m_strOpener.clear();
  session.m_strBrowser.clear();
  session.m_strNoticeFolder = home;
  comm = std::make_unique<CClientComm>(&session, MakeLinkNetPort());
  // LogIn connects by this same name, so the two must match.
  comm->m_vecServers = {{"模拟交易所", "127.0.0.1", sim->Port(exsim::Role::Manage), 0, 0}};
}

void SessionE2e::LogIn(const std::string& account, const std::string& password, const std::string& proxyAccount,
                       const std::string& proxyPassword) {
  session.SetLoginCredentials(account, password, proxyAccount, proxyPassword);
  comm->ConnectServer("模拟交易所");
}

stuLoginProgress SessionE2e::WaitForLogin() {
  const uint32_t start = base::GetTickCount();
  int shown = 10;
  stuLoginProgress p;
  // A deadline of the test's own besides the log-in's time-out, which
  // follows the tick clock; a log-in still running then answers NONE.
  PollUntil([&] {
    p = PollLoginProgress(session, shown, start, base::GetTickCount());
    // A negative progress leaves the last shown value to be passed to the next poll.
    if (p.iProgress >= 0) shown = p.iProgress;
    // A reset only re-enables the button: the quote-only road waits in it.
    return p.iAction != LOGIN_ACTION_NONE && p.iAction != LOGIN_ACTION_RESET;
  });
  // When the deadline passes during a reset, the caller gets NONE, as for any unfinished log-in.
  if (p.iAction == LOGIN_ACTION_RESET) p.iAction = LOGIN_ACTION_NONE;
  return p;
}

bool SessionE2e::WaitForSession(const std::function<bool()>& cond, std::chrono::seconds timeout) {
  return PollUntil(cond, timeout);
}

std::vector<std::string> SessionE2e::TakeMessagesOnceQueued() {
  std::vector<std::string> texts;
  // Stops at the first poll that finds a text; on a time-out the result is empty.
  WaitForSession([&] {
    for (std::string& text : session.TakeMessages()) texts.push_back(std::move(text));
    return !texts.empty();
  });
  return texts;
}

bool SessionE2e::WaitForSim(const std::function<bool()>& cond, std::chrono::seconds timeout) {
  return sim->WaitUntil(cond, timeout);
}

std::vector<int32_t> SessionE2e::TradeIds() {
  std::vector<int32_t> ids;
  for (const exsim::SimFrame& f : sim->Frames(exsim::Role::Trade)) {
    exsim::TradeFrame frame;
    // Frames that can't be read are skipped, so an index here may differ from one in Frames.
    if (exsim::ReadTradeFrame(f.bytes, &frame)) ids.push_back(frame.msgId);
  }
  return ids;
}

std::string SessionE2e::QuoteTypes() {
  std::string types;
  // Types keep their order of arrival: packets 6, 1, 7 give "67".
  for (const exsim::SimFrame& f : sim->Frames(exsim::Role::Quote))
    if (exsim::HeadType(f.bytes) != '1') types += exsim::HeadType(f.bytes);
  return types;
}

int SessionE2e::Count(const std::vector<int32_t>& ids, int32_t id) {
  return static_cast<int>(std::count(ids.begin(), ids.end(), id));
}
