// After the log-in: pushes, orders, the fund push and its query, and a trade
// link that drops and comes back with a new log-in and a fresh quote link.
#include "SessionE2e.h"
#include "RequiredFields.h"
#include "TradeFrame.h"
#include "qx_tradeserver_out_struct.pb.h"

namespace {
class LoggedInE2e : public SessionE2e {
 protected:
  void SetUp() override {
    StartExchange();
    StartClient();
    LogIn("trader", "secret");
    ASSERT_EQ(WaitForLogin().iAction, LOGIN_ACTION_SUCCESS);
    // The main window takes over the texts from here on.
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    session.m_pMainRecv = &handlers[1];
  }

  // What an order dialog sends: the hub's client serial in the head.
  void SendOrder(const std::string& code) {
    QX::TRADE::OUTSTRUCT_PROTO::OutNewOrderReq order;
    order.set_iuid(1001);
    order.set_szgoodscode(code);
    order.set_etradetype(QX::TRADE::OUTSTRUCT_PROTO::E_TradeType_Open);
    order.set_dborderamount(1);
    FillRequired(order);
    {
      std::lock_guard<base::CriticalSection> lock(session.m_csData);
      session.m_iOrderResult = ORDER_RESULT_SENT;
    }
    comm->SendData(E_LinkId_Trade, BuildTradeFrame(80005, session.SessionUserId(), &order, comm->m_iOrderSerial));
  }
  bool WaitForResult() {
    return WaitForSession([&] { return Locked(session.m_iOrderResult) >= ORDER_RESULT_ACCEPTED; });
  }
};
}  // namespace

TEST_F(LoggedInE2e, LoggedInElsewhereEndsTheSession) {
  EXPECT_EQ(market->PushTrade(60004), 1);
  ASSERT_TRUE(WaitForSession([&] { return Locked(session.m_iForcedOut) == 1; }));
  EXPECT_EQ(Locked(session.m_iLoginError), 1);
  EXPECT_EQ(Locked(session.m_iMustRelogin), 0);
  EXPECT_EQ(PollLoginProgress(session, 100, 0, 0).iAction, LOGIN_ACTION_FORCED_OUT);
}

TEST_F(LoggedInE2e, MustLogInAgainIsReplied) {
  EXPECT_EQ(market->PushTrade(60008), 1);
  ASSERT_TRUE(WaitForSession([&] { return Locked(session.m_iMustRelogin) == 1; }));
  ASSERT_TRUE(WaitForSession([&] {
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    for (const stuReply& reply : session.m_lstReply)
      if (reply.iMsgId == 60008) return true;
    return false;
  }));
  EXPECT_EQ(PollLoginProgress(session, 100, 0, 0).iAction, LOGIN_ACTION_MUST_RELOGIN);
}

TEST_F(LoggedInE2e, AnOrderIsAnsweredWithItsNumberThenRefusedWithAnError) {
  const int serial = comm->m_iOrderSerial;
  SendOrder("AG");
  ASSERT_TRUE(WaitForResult());
  EXPECT_EQ(Locked(session.m_iOrderResult), ORDER_RESULT_ACCEPTED);
  EXPECT_EQ(TakeMessagesOnceQueued(), (std::vector<std::string>{"订单成功!单号：5001 "}));
  exsim::TradeFrame sent;
  ASSERT_TRUE(exsim::ReadTradeFrame(sim->Frames(exsim::Role::Trade).back().bytes, &sent));
  EXPECT_EQ(sent.msgId, 80005);
  EXPECT_EQ(sent.serial, serial);

  market->SetOrderError(-3044);
  shell.strings["-3044"] = "可用资金不足";
  SendOrder("AG");
  ASSERT_TRUE(WaitForResult());
  EXPECT_EQ(Locked(session.m_iOrderResult), ORDER_RESULT_REFUSED);
  EXPECT_EQ(comm->m_iOrderSerial, serial + 1);
  EXPECT_EQ(Locked(session.m_strOrderResult), "提示:可用资金不足:[-3044]");
  EXPECT_EQ(TakeMessagesOnceQueued(), (std::vector<std::string>{"提示:可用资金不足:[-3044]"}));
}

TEST_F(LoggedInE2e, TheFundPushIsFollowedByTheFundQuery) {
  // The log-in ends before its follow-up fund query has reached the server.
  ASSERT_TRUE(WaitForSim([&] { return Count(TradeIds(), 80015) >= 1; }));
  ASSERT_EQ(Count(TradeIds(), 80015), 1);
  EXPECT_EQ(market->PushTrade(80045), 1);
  ASSERT_TRUE(WaitForSim([&] { return Count(TradeIds(), 80015) == 2; }));
  EXPECT_EQ(market->PushTrade(80046), 1);
  ASSERT_TRUE(WaitForSim([&] { return Count(TradeIds(), 80019) == 2; }));
  EXPECT_EQ(market->PushTrade(80047), 1);
  ASSERT_TRUE(WaitForSession([&] {
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    for (const stuReply& reply : session.m_lstReply)
      if (reply.iMsgId == 80047) return true;
    return false;
  }));
  EXPECT_LE(Locked(session.m_iLoginStage), LOGIN_STAGE_NO_QUOTE);
}

TEST_F(LoggedInE2e, LiveQuotesReachTheGoods) {
  ASSERT_TRUE(WaitForSim([&] { return sim->OpenConnections(exsim::Role::Quote) == 1; }));
  ASSERT_TRUE(WaitForSession([&] { return Locked(session.m_iQuoteLogined) == 1; }));
  // A quote for goods the trade link has not listed yet is dropped, and the
  // goods answer may come after the quote log-in.
  ASSERT_TRUE(WaitForSession([&] { return session.FindCodeInfo("AG") != nullptr; }));
  EXPECT_EQ(market->PushQuote("AG", 506000), 1);
  ASSERT_TRUE(WaitForSession([&] {
    for (const std::string& code : session.TakeQuotedGoods())
      if (code == "AG") return true;
    return false;
  }));
}

TEST_F(LoggedInE2e, ADroppedTradeLinkLogsInAgainWithAFreshQuoteLink) {
  ASSERT_TRUE(WaitForSim([&] { return sim->Counters(exsim::Role::Quote).accepted == 1; }));
  EXPECT_EQ(sim->Drop(exsim::Role::Trade), 1);
  ASSERT_TRUE(WaitForSession([&] { return Locked(session.m_iTradeLinkDown) == 1; }));
  ASSERT_TRUE(WaitForSim([&] { return Count(TradeIds(), 60001) == 2; }));
  ASSERT_TRUE(WaitForSim([&] { return sim->Counters(exsim::Role::Quote).accepted == 2; }));
  ASSERT_TRUE(WaitForSession([&] { return Locked(session.m_iTradeLinkDown) == 0 && Locked(session.m_iLogined) == 1; }));
  ASSERT_TRUE(WaitForSim([&] { return sim->Counters(exsim::Role::Quote).loginsAccepted >= 2; }));
  // The second log-in's follow-up queries and its quote link go out side by side.
  EXPECT_TRUE(WaitForSim([&] { return Count(TradeIds(), 80019) == 2; }));
}
