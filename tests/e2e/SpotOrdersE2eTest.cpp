// The spot market's close and delete commands against the simulated
// exchange's order book: the answers the session files, a refusal, an answer
// that never comes, and the push of a filled limit order.
#include "SessionE2e.h"
#include "RequiredFields.h"
#include "TradeFrame.h"
#include "exchange_sim/SimSpotOrders.h"
#include "qx_tradeserver_out_struct.pb.h"

namespace {

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

// Seeds the session's lists and the exchange's book with the same orders: positions 11 and 12 in
// AG, 13 in AU, and the pending order 21. The tests then check both sides, since a request must
// change the two together or, when refused or unanswered, neither.
class SpotOrdersE2e : public SessionE2e {
 protected:
  void SetUp() override {
    StartExchange();
    book = std::make_unique<exsim::SimSpotOrders>(*sim, 1001);
    StartClient();
    LogIn("trader", "secret");
    ASSERT_EQ(WaitForLogin().iAction, LOGIN_ACTION_SUCCESS);
    // The order list of the log-in (the market's order 11) replaces the lists; seed them after it.
    ASSERT_TRUE(WaitForSession([&] { return Locked(session.m_vecHoldOrders).Find(11) != nullptr; }));
    // Held to the end of SetUp, so that clearing and refilling the lists is one step for any other
    // thread that takes this lock.
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    session.m_pMainRecv = &handlers[1];
    session.m_vecHoldOrders.Clear();
    session.m_vecPendingOrders.Clear();
    for (auto [number, code] : {std::pair<int, const char*>{11, "AG"}, {12, "AG"}, {13, "AU"}}) {
      book->AddPosition({number, code, 'b', 1, 10000, 2, '3'});
      stuOrder o;
      o.iOpensn = number;
      o.szGoodsCode = code;
      o.eOrderStatus = '2';
      session.m_vecHoldOrders.Replace(o);
    }
    // Order 21 is the pending one: its status is '1' in the session, where the positions above
    // have '2'.
    book->AddPending({21, "AG", 's', 2, 10300, 2, '5'});
    stuOrder pending;
    pending.iOpensn = 21;
    pending.szGoodsCode = "AG";
    pending.eOrderStatus = '1';
    session.m_vecPendingOrders.Replace(pending);
  }
  // The exchange's threads answer through the book: they stop before it goes.
  void TearDown() override {
    // The book belongs to this class and the simulator to the base, so the book would be destroyed
    // first. Stopping the simulator here keeps its threads from using a book that is gone. The
    // simulator is null if it never started.
    comm.reset();
    if (sim) sim->Stop();
  }
  // The number is one order's, -2 for every position in the given goods, or -1 for all positions.
  // Without a code the goods field stays unset by this method.
  void Send(int msgId, int64_t number, int tradeType, const std::string& code = "") {
    proto::OutNewOrderReq req;
    req.set_iuid(1001);
    req.set_etradetype(static_cast<proto::E_TradeType>(tradeType));
    req.set_iordersn(number);
    if (!code.empty()) req.set_szgoodscode(code);
    req.set_eoperatortype(proto::E_OpType_Pc);
    req.set_ioperatorid(1001);
    FillRequired(req);
    session.SendSessionRequest(msgId, &req);
  }
  size_t Holds() { return Locked(session.m_vecHoldOrders).size(); }
  size_t Pending() { return Locked(session.m_vecPendingOrders).size(); }
  size_t Closed() { return Locked(session.m_vecClosedOrders).size(); }
  std::unique_ptr<exsim::SimSpotOrders> book;
};

}  // namespace

TEST_F(SpotOrdersE2e, CloseByGoodsThenAllAndARefusal) {
  // Closes 11 and 12 and leaves 13, the position in AU.
  Send(80005, -2, proto::E_TradeType_Close, "AG");
  ASSERT_TRUE(WaitForSession([&] { return Closed() == 2; }));
  EXPECT_EQ(Holds(), 1u);
  EXPECT_EQ(book->PositionCount(), 1u);

  book->SetAnswer(80005, exsim::SpotAnswer::Refuse, -3044);
  Send(80005, -1, proto::E_TradeType_Close);
  // The refusal has been taken in once the session holds its error text.
  ASSERT_TRUE(WaitForSession([&] { return Locked(session.m_strOrderResult).find("-3044") != std::string::npos; }));
  // The count is 1 before and after the refusal, so it could not have told the test when the
  // answer arrived.
  EXPECT_EQ(Holds(), 1u);
  EXPECT_EQ(book->PositionCount(), 1u);

  book->SetAnswer(80005, exsim::SpotAnswer::Accept);
  Send(80005, -1, proto::E_TradeType_Close);
  ASSERT_TRUE(WaitForSession([&] { return Holds() == 0; }));
  // Two closes from the first request and one from this; the refused request added none.
  EXPECT_EQ(Closed(), 3u);
}

