// The log-in on the trade and quote links: the request with its digests, the
// answer's rights and what each right sends next, and the quote log-in.
#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "DispatcherFixture.h"
#include "session/QuoteLogin.h"

namespace {
// Writes two lowercase digits per byte, high half first, and keeps leading zeros: 0x0f becomes
// "0f". A 20-byte SHA-1 digest thus gives 40 characters.
std::string Hex(const unsigned char* digest, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out += digits[digest[i] >> 4];
    out += digits[digest[i] & 15];
  }
  return out;
}
std::string Digest(const EVP_MD* md, const std::string& text) {
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(text.data(), text.size(), d, &n, md, nullptr);
  return Hex(d, n);
}
std::string Sha1(const std::string& text) { return Digest(EVP_sha1(), text); }
std::string Md5(const std::string& text) { return Digest(EVP_md5(), text); }

// Checks the one frame sent on the trade link and returns its parsed body. ASSERT macros need a
// void function, so EXPECT is used, and the empty case returns early to avoid indexing into
// nothing.
proto::OutLoginReq SentLogin(FakeLinkPort& port) {
  const auto frames = port.Sent(E_LinkId_Trade);
  proto::OutLoginReq request;
  EXPECT_EQ(frames.size(), 1u);
  if (frames.empty()) return request;
  const auto frame = ReadTradeFrame(frames[0].data(), frames[0].size());
  EXPECT_TRUE(frame.has_value());
  EXPECT_EQ(frame->iMsgId, 60001);
  // The user id is known only from the log-in answer, so the request goes out with 0 in its head.
  EXPECT_EQ(ReadTradeHead(frames[0].data() + 5).iUserId, 0);
  EXPECT_TRUE(request.ParseFromArray(frame->pBody, static_cast<int>(frame->nBodySize)));
  return request;
}

// The user id 1001 and the member id 77 differ on purpose, so a test can see which of the two a
// later request carries.
proto::OutLoginRes Accepted(const char* rights, int64_t uid = 1001) {
  proto::OutLoginRes answer;
  answer.set_eloginstauts(proto::E_LoginStauts_Success);
  answer.set_iuid(uid);
  answer.set_szmarketright(rights);
  answer.set_szuseraccount("acct");
  answer.set_szusername("name");
  answer.set_ilogintime(1700000000);
  answer.set_imemberid(77);
  return answer;
}
}  // namespace

class LoginRoadTest : public DispatcherTest {
 protected:
  // Sets up a client session with quote credentials and one server for each link.
  // RightsDecideTheFollowUpAndTheQuoteLink copies these server lists into its own sessions.
  LoginRoadTest() {
    session.m_strType = "1";
    session.m_strTypeD = "1";
    session.m_strQuoteUser = "quoteuser";
    session.m_strQuotePwd = "quotepass1234";
    stuServerLists lists;
    lists.vecTrade.push_back({"", "127.0.0.1", 1, 0, 0});
    lists.vecQuote.push_back({"", "127.0.0.1", 2, 0, 0});
    comm.SetReceivedServers(lists);
  }
  void LogIn(const char* rights) {
    auto answer = Accepted(rights);
    Dispatch(Frame(60002, 0, &answer));
  }
  // Byte 4 of a quote packet is its type, so this lists the packet types in the order they were
  // sent.
  std::vector<char> QuoteTypes() {
    std::vector<char> types;
    for (const auto& packet : port->Sent(E_LinkId_Quote)) types.push_back(static_cast<char>(packet[4]));
    return types;
  }
};

// In this mode the digest covers the password alone; the MD5 test below shows the mode where the
// user name is part of it.
TEST_F(LoginRoadTest, ClientLoginSendsTheShaDigestAndVersion) {
  session.SetLoginCredentials("trader", "secret", "", "");
  session.SendLogin();
  const auto request = SentLogin(*port);
  EXPECT_EQ(request.szuseraccount(), "trader");
  EXPECT_EQ(request.szloginpwd(), Sha1("secret"));
  EXPECT_EQ(request.eusertype(), proto::E_UserType_Customer);
  EXPECT_EQ(request.elogintype(), proto::E_LoginType_PC);
  EXPECT_EQ(request.szversion(), "1.0.0.1");
  EXPECT_FALSE(request.has_szproxyuseraccount());
  EXPECT_FALSE(request.has_szremoteip());
}

