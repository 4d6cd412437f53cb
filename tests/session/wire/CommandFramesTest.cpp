// The typed commands put on the wire exactly the frames the windows built
// themselves before: for a representative request of each market, the frame
// of the command is compared byte for byte with the frame of the message as
// the window filled it, behind the same head. And a command says at once
// when its request did not go out.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "DispatcherFixture.h"
#include "base/Gbk.h"
#include "qx_tradeserver_out_struct_lt.pb.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/LtDataStore.h"
#include "session/SlDataStore.h"
#include "session/commands/AccountRequests.h"
#include "session/commands/LtRequests.h"
#include "session/commands/Orders.h"
#include "session/commands/SlRequests.h"

namespace {

class CommandFramesTest : public DispatcherTest {
 protected:
  CommandFramesTest() {
    session.m_strUserId = "1001";
    // Unlike the user id, so a command that put the member id into a head or a body would not
    // match its expected frame.
    session.m_iMemberId = 77;
    // Bank requests are refused while this flag is set, so it has to be cleared before a command
    // can reach the port.
    session.m_iTradeLinkDown = 0;
    // The issue-market commands get just their store, so the store has to be given the hub here.
    slStore.m_pComm = &comm;
  }
  // The last trade frame sent.
  std::vector<uint8_t> LastFrame() {
    const auto frames = port->Sent(E_LinkId_Trade);
    // With nothing sent the result is empty, so a comparison fails plainly instead of calling
    // back() on an empty list.
    return frames.empty() ? std::vector<uint8_t>() : frames.back();
  }
  CLtDataStore ltStore{session};
  CSlDataStore slStore;
};

// Pairs a command with the frame expected from it. Both are functions, so nothing is sent or built
// until the loop reaches the case.
struct FrameCase {
  const char* what;
  std::function<E_SendResult()> command;
  // The frame the window built before: message id, head user id, message, serial.
  std::function<std::vector<uint8_t>()> before;
};

// A null body gives a frame of the head alone, and the serial stays 0 for commands that take none.
std::vector<uint8_t> Before(int msgId, int64_t userId, const google::protobuf::MessageLite* body,
                            int32_t serial = 0) {
  return BuildTradeFrame(msgId, userId, body, serial);
}

}  // namespace

