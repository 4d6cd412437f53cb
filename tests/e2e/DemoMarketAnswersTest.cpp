// The run command's market answers every request the client can send: each
// request of the message-id table, sent over TLS after the demo user's
// log-in, gets the answer its pair names, and every query of an account list
// answers without an error and with a body that parses.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

#include "RawClient.h"
#include "RequiredFields.h"
#include "SharedPki.h"
#include "TradeMsgId.h"
#include "exchange_sim/SimMarkets.h"
#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SlQuoteEngine.h"
#include "exchange_sim/SlTradeAnswers.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "qx_tradeserver_out_struct_sl.pb.h"

namespace {

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

std::string DemoMarketPath() {
  const char* root = std::getenv("KORVANE_SOURCE_DIR");
  return std::string(root != nullptr ? root : ".") +
         "/tools/exchange-sim/scenarios/demo-market.ini";
}

class DemoMarketAnswers : public ::testing::Test {
 protected:
  void SetUp() override {
    const exsim::SimPki* pki = SharedPki();
    ASSERT_NE(pki, nullptr);
    std::string error;
    auto file = exsim::LoadMarketFile(DemoMarketPath(), &error);
    ASSERT_TRUE(file) << error;
    auto scenario = exsim::ParseScenario(exsim::PkiScenarioText(*pki, pki->serverCert), &error);
    ASSERT_TRUE(scenario) << error;
    exsim::SimMarkets::PrepareScenario(*scenario, *file);
    sim = std::make_unique<exsim::ExchangeSim>(std::move(*scenario));
    markets = std::make_unique<exsim::SimMarkets>(*sim, std::move(*file));
    ASSERT_TRUE(sim->Start(&error)) << error;
    RawTlsOptions tls;
    tls.caFile = pki->caCert;
    tls.certPem = pki->clientPem;
    tls.pass = pki->clientPass;
    ASSERT_TRUE(client.ConnectTls(sim->Port(exsim::Role::Trade), tls));
  }
  void TearDown() override {
    client.Close();
    if (sim) sim->Stop();
  }

  // The first frame of that id among those that arrive next, or none.
  std::optional<exsim::TradeFrame> Await(int32_t id) {
    for (int i = 0; i < 8; ++i) {
      std::optional<std::string> packet = client.ReadPacket(10000);
      if (!packet) return std::nullopt;
      exsim::TradeFrame frame;
      if (exsim::ReadTradeFrame(*packet, &frame) && frame.msgId == id) return frame;
    }
    return std::nullopt;
  }
  bool Send(int32_t id, const std::string& body) {
    return client.Send(exsim::MakeTradeFrame(id, kUid, 0, body));
  }