TEST_F(LoginRoadTest, MemberLoginInMdFiveModeDigestsNamePlusPassword) {
  session.m_strTypeD = "0";
  session.m_iEncryptionMode = 1;
  session.SetLoginCredentials("member", "pw1", "exch", "pw2");
  session.SendLogin();
  const auto request = SentLogin(*port);
  EXPECT_EQ(request.eusertype(), proto::E_UserType_Manger);
  EXPECT_EQ(request.szloginpwd(), Md5("memberpw1"));
  EXPECT_EQ(request.szproxyuseraccount(), "exch");
  // The second password is digested with the member's own name as well, not with the proxy account
  // "exch".
  EXPECT_EQ(request.szproxyloginpwd(), Md5("memberpw2"));
}

// Each row gives the rights text, the stage it leads to, the requests sent and whether the quote
// link is opened. Rights "2" need no quote link, so the quote log-in counts as done at once. With
// "3" the stage stays pending and no follow-up goes out yet. "13" acts like "1" in all four
// columns.
TEST_F(LoginRoadTest, RightsDecideTheFollowUpAndTheQuoteLink) {
  const struct {
    const char* rights;
    int stage;
    std::vector<int32_t> trade;
    bool quoteLink;
  } cases[] = {{"1", LOGIN_STAGE_LOGGED_IN, {60001, 80019, 80015, 80021}, true},
               {"2", LOGIN_STAGE_NO_QUOTE, {60001}, false},
               {"3", LOGIN_STAGE_SL_PENDING, {60001}, true},
               {"13", LOGIN_STAGE_LOGGED_IN, {60001, 80019, 80015, 80021}, true}};
  for (const auto& c : cases) {
    // A new session, shell and link for each row, or the stage and the sent frames of one row
    // would leak into the next.
    RecordingShell localShell;
    CDataProcess local;
    local.m_pShell = &localShell;
    local.m_strType = "1";
    auto* localPort = new FakeLinkPort;
    CClientComm localComm(&local, std::unique_ptr<CLinkPort>(localPort));
    localComm.SetReceivedServers(comm.ReceivedServers());
    // The request is sent first, so 60001 leads each expected list and the rest is what the answer
    // set off.
    local.SendLogin();
    auto answer = Accepted(c.rights);
    const auto frame = Frame(60002, 0, &answer);
    local.TradeMessage(frame.data(), frame.size());
    EXPECT_EQ(local.m_iLoginStage, c.stage) << c.rights;
    EXPECT_EQ(localPort->TradeIds(), c.trade) << c.rights;
    const auto calls = localPort->Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "InitNet 1581 0"), c.quoteLink ? 1 : 0) << c.rights;
    EXPECT_EQ(local.m_iQuoteLogined, c.quoteLink ? 0 : 1) << c.rights;
    EXPECT_EQ(local.m_strUserId, "1001");
    EXPECT_EQ(local.m_iLogined, 1);
  }
}

// Type "0" changes the follow-up: 80036 and 80040 take the place of the client's 80015 and 80021.
// The last body names the member id 77, while the heads carry the user id 1001.
TEST_F(LoginRoadTest, MemberFollowUpAsksForPositionsAndProxyOrders) {
  session.m_strType = "0";
  LogIn("1");
  EXPECT_EQ(port->TradeIds(), (std::vector<int32_t>{80019, 80036, 80040}));
  const auto frames = port->Sent(E_LinkId_Trade);
  const auto frame = ReadTradeFrame(frames[2].data(), frames[2].size());
  proto::OutGetProxyOrderReq request;
  ASSERT_TRUE(request.ParseFromArray(frame->pBody, static_cast<int>(frame->nBodySize)));
  EXPECT_EQ(request.iuid(), 77);
  EXPECT_EQ(ReadTradeHead(frames[0].data() + 5).iUserId, 1001);
}

