// The message-id table: pairing, the classes it names, and the routing of
// received frames by id range.
#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "TradeMsgId.h"

namespace {

// Checks the tables of request and answer pairs and of pushes against themselves, against the
// lookups by id and against the schema. Fixed cases then show which class a received id is parsed
// into and which part of the program its number is routed to. The tables are walked whole, so a
// new entry is covered as soon as it is added, while the class and route cases are listed by hand.
TEST(TradeMsgPairs, EveryAnswerIdIsItsRequestIdPlusOne) {
  for (const stuTradeMsgPair& p : TradeMsgPairs()) {
    EXPECT_EQ(p.eResId, p.eReqId + 1) << p.eReqId;
    // Compares addresses: the lookup must return the table's own entry and not a copy, which is
    // also why p has to be a reference.
    EXPECT_EQ(FindTradeRequest(p.eReqId), &p);
    EXPECT_EQ(FindTradeAnswer(p.eResId), &p);
  }
}

TEST(TradeMsgPairs, IdsAreDistinctAcrossRequestsAnswersAndPushes) {
  // One set serves all three kinds. As an answer is its request plus one, requests 50 and 51 could
  // not both exist: 51 would also be the answer to 50.
  std::set<int32_t> seen;
  for (const auto& p : TradeMsgPairs()) {
    EXPECT_TRUE(seen.insert(p.eReqId).second) << p.eReqId;
    EXPECT_TRUE(seen.insert(p.eResId).second) << p.eResId;
  }
  for (const auto& p : TradePushes()) EXPECT_TRUE(seen.insert(p.eId).second) << p.eId;
}

TEST(TradeMsgPairs, EveryNamedClassIsInTheSchema) {
  for (const auto& p : TradeMsgPairs()) {
    // An empty name means that no class is given, and it is not looked up. The first character is
    // read directly, so a name must never be null.
    if (*p.szReqMsg) {
      EXPECT_NE(TradeMessageDescriptor(p.szReqMsg), nullptr) << p.szReqMsg;
    }
    if (*p.szResMsg) {
      EXPECT_NE(TradeMessageDescriptor(p.szResMsg), nullptr) << p.szResMsg;
    }
    // Holds both ways: an entry names an answer class exactly when its answer is marked as a
    // message.
    EXPECT_EQ(*p.szResMsg != '\0', p.eAnswer == E_TradeAnswer_Message) << p.eReqId;
  }
  for (const auto& p : TradePushes()) {
    if (*p.szMsg) {
      EXPECT_NE(TradeMessageDescriptor(p.szMsg), nullptr) << p.szMsg;
    }
  }
}

TEST(TradeBodyDescriptor, NamesTheClassOfEachReceivedId) {
  struct Case {
    int32_t id;
    const char* cls;  // null: no body is read
  };
  const Case cases[] = {
      {E_Msg_UserFund_Res, "OutGetUserFundRes"},
      {E_Msg_Lt_Delivery_Res, "LTOutNewOrderRes"},          // a delivery step answers as an order
      {E_Msg_Lt_OrderChanged_Push, "LTOutNewOrderRes"},
      {E_Msg_Sl_OrderFilled_Push, "SLOutNewOrderRes"},
      {E_Msg_ProxyOrder_Res, "OutGetUserOrderRes"},
      {E_Msg_ModifyPwd_Res, nullptr},
      {E_Msg_Sl_CancelAllOrders_Res, nullptr},
      {E_Msg_LoggedInElsewhere_Push, nullptr},
      {E_Msg_DataReload_Push, nullptr},
      {E_Msg_Lt_HisOrderQuery_Res, nullptr},
      {E_Msg_UserFund_Req, nullptr},  // a request id is never an answer
      {12345, nullptr},
  };
  for (const Case& c : cases) {
    const auto* d = TradeBodyDescriptor(c.id);
    if (c.cls == nullptr) {
      EXPECT_EQ(d, nullptr) << c.id;
    } else {
      // Stops the test before d is read through. The name compared next is the short one, without
      // the package.
      ASSERT_NE(d, nullptr) << c.id;
      EXPECT_EQ(d->name(), c.cls) << c.id;
    }
  }
}

TEST(TradePushes, IncludeTheDataReloadPush) {
  bool found = false;
  for (const auto& p : TradePushes()) found |= p.eId == 80047;
  EXPECT_TRUE(found);
  // Ties the enumerator to the literal number, so that changing one without the other fails.
  EXPECT_EQ(E_Msg_DataReload_Push, 80047);
}

TEST(RouteTradeMsg, RoutesEachRangeUpToItsBoundaries) {
  struct Case {
    int32_t id;
    E_TradeRoute route;
  };
  // The cases sit on both sides of the edges. Listing runs from 100001 to 199998, and issue from
  // 200001 to 299998 and from 500001 to 599998, so 200000 and 199999 both fall to the session.
  // Below those ranges 50018, 50020 and 50022 go to the issue store one by one, while 50019 and
  // 50021 between them do not.
  const Case cases[] = {
      {INT_MIN, E_TradeRoute_Session},   {0, E_TradeRoute_Session},
      {50002, E_TradeRoute_Session},     {50014, E_TradeRoute_Session},
      {50018, E_TradeRoute_IssueStore},  {50019, E_TradeRoute_Session},
      {50020, E_TradeRoute_IssueStore},  {50021, E_TradeRoute_Session},
      {50022, E_TradeRoute_IssueStore},  {60002, E_TradeRoute_Session},
      {60004, E_TradeRoute_Session},     {80016, E_TradeRoute_Session},
      {80047, E_TradeRoute_Session},     {80101, E_TradeRoute_Session},
      {100000, E_TradeRoute_Session},    {100001, E_TradeRoute_ListingStore},
      {100045, E_TradeRoute_ListingStore}, {199998, E_TradeRoute_ListingStore},
      {199999, E_TradeRoute_Session},    {200000, E_TradeRoute_Session},
      {200001, E_TradeRoute_IssueStore}, {200048, E_TradeRoute_IssueStore},
      {299998, E_TradeRoute_IssueStore}, {299999, E_TradeRoute_Session},
      {500000, E_TradeRoute_Session},    {500001, E_TradeRoute_IssueStore},
      {599998, E_TradeRoute_IssueStore}, {599999, E_TradeRoute_Session},
      {600002, E_TradeRoute_Session},    {INT_MAX, E_TradeRoute_Session},
  };
  for (const Case& c : cases) EXPECT_EQ(RouteTradeMsg(c.id), c.route) << c.id;
}

}  // namespace