TEST_F(CommandFramesTest, EachCommandSendsTheFrameTheWindowBuiltBefore) {
  // A market order of the trader with its serial, as the order dialog filled it.
  stuOrderTicket order;
  order.iUid = 1001;
  // Tickets hold UTF-8 while the messages hold GBK, so the command has to convert; the expected
  // message does it by hand with Utf8ToGbk.
  order.szGoodsCode = "白银AG";
  order.eDirection = kOrderBuy;
  order.eTradeType = kTradeOpen;
  order.eOrderMode = kModeBuy;
  order.iClientPrice = 505002;
  order.iSlPrice = 0;
  order.iTpPrice = 0;
  order.dbOrderAmount = 2;
  order.iDifferpt = -1;
  order.eFillPollcy = kFillAllOrNone;
  order.eValidType = kValidForever;
  order.iOperatorId = 1001;
  proto::OutNewOrderReq orderReq;
  orderReq.set_iuid(1001);
  orderReq.set_szgoodscode(base::Utf8ToGbk("白银AG"));
  orderReq.set_edirection(proto::E_Order_Buy);
  orderReq.set_etradetype(proto::E_TradeType_Open);
  orderReq.set_eordermode(proto::E_OrderMode_Buy);
  orderReq.set_iclientprice(505002);
  // The zero prices are set on purpose: a field set to zero still takes bytes on the wire, while
  // an unset one takes none, and the frames are compared byte for byte.
  orderReq.set_islprice(0);
  orderReq.set_itpprice(0);
  orderReq.set_dborderamount(2);
  orderReq.set_idifferpt(-1);
  orderReq.set_efillpollcy(proto::E_FillPollcy_All_Or_Null);
  orderReq.set_evalidtype(proto::E_ValidateType_Forever);
  // The ticket has no such field. The command itself must add that the order comes from the PC
  // client.
  orderReq.set_eoperatortype(proto::E_OpType_Pc);
  orderReq.set_ioperatorid(1001);

  // Deleting a pending order: no goods, trade type "other".
  stuOrderTicket deletion;
  deletion.iUid = 1001;
  deletion.eTradeType = kTradeOther;
  // Too large for 32 bits: cut down to them, 5000000042 would become 705032746 and the frames
  // would differ.
  deletion.iOrdersn = 5000000042;
  deletion.iOperatorId = 1001;
  // Goods, direction, prices and amount stay unset in the ticket and so have to be absent from the
  // message, not sent as zeros or empty texts.
  proto::OutNewOrderReq deletionReq;
  deletionReq.set_iuid(1001);
  deletionReq.set_etradetype(proto::E_TradeType_Other);
  deletionReq.set_iordersn(5000000042);
  deletionReq.set_eoperatortype(proto::E_OpType_Pc);
  deletionReq.set_ioperatorid(1001);

  // A listing, with the quality attribute and without counter-offers.
  stuLtOrderTicket listing;
  listing.iUid = 1001;
  listing.iOperatorId = 1001;
  listing.szGoodsCode = "钢材01";
  listing.eDirection = kOrderSell;
  listing.eOrderMode = kModeSell;
  listing.eTradeType = kTradeOpen;
  listing.iOrderPrice = 5120;
  // The fraction shows that the amount travels as a floating-point number and is not rounded to
  // whole units.
  listing.dbOrderAmount = 12.5;
  listing.dbMinPerAmount = 2;
  listing.szEndDate = "2026-12-27";
  listing.eValidType = kValidGtc;
  listing.szAddressInfo = "上海:张三:021";
  listing.bChatPrice = false;
  listing.szIdAttribute = "一级";
  proto::LTOutNewOrderReq listingReq;
  listingReq.set_iuid(1001);
  listingReq.set_ioperatorid(1001);
  listingReq.set_szgoodscode(base::Utf8ToGbk("钢材01"));
  listingReq.set_edirection(proto::E_Order_Sell);
  listingReq.set_eordermode(proto::E_OrderMode_Sell);
  listingReq.set_etradetype(proto::E_TradeType_Open);
  listingReq.set_iorderprice(5120);
  listingReq.set_dborderamount(12.5);
  listingReq.set_eoperatortype(proto::E_OpType_Pc);
  listingReq.set_dbminperamount(2);
  listingReq.set_szenddate("2026-12-27");
  listingReq.set_evalidtype(proto::E_ValidateType_Gtc);
  listingReq.set_szaddressinfo(base::Utf8ToGbk("上海:张三:021"));
  // A false must be sent as an explicit no; leaving the field out would give a shorter frame.
  listingReq.set_bchatprice(proto::E_Bool_No);
  listingReq.set_szidattribute(base::Utf8ToGbk("一级"));

  // The cancel of a client's own listing order.
  proto::LTOutNewOrderReq cancelReq;
  // The command gets only the order number 301 and the text "1", so the user and operator ids have
  // to come from the session. Unlike the deletion above, this request carries no trade type.
  cancelReq.set_iuid(1001);
  cancelReq.set_iordersn(301);
  cancelReq.set_eoperatortype(proto::E_OpType_Pc);
  cancelReq.set_ioperatorid(1001);

  // An issue-market order from a page, quantity and price typed.
  stuSlOrderTicket slOrder;
  // This ticket sets no trade type, order mode or validity, and the expected message has none
  // either.
  slOrder.iUid = 1001;
  slOrder.iOperatorId = 1001;
  slOrder.szGoodsCode = "600001";
  slOrder.eDirection = kOrderSell;
  slOrder.iOrderPrice = 12345;
  slOrder.dbOrderAmount = 300;
  proto::SLOutNewOrderReq slOrderReq;
  slOrderReq.set_iuid(1001);
  slOrderReq.set_ioperatorid(1001);
  slOrderReq.set_szgoodscode("600001");
  slOrderReq.set_edirection(proto::E_Order_Sell);
  slOrderReq.set_eoperatortype(proto::E_OpType_Pc);
  slOrderReq.set_iorderprice(12345);
  slOrderReq.set_dborderamount(300);

  // Parked orders as one batch, each with its number.
  stuSlOrderTicket parked = slOrder;
  // Set on a copy, so the single order sent from slOrder keeps going out without a number.
  parked.szSerialNumber = "7";
  proto::SLOutBatchNewOrderReq batchReq;
  *batchReq.add_sloutneworderreqs() = slOrderReq;
  // The number is added to the batch's own copy of the message; slOrderReq is still needed
  // unchanged for the single order.
  batchReq.mutable_sloutneworderreqs(0)->set_szserialnumber("7");

  // The orders of a span of days.
  const stuSlUserQuery span{1001, {std::string("2026-12-01"), std::string("2026-12-17")}};
  proto::SLOutGetUserOrderReq spanReq;
  spanReq.set_iuid(1001);
  spanReq.set_ssbegindate("2026-12-01");
  spanReq.set_ssenddate("2026-12-17");

  // Money out, with the fund password's digest and a remark.
  stuFundsApply apply;
  apply.iUid = 1001;
  apply.iApplyUid = 1001;
  apply.eInOutFundsType = kFundsOut;
  apply.iAmount = 12345;
  apply.szMoneyPwd = "0123456789abcdef0123456789abcdef01234567";
  apply.szRemark = "备注";
  // The channel is given as a character and sent as that character's code, which is why the
  // expected message casts 'G' to the enum.
  apply.eChannel = 'G';
  proto::OutInOutFundsApplyReq applyReq;
  applyReq.set_iuid(1001);
  applyReq.set_iapplyuid(1001);
  applyReq.set_einoutfundstype(proto::E_InOut_Funds_Type_Out);
  applyReq.set_iamount(12345);
  applyReq.set_szmoneypwd("0123456789abcdef0123456789abcdef01234567");
  applyReq.set_szremark(base::Utf8ToGbk("备注"));
  applyReq.set_echannel(static_cast<proto::E_Channel>('G'));

  // A history query as the history dialog fills it.
  const stuHistoryQuery history{1001, std::string("2026-12-01"), std::string("2026-12-17")};
  // Only the user and the two days are filled in; whatever else a history query could hold stays
  // unset in both forms.
  proto::OutGetHisReq historyReq;
  historyReq.set_iuid(1001);
  historyReq.set_szstarttradingday("2026-12-01");
  historyReq.set_szendtradingday("2026-12-17");

  // A password change with no kind chosen: the kind stays unset.
  stuPasswordChange change;
  change.iUid = 1001;
  change.szOldLoginPwd = "old";
  change.szNewLoginPwd = "new";
  proto::OutModifyPwd changeReq;
  changeReq.set_iuid(1001);
  changeReq.set_szoldloginpwd("old");
  changeReq.set_sznewloginpwd("new");

  // The functions refer to the tickets and messages above instead of copying them, so those must
  // stay unchanged until the loop has run.
  const FrameCase cases[] = {
      {"spot order with its serial", [&] { return COrders(session).Place(order, 9); },
       [&] { return Before(80005, 1001, &orderReq, 9); }},
      {"member's order for a client", [&] { return COrders(session).PlaceForClient(order, 10); },
       [&] { return Before(80038, 1001, &orderReq, 10); }},
      {"pending order deleted", [&] { return COrders(session).DeletePending(deletion); },
       [&] { return Before(80009, 1001, &deletionReq); }},
      {"listing", [&] { return CLtRequests(ltStore).SubmitListing(listing); },
       [&] { return Before(100001, 1001, &listingReq); }},
      {"listing cancel", [&] { return CLtRequests(ltStore).CancelListingOrder(301, "1"); },
       [&] { return Before(100005, 1001, &cancelReq); }},
      {"listing area lists", [&] { return CLtRequests(ltStore).RequestAreaLists(); },
       [&] { return Before(100039, 1001, nullptr); }},
      {"issue order", [&] { return CSlRequests(slStore).SubmitOrder(slOrder); },
       [&] { return Before(200035, 1001, &slOrderReq); }},
      {"parked orders", [&] { return CSlRequests(slStore).SendPreOrders({parked}); },
       [&] { return Before(200075, 1001, &batchReq); }},
      {"issue orders of a span",
       [&] { return CSlRequests(slStore).QueryRecords(SL_LIST_ORDERS, span, true); },
       [&] { return Before(500011, 1001, &spanReq); }},
      {"current hold details go bare",
       [&] { return CSlRequests(slStore).QueryRecords(SL_LIST_HOLD_DETAILS, span, false); },
       [&] { return Before(200087, 1001, nullptr); }},
      {"money out", [&] { return CAccountRequests(session).SendApply(ACCOUNT_MARKET_SPOT, apply); },
       [&] { return Before(80011, 1001, &applyReq); }},
      {"fund flow history",
       [&] { return CAccountRequests(session).QueryHistory(HISTORY_FUND_FLOW, history); },
       [&] { return Before(50003, 1001, &historyReq); }},
      {"password change", [&] { return CAccountRequests(session).ChangePassword(change); },
       [&] { return Before(80029, 1001, &changeReq); }},
  };
  // The cases share one port, and its last frame may still be from the case before. The message
  // ids all differ, so a command that sent nothing cannot pass with an old frame.
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Set back for each case, so that the request tick left by one command does not affect the
    // next.
    session.m_dwTradeReqTick = 0;
    // The command has to run before LastFrame is read. The result is checked apart from the bytes,
    // since a frame could reach the port and still be reported wrongly.
    EXPECT_EQ(c.command(), E_SendResult::Sent);
    EXPECT_EQ(LastFrame(), c.before());
  }
}