  static constexpr int64_t kUid = 10001;
  std::unique_ptr<exsim::ExchangeSim> sim;
  std::unique_ptr<exsim::SimMarkets> markets;
  RawClient client;
};

TEST_F(DemoMarketAnswers, TheDemoUserLogsInWithEveryMarketRight) {
  proto::OutLoginReq login;
  login.set_szuseraccount("demo");
  login.set_szloginpwd(exsim::MarketDigest(0, "demo", "demo"));
  FillRequired(login);
  ASSERT_TRUE(Send(E_Msg_Login_Req, login.SerializeAsString()));
  const auto answer = Await(E_Msg_Login_Res);
  ASSERT_TRUE(answer);
  proto::OutLoginRes res;
  ASSERT_TRUE(res.ParseFromString(answer->body));
  EXPECT_EQ(res.eloginstauts(), proto::E_LoginStauts_Success);
  EXPECT_EQ(res.szmarketright(), "123");
  EXPECT_EQ(res.iuid(), kUid);
}

TEST_F(DemoMarketAnswers, EveryRequestOfTheClientGetsItsAnswer) {
  google::protobuf::DynamicMessageFactory factory;
  // The spot notice board (titles and pages) is not part of this market.
  const std::set<int32_t> notServed = {E_Msg_NoticeTitle_Req, E_Msg_Notice_Req};
  for (const stuTradeMsgPair& pair : TradeMsgPairs()) {
    if (pair.eReqId == E_Msg_Login_Req || notServed.count(pair.eReqId)) continue;
    SCOPED_TRACE(pair.eReqId);
    // Every required field at its default: the least a request may carry.
    std::string body;
    if (const google::protobuf::Descriptor* d = TradeMessageDescriptor(pair.szReqMsg)) {
      std::unique_ptr<google::protobuf::Message> request(factory.GetPrototype(d)->New());
      FillRequired(*request);
      body = request->SerializePartialAsString();
    }
    ASSERT_TRUE(Send(pair.eReqId, body));
    const auto answer = Await(pair.eResId);
    ASSERT_TRUE(answer) << "no answer " << pair.eResId;
    const google::protobuf::Descriptor* answerClass = TradeMessageDescriptor(pair.szResMsg);
    // A query of a list has nothing to refuse: it answers, and its body parses.
    if (*pair.szReqMsg == '\0') {
      EXPECT_EQ(answer->errorCode, 0);
    }
    if (answer->errorCode == 0 && answerClass != nullptr && pair.eAnswer == E_TradeAnswer_Message) {
      std::unique_ptr<google::protobuf::Message> parsed(factory.GetPrototype(answerClass)->New());
      EXPECT_TRUE(parsed->ParseFromString(answer->body)) << answerClass->name();
    }
  }
}

// Once the issue market trades, orders meet its quotes: a buy at the ask
// fills at once and pays for the goods, a sell needs the goods held, and a
// buy below the market waits with its funds frozen until the price comes.
TEST_F(DemoMarketAnswers, IssueOrdersFillAgainstTheMovingQuotes) {
  markets->Step();
  const exsim::SlGoods& tea = *markets->IssueQuotes()->Market().Find("TEA01");
  const exsim::SlSnapshot quote = markets->IssueQuotes()->SnapshotOf(tea);
  const int64_t funds = markets->IssueTrades()->Balance();
  auto order = [&](char direction, int64_t price, double amount) {
    proto::SLOutNewOrderReq req;
    req.set_iuid(kUid);
    req.set_szgoodscode("TEA01");
    req.set_edirection(static_cast<proto::E_OrderDirection>(direction));
    req.set_iorderprice(price);
    req.set_dborderamount(amount);
    FillRequired(req);
    return Send(E_Msg_Sl_NewOrder_Req, req.SerializeAsString());
  };

  // At the ask: accepted, then filled at it.
  ASSERT_TRUE(order('b', quote.depth[1].price, 10));
  const auto accepted = Await(E_Msg_Sl_NewOrder_Res);
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->errorCode, 0);
  const auto filled = Await(E_Msg_Sl_OrderFilled_Push);
  ASSERT_TRUE(filled);
  proto::SLOutNewOrderRes fill;
  ASSERT_TRUE(fill.ParseFromString(filled->body));
  ASSERT_EQ(fill.slouttraders_size(), 1);
  EXPECT_EQ(fill.slouttraders(0).itradeprice(), quote.depth[1].price);
  EXPECT_DOUBLE_EQ(fill.slouttraders(0).dbtradeamount(), 10);
  const int64_t paid = int64_t{quote.depth[1].price} * 10;  // two decimals: ticks are hundredths
  EXPECT_EQ(markets->IssueTrades()->Balance(), funds - paid);
  EXPECT_EQ(fill.outuserfund().ibalance(), funds - paid);

  // More than the 200 held and the 10 bought: refused, nothing frozen.
  ASSERT_TRUE(order('s', quote.depth[0].price, 211));
  const auto refused = Await(E_Msg_Sl_NewOrder_Res);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->errorCode, -3059);

  // Far below the market: it waits, its funds frozen, until the quotes reach it.
  const int64_t low = quote.preClose / 2;
  ASSERT_TRUE(order('b', low, 1));
  const auto waiting = Await(E_Msg_Sl_NewOrder_Res);
  ASSERT_TRUE(waiting);
  proto::SLOutNewOrderRes placed;
  ASSERT_TRUE(placed.ParseFromString(waiting->body));
  ASSERT_EQ(placed.sloutorders_size(), 1);
  EXPECT_EQ(placed.sloutorders(0).iorderstatus(), '1');
  EXPECT_EQ(placed.outuserfund().itradefreeze(), low);
  EXPECT_EQ(markets->IssueTrades()->Balance(), funds - paid - low);
  exsim::SlSnapshot reached = quote;
  reached.depth[1].price = static_cast<uint32_t>(low);
  EXPECT_EQ(markets->IssueTrades()->MatchQuotes({reached}), 1);
  const auto late = Await(E_Msg_Sl_OrderFilled_Push);
  ASSERT_TRUE(late);
  EXPECT_EQ(markets->IssueTrades()->Balance(), funds - paid - low);
}

}  // namespace
