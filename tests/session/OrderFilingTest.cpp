/*
 * Checks how the session files orders into its hold, pending, delivery, closed and history lists,
 * finds and removes them by serial, and sums the held positions. The helpers build orders from a
 * few values and flatten the lists into strings, so that a table case can compare the whole state
 * at once. The summary tests depend on the filing: SummarizePositions works from the hold list
 * that FileOrder filled and from the goods added with AddCodeInfo.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qx_tradeserver_out_struct.pb.h"
#include "session/DataProcess.h"
#include "session/WireRecords.h"

namespace {

// Trade type '1' opens a position, '2' closes one and '3' takes delivery. Among the opening
// orders, status '1' is pending, '2' dealt and '3' cancelled. A close operator of 0 means that
// none is given.
stuOrder Order(char tradeType, char status, int64_t openSn, int64_t closeSn = 0, char closeOp = 0, char openOp = '1') {
  stuOrder o;
  o.eTradeType = tradeType;
  o.eOrderStatus = status;
  o.iOpensn = openSn;
  o.iCloseSn = closeSn;
  o.eCloseOperatorType = closeOp;
  o.eOpenOperatorType = openOp;
  o.szGoodsCode = "AG";
  o.eDirection = 'b';
  return o;
}

// The serials of a list in its order, as "open/close" pairs.
std::string Serials(const COrderList& list) {
  std::string s;
  for (const stuOrder& o : list) s += (s.empty() ? "" : " ") + std::to_string(o.iOpensn) + "/" + std::to_string(o.iCloseSn);
  return s;
}

// The current lists are compared as strings, so the order of their rows counts too; of the history
// only the size is compared.
struct Lists {
  std::string hold, pending, delivery, closed;
  size_t history;
  bool operator==(const Lists&) const = default;
};

Lists Snapshot(const CDataProcess& s) {
  return {Serials(s.m_vecHoldOrders), Serials(s.m_vecPendingOrders), Serials(s.m_vecDeliveryOrders),
          Serials(s.m_vecClosedOrders), s.m_vecHisOrders.size()};
}

TEST(OrderFiling, FilingTable) {
  struct Case {
    const char* name;
    std::vector<stuOrder> before;
    stuOrder order;
    // Non-zero sends the order to the history list alone. Such an order leaves close-seen at 0,
    // yet a close by another is still reported, as the history case with operator 'A' expects.
    int history;
    Lists after;
    // The values expected in the two out flags after the order under test, both starting from 0.
    int closeSeen, closeByOther;
  } cases[] = {
      {"new pending order", {}, Order('1', '1', 5), 0, {"", "5/0", "", "", 0}, 0, 0},
      {"dealt order leaves pending for hold", {Order('1', '1', 5), Order('1', '1', 6)}, Order('1', '2', 5), 0,
       {"5/0", "6/0", "", "", 0}, 0, 0},
      {"second copy of a dealt order goes to the end", {Order('1', '2', 5), Order('1', '2', 6)}, Order('1', '2', 5), 0,
       {"6/0 5/0", "", "", "", 0}, 0, 0},
      {"cancelled order is kept nowhere", {Order('1', '1', 5), Order('1', '1', 6)}, Order('1', '3', 5), 0,
       {"", "6/0", "", "", 0}, 0, 0},
      {"changed pending order moves to the end", {Order('1', '1', 5), Order('1', '1', 6)}, Order('1', '1', 5), 0,
       {"", "6/0 5/0", "", "", 0}, 0, 0},
      {"close removes the position and sets close-seen", {Order('1', '2', 5), Order('1', '2', 6)},
       Order('2', '2', 5, 900), 0, {"6/0", "", "", "5/900", 0}, 1, 0},
      {"close by stop-loss is by another", {Order('1', '2', 5)}, Order('2', '2', 5, 900, '7'), 0,
       {"", "", "", "5/900", 0}, 1, 1},
      {"close of a position opened on a PC is the user's", {Order('1', '2', 5)}, Order('2', '2', 5, 900, 0, '1'), 0,
       {"", "", "", "5/900", 0}, 1, 0},
      {"close of a position opened by an operator", {}, Order('2', '2', 5, 900, 0, '4'), 0,
       {"", "", "", "5/900", 0}, 1, 1},
      {"repeated close replaces its row", {Order('2', '2', 5, 900), Order('2', '2', 6, 901)}, Order('2', '2', 5, 900),
       0, {"", "", "", "6/901 5/900", 0}, 1, 0},
      {"delivery removes the position", {Order('1', '2', 5), Order('3', '2', 4, 700)}, Order('3', '2', 5, 800), 0,
       {"", "", "4/700 5/800", "", 0}, 0, 0},
      {"history order touches no current list", {Order('1', '1', 5)}, Order('2', '2', 5, 900, 'A'), 1,
       {"", "5/0", "", "", 1}, 0, 1},
      {"unknown trade type files by status", {}, Order('9', '2', 8), 0, {"8/0", "", "", "", 0}, 0, 0},
  };
  for (const Case& c : cases) {
    CDataProcess session;
    // The preparing orders report into these two, because a close among them would otherwise set
    // the flags that are checked below.
    int unused1 = 0, unused2 = 0;
    for (const stuOrder& o : c.before) session.FileOrder(o, 0, unused1, unused2);
    int closeSeen = 0, closeByOther = 0;
    // The open serial is returned in every case, even for a cancelled order that is kept nowhere.
    EXPECT_EQ(session.FileOrder(c.order, c.history, closeSeen, closeByOther), c.order.iOpensn) << c.name;
    EXPECT_EQ(Snapshot(session), c.after) << c.name;
    EXPECT_EQ(closeSeen, c.closeSeen) << c.name;
    EXPECT_EQ(closeByOther, c.closeByOther) << c.name;
  }
}

TEST(OrderFiling, CloseByOtherOperatorTypes) {
  // These close operators count as another by themselves; the open operator is left at '1', which
  // does not.
  for (char op : std::string("679A")) {
    int seen = 0, other = 0;
    CDataProcess().FileOrder(Order('2', '2', 1, 2, op), 0, seen, other);
    EXPECT_EQ(other, 1) << op;
  }
  // With no close operator given, the one who opened the position decides.
  for (char op : std::string("23459")) {
    int seen = 0, other = 0;
    CDataProcess().FileOrder(Order('2', '2', 1, 2, 0, op), 0, seen, other);
    EXPECT_EQ(other, 1) << op;
  }
  // A close operator that is given takes precedence. The open operator '2' would count as another
  // if it were consulted, so the 0 shows that it is not.
  for (char op : std::string("158")) {
    int seen = 0, other = 0;
    CDataProcess().FileOrder(Order('2', '2', 1, 2, op, '2'), 0, seen, other);
    EXPECT_EQ(other, 0) << op;
  }
}

TEST(OrderFiling, OutFlagsAreNeverCleared) {
  CDataProcess session;
  // FileOrder only ever sets the flags, so one pair can gather the result of a whole batch. The
  // caller has to zero them before the first order.
  int seen = 1, other = 1;
  session.FileOrder(Order('1', '1', 3), 0, seen, other);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(other, 1);
}

TEST(OrderFiling, RemovePendingAndFindHold) {
  CDataProcess session;
  int seen = 0, other = 0;
  session.FileOrder(Order('1', '1', 7), 0, seen, other);
  // A negative serial is an ordinary key and must be found again as it is.
  stuOrder held = Order('1', '2', -3);
  held.dbOpenAmount = 4;
  session.FileOrder(held, 0, seen, other);
  EXPECT_EQ(session.RemovePendingOrder(7), 7);
  // The serial is returned whether or not a row was removed, so the result does not tell if the
  // order was there.
  EXPECT_EQ(session.RemovePendingOrder(7), 7);
  EXPECT_TRUE(session.m_vecPendingOrders.empty());
  EXPECT_EQ(session.FindHoldOrder(-3).dbOpenAmount, 4);
  // An unknown serial gives a blank order, recognised by its open serial of 0.
  EXPECT_EQ(session.FindHoldOrder(42).iOpensn, 0);
  // This number is 0x1FFFFFFFD, whose low 32 bits are those of -3. A comparison cut to 32 bits
  // would find the held order here.
  EXPECT_EQ(session.FindHoldOrder(int64_t{1} << 32 | 0xFFFFFFFD).iOpensn, 0);
}

// The exchange's order numbers are 64-bit: one past 32 bits and the number
// that shares its low half are two orders, from the wire to the lists.
TEST(OrderFiling, OrderNumbersPast32BitsStayWhole) {
  const int64_t big = 5000000007;
  // 5000000007 - 4294967296 = 705032711, the value that is left when the larger number is cut to
  // 32 bits.
  const int64_t lowHalf = 705032711;
  QX::TRADE::OUTSTRUCT_PROTO::OutOrder wire;
  wire.set_iopensn(big);
  wire.set_iclosesn(big + 1);
  const stuOrder converted = ConvertOrder(wire);
  EXPECT_EQ(converted.iOpensn, big);
  EXPECT_EQ(converted.iCloseSn, big + 1);

  CDataProcess session;
  int seen = 0, other = 0;
  EXPECT_EQ(session.FileOrder(Order('1', '2', big), 0, seen, other), big);
  session.FileOrder(Order('1', '2', lowHalf), 0, seen, other);
  // Had the two serials been taken for one, the second order would have replaced the first and
  // left a single row.
  EXPECT_EQ(session.m_vecHoldOrders.size(), 2u);
  EXPECT_EQ(session.FindHoldOrder(big).iOpensn, big);
  session.FileOrder(Order('1', '1', big + 2), 0, seen, other);
  EXPECT_EQ(session.RemovePendingOrder(big + 2), big + 2);
  EXPECT_TRUE(session.m_vecPendingOrders.empty());
}

TEST(OrderFiling, TenThousandOrdersFileInArrivalOrder) {
  CDataProcess session;
  int seen = 0, other = 0;
  for (int i = 0; i < 10000; ++i) session.FileOrder(Order('1', '1', i), 0, seen, other);
  // Every even serial is dealt and moves to the hold list, so the pending list keeps the odd ones
  // and starts at 1, while the hold list starts at 0.
  for (int i = 0; i < 10000; i += 2) session.FileOrder(Order('1', '2', i), 0, seen, other);
  EXPECT_EQ(session.m_vecPendingOrders.size(), 5000u);
  EXPECT_EQ(session.m_vecHoldOrders.size(), 5000u);
  EXPECT_EQ(session.m_vecPendingOrders.begin()->iOpensn, 1);
  EXPECT_EQ(session.m_vecHoldOrders.begin()->iOpensn, 0);
}

// Gives a dealt opening order with serial 0. Callers set a distinct serial on each, since filing a
// second order with the same one replaces the first.
stuOrder Position(const char* code, char dir, double amount, double openPrice, double holdPrice) {
  stuOrder o = Order('1', '2', 0);
  o.szGoodsCode = code;
  o.eDirection = dir;
  o.dbOpenAmount = amount;
  o.iOpenPrice = openPrice;
  o.iHolderPrice = holdPrice;
  o.iOpenCharge = 1.5;
  o.iSumSwap = 0.25;
  return o;
}

TEST(PositionSummary, AveragesPositionsOfOneGoodsAndDirection) {
  CDataProcess session;
  auto goods = std::make_unique<stuCodeInfo>();
  goods->strCode = "AG";
  goods->strName = "白银";
  // Order prices are whole points and the quotes are decimal. With two decimals, a price of 175
  // points stands for 1.75 when set against a quote.
  goods->iMinDecimal = 2;
  goods->dbAgreeUnit = 10;
  goods->strSell = "2.50";
  goods->strBuy = "2.40";
  session.AddCodeInfo(std::move(goods));
  int seen = 0, other = 0;
  stuOrder a = Position("AG", 'b', 1, 100, 100);
  a.iOpensn = 1;
  stuOrder b = Position("AG", 'b', 3, 200, 200);
  b.iOpensn = 2;
  stuOrder c = Position("AG", 's', 2, 300, 300);
  c.iOpensn = 3;
  // No goods entry exists for "CU", so this position gets no row: four orders end up as two rows.
  stuOrder unknown = Position("CU", 'b', 1, 1, 1);
  unknown.iOpensn = 4;
  for (const stuOrder& o : {a, b, c, unknown}) session.FileOrder(o, 0, seen, other);

  session.SummarizePositions();
  ASSERT_EQ(session.m_mapPositionSum.size(), 2u);
  // The key is the direction followed by the goods code.
  const stuPositionSum& buy = session.m_mapPositionSum.at("bAG");
  EXPECT_EQ(buy.strName, "白银");
  EXPECT_DOUBLE_EQ(buy.dbVolume, 4);
  // Weighted by volume: (1 * 100 + 3 * 200) / 4 = 175.
  EXPECT_DOUBLE_EQ(buy.dbAvgOpenPrice, 175);
  EXPECT_DOUBLE_EQ(buy.dbAvgHoldPrice, 175);
  EXPECT_DOUBLE_EQ(buy.dbCurPrice, 2.50);
  // A buy is valued at the sell quote: (2.50 - 1.75) * 4 * 10 = 30, where 10 is the agreed unit.
  EXPECT_DOUBLE_EQ(buy.dbFloatPl, (2.50 - 1.75) * 4 * 10);
  // Charge and swap are plain sums over the orders, not weighted: 2 * 1.5 and 2 * 0.25.
  EXPECT_DOUBLE_EQ(buy.dbOpenCharge, 3.0);
  EXPECT_DOUBLE_EQ(buy.dbSwap, 0.5);
  const stuPositionSum& sell = session.m_mapPositionSum.at("sAG");
  EXPECT_DOUBLE_EQ(sell.dbCurPrice, 2.40);
  // A sell is valued at the buy quote with the sign turned, so the fall from 3.00 to 2.40 is a
  // gain of 12.
  EXPECT_DOUBLE_EQ(sell.dbFloatPl, -(2.40 - 3.00) * 2 * 10);

  // Rebuilt from scratch on each call.
  session.ClearCurrentOrders();
  session.SummarizePositions();
  EXPECT_TRUE(session.m_mapPositionSum.empty());
}

TEST(PositionSummary, PositionsWithoutVolumeLeaveFiniteAverages) {
  CDataProcess session;
  auto goods = std::make_unique<stuCodeInfo>();
  goods->strCode = "AG";
  session.AddCodeInfo(std::move(goods));
  int seen = 0, other = 0;
  stuOrder a = Position("AG", 'b', 0, 100, 100);
  a.iOpensn = 1;
  stuOrder b = Position("AG", 'b', 0, 300, 300);
  b.iOpensn = 2;
  session.FileOrder(a, 0, seen, other);
  session.FileOrder(b, 0, seen, other);
  session.SummarizePositions();
  const stuPositionSum& row = session.m_mapPositionSum.at("bAG");
  // With a total volume of 0 the weighted mean would be 0 / 0. The row keeps the price of the
  // first position instead, 100 and not the plain mean of 200.
  EXPECT_EQ(row.dbAvgOpenPrice, 100);
  EXPECT_EQ(row.dbAvgHoldPrice, 100);
  EXPECT_EQ(row.dbVolume, 0);
}

}  // namespace
