// The log-in roads against the simulated exchange: the packets a client and a
// member send for each mix of rights, the quote-only log-in, refusals, an
// error code in the head, an empty server list and failover.
#include "SessionE2e.h"

#include <fstream>
#include <iterator>

#include "session/ProgramConfig.h"

using Ids = std::vector<int32_t>;

TEST_F(SessionE2e, ClientLoginSendsLoginThenFollowUpAndLogsInToQuotes) {
  StartExchange();
  StartClient();
  LogIn("trader", "secret");
  const stuLoginProgress p = WaitForLogin();
  ASSERT_EQ(p.iAction, LOGIN_ACTION_SUCCESS);
  EXPECT_EQ(p.iProgress, 100);
  // The log-in ends before the follow-up queries are answered, or even read.
  ASSERT_TRUE(WaitForSim([&] { return TradeIds().size() >= 4; }));
  EXPECT_EQ(TradeIds(), (Ids{60001, 80019, 80015, 80021}));
  ASSERT_TRUE(WaitForSim([&] { return !QuoteTypes().empty(); }));
  EXPECT_EQ(QuoteTypes().substr(0, 1), "6");
  EXPECT_EQ(market->LoggedIn(), "trader");
  EXPECT_EQ(Locked(session.m_strUserId), "1001");
  ASSERT_TRUE(WaitForSession([&] { return Locked(session.m_iQuoteLogined) == 1; }));
  EXPECT_TRUE(WaitForSession([&] { return session.FindCodeInfo("AG") != nullptr; }));
  // The fund of the market text, less the margin its silver position holds.
  EXPECT_TRUE(WaitForSession([&] {
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    return session.m_stUserFund.iBalance + session.m_stUserFund.iUsed == 12345600.0 &&
           session.m_stUserFund.iUsed == 50500.0;
  }));
}

// A member acting for the exchange account "x1": the login frame (user id 0),
// then the follow-up queries and the quote log-in packets of the rights.
class MemberE2e : public SessionE2e {
 protected:
  void Run(const char* account, const Ids& trade, const std::string& quote) {
    StartExchange();
    StartClient(true);
    LogIn(account, "mpw", "x1", "xpw");
    ASSERT_EQ(WaitForLogin().iAction, LOGIN_ACTION_SUCCESS);
    ASSERT_TRUE(WaitForSim([&] { return QuoteTypes().size() >= quote.size() && TradeIds().size() >= trade.size(); }));
    EXPECT_EQ(TradeIds(), trade);
    EXPECT_EQ(QuoteTypes().substr(0, quote.size()), quote);
    const auto frames = sim->Frames(exsim::Role::Trade);
    exsim::TradeFrame login;
    ASSERT_TRUE(exsim::ReadTradeFrame(frames[0].bytes, &login));
    EXPECT_EQ(login.userId, 0);
    EXPECT_EQ(market->LoggedIn(), account);
  }
};

TEST_F(MemberE2e, RightsOne) { Run("m1", {60001, 80019, 80036, 80040}, "6"); }
TEST_F(MemberE2e, RightsTwoOpensNoQuoteLink) {
  Run("m2", {60001}, "");
  EXPECT_EQ(Locked(session.m_iLoginStage), LOGIN_STAGE_NO_QUOTE);
  EXPECT_EQ(sim->Counters(exsim::Role::Quote).accepted, 0);
}
TEST_F(MemberE2e, RightsThree) {
  Run("m3", {60001}, "7");
  EXPECT_EQ(Locked(session.m_iLoginStage), LOGIN_STAGE_LOGGED_IN);
}
TEST_F(MemberE2e, RightsOneAndThree) { Run("m13", {60001, 80019, 80036, 80040}, "67"); }

TEST_F(SessionE2e, QuoteOnlyLoginUsesOnlyTheQuoteLink) {
  StartExchange();
  StartClient();
  stores.quoteMode = true;
  session.SetLoginCredentials("", "", "", "");
  comm->ConnectServer("模拟交易所");
  ASSERT_EQ(WaitForLogin().iAction, LOGIN_ACTION_SUCCESS);
  EXPECT_TRUE(TradeIds().empty());
  EXPECT_EQ(QuoteTypes(), "7");
  EXPECT_EQ(Locked(session.m_iMarketRight), MARKET_RIGHT_SL);
  EXPECT_EQ(stores.boardRequests, 1);
}