// The user type in the answer outranks its rights: rights "1" alone would open the other market,
// yet MARKET_RIGHT_SL is what remains.
TEST_F(LoginRoadTest, AMemberClientIsAlwaysIssueMarketOnly) {
  auto answer = Accepted("1");
  answer.set_eusertype(proto::E_UserType_JIAOYIYUAN);
  answer.set_imoneypower(5);
  Dispatch(Frame(60002, 0, &answer));
  EXPECT_EQ(session.m_iMarketRight, MARKET_RIGHT_SL);
  EXPECT_EQ(session.m_iMoneyPower, 5);
}

// A zero time would leave the session without a clock to start from, so the local time recorded as
// m_iLocalTmBg is taken instead.
TEST_F(LoginRoadTest, LoginTimeZeroBecomesTheLocalTime) {
  auto answer = Accepted("1");
  answer.set_ilogintime(0);
  Dispatch(Frame(60002, 0, &answer));
  EXPECT_EQ(session.m_iLoginTm, session.m_iLocalTmBg);
  EXPECT_GT(session.m_iLoginTm, 0);
}

// The frame has error code 0 and the refusal is in the body's status, so it takes another path
// than an error frame: the text is queued but nothing is called on the link.
TEST_F(LoginRoadTest, ARefusedLoginTellsTheLoginDialogAndKeepsTheLinks) {
  session.m_pLoginRecv = Handler(6);
  proto::OutLoginRes answer;
  answer.set_eloginstauts(proto::E_LoginStauts_Failed);
  Dispatch(Frame(60002, 0, &answer));
  EXPECT_EQ(session.m_iLoginError, 1);
  EXPECT_EQ(session.m_iLoginStage, 0);
  EXPECT_EQ(session.m_iLogined, 0);
  EXPECT_EQ(session.TakeMessages(), (std::vector<std::string>{"登录错误!"}));
  EXPECT_TRUE(port->Calls().empty());
}

TEST_F(LoginRoadTest, QuoteConnectSendsOneLoginPacketPerRight) {
  const struct {
    int rights;
    std::vector<char> types;
  } cases[] = {{MARKET_RIGHT_OTC, {'6'}}, {MARKET_RIGHT_GP, {'6'}}, {MARKET_RIGHT_SL, {'7'}}, {0x101, {'6', '7'}}};
  for (const auto& c : cases) {
    // Drops the packets of the previous row, so QuoteTypes sees just those of this connect.
    port->sent.clear();
    session.m_iMarketRight = c.rights;
    session.OnQuoteConnect();
    EXPECT_EQ(QuoteTypes(), c.types) << c.rights;
    // Compares the first packet byte for byte. For 0x101, which sends '6' and then '7', the second
    // is checked by type alone.
    EXPECT_EQ(port->Sent(E_LinkId_Quote)[0], BuildQuoteLoginPacket(c.types[0], "quoteuser", "quotepass1234"));
  }
  EXPECT_EQ(session.m_iQuoteLinkDown, 0);
  EXPECT_NE(session.m_dwQuoteReqTick, 0u);
}

TEST_F(LoginRoadTest, QuoteAnswerSevenAsksForTheBoardWhenGoodsAreKnown) {
  LogIn("1");
  // Five header bytes with no body: the length is zero and byte 4 is the answer type.
  const uint8_t seven[5] = {0, 0, 0, 0, '7'};
  session.OnQuoteLoginAnswer(seven, 5);
  // With no goods there is nothing to ask prices for. m_iBoardRecv stays 1 until a board request
  // goes out, which then sets it to 0.
  EXPECT_TRUE(QuoteTypes().empty());  // no goods yet
  EXPECT_EQ(session.m_iBoardRecv, 1);
  EXPECT_EQ(session.m_iQuoteLogined, 1);

  auto goods = std::make_unique<stuCodeInfo>();
  goods->strCode = "AG";
  session.AddCodeInfo(std::move(goods));
  session.OnQuoteLoginAnswer(seven, 5);
  EXPECT_EQ(QuoteTypes(), (std::vector<char>{'b'}));
  EXPECT_EQ(session.m_iBoardRecv, 0);
}