TEST_F(SpotOrdersE2e, DeletingAPendingOrderAndASilentExchange) {
  book->SetAnswer(80009, exsim::SpotAnswer::Silent);
  Send(80009, 21, proto::E_TradeType_Other);
  // A silent exchange gives the session nothing to wait for, so the test waits until the simulator
  // has logged the request.
  ASSERT_TRUE(WaitForSim([&] { return Count(TradeIds(), 80009) == 1; }));
  EXPECT_EQ(Pending(), 1u);
  EXPECT_EQ(book->PendingCount(), 1u);

  book->SetAnswer(80009, exsim::SpotAnswer::Accept);
  Send(80009, 21, proto::E_TradeType_Other);
  ASSERT_TRUE(WaitForSession([&] { return Pending() == 0; }));
  EXPECT_EQ(book->PendingCount(), 0u);
}

TEST_F(SpotOrdersE2e, AMembersMarketOrderIsFilledOrRefused) {
  auto order = [&](double amount) {
    proto::OutNewOrderReq req;
    req.set_iuid(1001);
    req.set_szgoodscode("AU");
    req.set_edirection(static_cast<proto::E_OrderDirection>('s'));
    req.set_etradetype(proto::E_TradeType_Open);
    req.set_iclientprice(39820);
    req.set_dborderamount(amount);
    FillRequired(req);
    session.SendSessionRequest(80038, &req);
  };
  order(2);
  // The three seeded positions and the new one.
  ASSERT_TRUE(WaitForSession([&] { return Holds() == 4; }));
  {
    // Find returns a pointer into the session's list, so the lock must last as long as the pointer
    // is read.
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    const stuOrder* filled = session.m_vecHoldOrders.Find(7001);
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(filled->dbOpenAmount, 2);
    EXPECT_EQ(filled->eDirection, 's');
  }
  book->SetAnswer(80038, exsim::SpotAnswer::Refuse, -3044);
  order(1);
  // The count includes the accepted order before it, so 2 means that the second request has
  // arrived.
  ASSERT_TRUE(WaitForSim([&] { return Count(TradeIds(), 80038) == 2; }));
  EXPECT_EQ(book->PositionCount(), 4u);
}

TEST_F(SpotOrdersE2e, AFilledLimitOrderBecomesAPosition) {
  // The push returns 1 for an order in the book; the unknown number 99 at the end gives 0.
  ASSERT_EQ(book->PushLimitFilled(21, 10290), 1);
  ASSERT_TRUE(WaitForSession([&] { return Pending() == 0 && Holds() == 4; }));
  std::lock_guard<base::CriticalSection> lock(session.m_csData);
  const stuOrder* filled = session.m_vecHoldOrders.Find(21);
  ASSERT_NE(filled, nullptr);
  // The position takes the price of the fill, 10290, and not the order's limit of 10300.
  EXPECT_EQ(filled->iOpenPrice, 10290);
  EXPECT_EQ(filled->eDirection, 's');
  EXPECT_EQ(book->PushLimitFilled(99, 1), 0);
}

TEST_F(SessionE2e, GoodsCarryTheTradingRulesOfTheMarket) {
  // The rules are read by position: the first value, 10, must arrive as dbAgreeUnit and the last,
  // 900, as iEndTime. The mostly different values between them make a shifted field show up.
  StartExchange("", std::string(kE2eMarket) + "rules.AG = 10 1 50 0.5 200 300 1 8 5 -5 2 540 900\n");
  StartClient();
  LogIn("trader", "secret");
  ASSERT_EQ(WaitForLogin().iAction, LOGIN_ACTION_SUCCESS);
  // The goods may arrive after the log-in has succeeded, so their presence is awaited separately.
  ASSERT_TRUE(WaitForSession([&] { return session.FindCodeInfo("AG") != nullptr; }));
  std::lock_guard<base::CriticalSection> lock(session.m_csData);
  const stuCodeInfo& g = *session.FindCodeInfo("AG");
  EXPECT_EQ(g.dbAgreeUnit, 10);
  EXPECT_EQ(g.dbMinPerAmount, 1);
  EXPECT_EQ(g.dbMaxPerAmount, 50);
  EXPECT_EQ(g.dbStepAmount, 0.5);
  EXPECT_EQ(g.dbMaxSellPosition, 300);
  EXPECT_EQ(g.cBailType, '1');
  EXPECT_EQ(g.dbInitBail, 8);
  EXPECT_EQ(g.iSellPt, -5);
  EXPECT_EQ(g.iShowOrder, 2);
  EXPECT_EQ(g.iEndTime, 900);
}