TEST_F(CommandFramesTest, ARequestThatDidNotGoOutSaysWhy) {
  stuOrderTicket order;
  order.iUid = 1001;
  order.iOperatorId = 1001;
  // Pairs what the port returns with what the caller must be told: 0 is a sent request, and the
  // two failures stay distinct instead of becoming one general error.
  const struct {
    int portResult;
    E_SendResult expected;
  } cases[] = {{0, E_SendResult::Sent},
               {kLinkSendOffline, E_SendResult::LinkDown},
               {kLinkSendRefused, E_SendResult::NotQueued}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.portResult);
    // The same port result goes through the commands of each market, so they all have to translate
    // it alike.
    port->sendResult = c.portResult;
    EXPECT_EQ(COrders(session).Place(order), c.expected);
    EXPECT_EQ(CSlRequests(slStore).RequestFund(), c.expected);
    // Even an empty ticket gets as far as the port: the result is the port's, not a complaint
    // about missing fields.
    EXPECT_EQ(CLtRequests(ltStore).SubmitDelist(stuLtOrderTicket{}), c.expected);
    // With no goods known there is nothing to ask for, which counts as sent whatever the port
    // would have answered.
    EXPECT_EQ(session.RequestBoardData(),
              session.m_mapCodeInfo.empty() ? E_SendResult::Sent : c.expected);
  }
  // The port accepts again, so the failure below comes from the session without a hub and not from
  // the last case's refusal.
  port->sendResult = 0;
  // Without a hub nothing can go out.
  CDataProcess alone;
  EXPECT_EQ(COrders(alone).Place(order), E_SendResult::NoLink);
  // Every failure has a text of its own; a sent request none.
  EXPECT_TRUE(SendFailureText(E_SendResult::Sent).empty());
  // Inserting a text that is already there returns false, so two failures sharing a text would be
  // noticed.
  std::set<std::string> texts;
  for (E_SendResult r : {E_SendResult::NoLink, E_SendResult::LinkDown, E_SendResult::NotQueued,
                         E_SendResult::NotBuilt})
    EXPECT_TRUE(texts.insert(SendFailureText(r)).second) << static_cast<int>(r);
  EXPECT_NE(SendFailureText(E_SendResult::LinkDown).find("连接已断开"), std::string::npos);
  EXPECT_NE(SendFailureText(E_SendResult::LinkDown).find("检查网络连接"), std::string::npos);
  // The same result needs a different text for quotes, because there it is the quote link that is
  // down.
  EXPECT_NE(QuoteSendFailureText(E_SendResult::LinkDown).find("行情连接"), std::string::npos);
}

TEST_F(CommandFramesTest, BankRequestsWaitForTheLinkTheSessionKnowsToBeUp) {
  // The port would still accept a frame, so the LinkDown below comes from the session's own flag,
  // and the check that nothing was sent shows that the port was not even asked.
  session.m_iTradeLinkDown = 1;
  stuFundsApply apply;
  EXPECT_EQ(CAccountRequests(session).SendApply(ACCOUNT_MARKET_ISSUE, apply),
            E_SendResult::LinkDown);
  EXPECT_EQ(CAccountRequests(session).QueryAllowedFunds(ACCOUNT_MARKET_LISTING),
            E_SendResult::LinkDown);
  EXPECT_TRUE(port->Sent(E_LinkId_Trade).empty());
  // Clearing the flag is enough; no reconnect or new session is needed before the same query goes
  // out.
  session.m_iTradeLinkDown = 0;
  EXPECT_EQ(CAccountRequests(session).QueryAllowedFunds(ACCOUNT_MARKET_LISTING),
            E_SendResult::Sent);
  // A single id: the query refused earlier was not kept and sent once the link came back.
  EXPECT_EQ(port->TradeIds(), (std::vector<int32_t>{100055}));
}