// The quote log-in may be answered before the goods: the goods answer then
// asks for the board, or the goods would have no prices until their first quote.
TEST_F(LoginRoadTest, GoodsAnsweredAfterTheQuoteLoginAskForTheBoard) {
  LogIn("1");
  const uint8_t seven[5] = {0, 0, 0, 0, '7'};
  session.OnQuoteLoginAnswer(seven, 5);
  EXPECT_TRUE(QuoteTypes().empty());
  proto::OutGetGoodsRes goods;
  goods.add_outgoods()->set_ssgoodscode("AG");
  FillRequired(goods);
  Dispatch(Frame(80020, 0, &goods));
  ASSERT_NE(session.FindCodeInfo("AG"), nullptr);
  EXPECT_EQ(QuoteTypes(), (std::vector<char>{'b'}));
  // The board request made for the first list has used up the waiting state, so the same answer
  // again adds no second 'b'.
  Dispatch(Frame(80020, 0, &goods));  // a later goods list alone asks nothing
  EXPECT_EQ(QuoteTypes(), (std::vector<char>{'b'}));
}

// The first byte is the body length. With 8 the bytes after the header are read as the server
// time, 1700001234. With 9 the same bytes are there, but the length does not fit a time, so the
// session falls back to m_iLocalTmBg.
TEST_F(LoginRoadTest, QuoteAnswerEightTakesTheServerTimeOnlyFromAnEightByteBody) {
  LogIn("3");
  // 14 bytes hold the five-byte header and the longer of the two bodies, nine bytes; the first
  // call passes just 13.
  uint8_t eight[14] = {8, 0, 0, 0, '8'};
  const int64_t serverTime = 1700001234;
  std::memcpy(eight + 5, &serverTime, 8);
  session.OnQuoteLoginAnswer(eight, 13);
  EXPECT_EQ(session.m_iLoginTm, serverTime);
  EXPECT_EQ(session.m_iLoginStage, LOGIN_STAGE_LOGGED_IN);
  EXPECT_EQ(session.m_iBoardRecv, 1);
  eight[0] = 9;
  session.OnQuoteLoginAnswer(eight, 14);
  EXPECT_EQ(session.m_iLoginTm, session.m_iLocalTmBg);
}

// The quote link's thread reads the quote credentials while the log-in dialog
// sets them: every packet carries one whole pair (TSan shows an unlocked read).
TEST_F(LoginRoadTest, QuoteCredentialsSetWhileTheLinkComesUpAreReadWhole) {
  session.m_iMarketRight = MARKET_RIGHT_OTC;
  // The first pair is what the fixture set, so it is valid for packets sent before the setter's
  // first call. The other two differ in both parts and in length, so a mixed or half-written pair
  // matches none of the three.
  const std::pair<std::string, std::string> pairs[] = {
      {"quoteuser", "quotepass1234"}, {"userA", "passA"}, {"longeruserBB", "longerpassBB"}};
  std::thread setter([&] {
    for (int i = 0; i < 200; ++i) session.SetQuoteCredentials(pairs[1 + i % 2].first, pairs[1 + i % 2].second);
  });
  for (int i = 0; i < 200; ++i) session.OnQuoteConnect();
  // Joined ahead of the checks: a failing ASSERT returns from the test, and destroying a thread
  // that is still joinable ends the program.
  setter.join();
  const auto sent = port->Sent(E_LinkId_Quote);
  // The OTC right alone sends one packet per connect, so 200 connects give 200 packets.
  ASSERT_EQ(sent.size(), 200u);
  for (const auto& packet : sent) {
    // User and password are fields of 20 bytes at 5 and 25. strnlen stops at the field's end, so a
    // field filled to the last byte would not run into the next.
    const auto field = [&](size_t at) {
      const char* p = reinterpret_cast<const char*>(packet.data() + at);
      return std::string(p, strnlen(p, 20));
    };
    const std::pair<std::string, std::string> got{field(5), field(25)};
    EXPECT_NE(std::find(std::begin(pairs), std::end(pairs), got), std::end(pairs)) << got.first << "/" << got.second;
  }
}