TEST_F(SessionE2e, AWrongPasswordIsRefused) {
  StartExchange();
  StartClient();
  LogIn("trader", "wrong");
  EXPECT_EQ(WaitForLogin().iAction, LOGIN_ACTION_ERROR);
  EXPECT_EQ(TakeMessagesOnceQueued(), (std::vector<std::string>{"登录错误!"}));
  EXPECT_EQ(TradeIds(), (Ids{60001}));
  EXPECT_TRUE(market->LoggedIn().empty());
}

TEST_F(SessionE2e, AnErrorCodeInTheHeadIsShownAsItsText) {
  StartExchange("", std::string(kE2eMarket) + "login_error = -3018\n");
  StartClient();
  shell.strings["-3018"] = "用户已被冻结";
  LogIn("trader", "secret");
  EXPECT_EQ(WaitForLogin().iAction, LOGIN_ACTION_ERROR);
  // No main window yet: the log-in dialog receives the text.
  EXPECT_EQ(TakeMessagesOnceQueued(), (std::vector<std::string>{"用户已被冻结:[-3018]-[60002]"}));
  // The box is posted after the text is queued.
  EXPECT_TRUE(WaitForSession([&] { return shell.Count("msgboxmsg:57") >= 1; }));
  ASSERT_TRUE(WaitForSim([&] { return sim->OpenConnections(exsim::Role::Trade) == 0; }));
}

TEST_F(SessionE2e, AnEmptyServerListShowsItsBox) {
  StartExchange();
  sim->SetServerListBody(std::string(1, '\0'));
  StartClient();
  shell.strings["1002"] = "获取服务器列表失败";
  LogIn("trader", "secret");
  ASSERT_TRUE(WaitForSession([&] {
    std::lock_guard<std::mutex> lock(shell.mutex);
    return !shell.boxes.empty();
  }));
  EXPECT_EQ(shell.boxes[0], "获取服务器列表失败");
  EXPECT_EQ(Locked(session.m_iManagePhase), 0);
  EXPECT_EQ(Locked(session.m_iLoginStage), 0);
  EXPECT_EQ(sim->Counters(exsim::Role::Trade).accepted, 0);
}

TEST_F(SessionE2e, TheSecondTradeServerTakesOverWhenTheFirstRefuses) {
  StartExchange("[trade]\nlisteners = 2\nfault.0 = refuse\n");
  StartClient();
  LogIn("trader", "secret");
  ASSERT_EQ(WaitForLogin().iAction, LOGIN_ACTION_SUCCESS);
  EXPECT_EQ(sim->AcceptedOn(exsim::Role::Trade, 1), 1);
  EXPECT_EQ(TradeIds().front(), 60001);
}

TEST_F(SessionE2e, TheMdFiveDigestModeLogsInWhereTheServerExpectsIt) {
  std::string marketText = kE2eMarket;
  marketText.replace(marketText.find("digest = sha1"), 13, "digest = md5");
  StartExchange("", marketText);
  StartClient();
  session.m_iEncryptionMode = 1;
  LogIn("trader", "secret");
  ASSERT_EQ(WaitForLogin().iAction, LOGIN_ACTION_SUCCESS);
  EXPECT_EQ(market->LoggedIn(), "trader");
}

// The session configured from config.ini as the log-in dialog (and the demo)
// does: without a "Type", or with an empty one, the user is an ordinary
// customer and the follow-up queries are the customer's.
class ConfigIniE2e : public SessionE2e, public ::testing::WithParamInterface<const char*> {};

TEST_P(ConfigIniE2e, CustomerFollowUpQueries) {
  StartExchange();
  std::string tls;
  {
    std::ifstream in(home + "/config.ini");
    tls.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream(home + "/config.ini") << GetParam() << tls;
  StartClient();
  session.m_strType.clear();
  session.m_strTypeD.clear();
  LoadProgramConfig(session);
  LogIn("trader", "secret");
  ASSERT_EQ(WaitForLogin().iAction, LOGIN_ACTION_SUCCESS);
  ASSERT_TRUE(WaitForSim([&] { return TradeIds().size() >= 4; }));
  EXPECT_EQ(TradeIds(), (Ids{60001, 80019, 80015, 80021}));
}

INSTANTIATE_TEST_SUITE_P(TypeMissingOrEmpty, ConfigIniE2e,
                         ::testing::Values("", "[System]\nType=\n", "[System]\nType=1\nTypeD=\n"));
