/*
 * Feeds hand-built protobuf messages to a session and to the history report parser, then compares
 * the records that come out. The session tests start with a fresh CDataProcess, pass it messages
 * and read its public maps, vectors and fund record directly. The report tests go through bytes
 * instead: an answer is serialised, then ParseHisReport decodes it and sorts it into sections. A
 * balance of 150000 stays 150000 in the session's fund but becomes 1500.00 in the report, so the
 * scaling belongs to the report path.
 */
#include <gtest/gtest.h>

#include <string>

#include "qx_tradeserver_out_struct.pb.h"
#include "session/DataProcess.h"
#include "session/WireRecords.h"
#include "RequiredFields.h"

using namespace QX::TRADE::OUTSTRUCT_PROTO;

namespace {

OutGoods Goods(const std::string& codeGbk, int64_t decimals) {
  OutGoods g;
  // The id carries 7 in its upper 32 bits and 42 in the lower ones; the record is expected to hold
  // just 42.
  g.set_igoodsid((int64_t{7} << 32) | 42);
  g.set_ssgoodscode(codeGbk);
  g.set_ssgoodsname("\xB0\xD7\xD2\xF8");  // 白银
  g.set_dbminunitstep(0.5);
  g.set_dbagreeunit(15);
  g.set_imindecimal(decimals);
  g.set_ibuypt(5);
  g.set_ijssgracetime(3);
  g.set_ssgoodsgrace("grace");
  return g;
}

OutOrder Order(int64_t openSn, E_TradeType type, E_OrderStatus status) {
  OutOrder o;
  FillRequired(o);
  o.set_iopensn(openSn);
  o.set_etradetype(type);
  o.set_eorderstatus(status);
  return o;
}

TEST(WireRecords, GoodsAnswerFillsTheGoodsMapAndOtcRows) {
  CDataProcess session;
  session.AddGoods(Goods("AG", 3));
  session.AddGoods(Goods("CU", 2));
  // Adding AG a second time replaces its record instead of making another: the map stays at two
  // entries, dbAgreeUnit goes from 15 to 99, and the step follows the new decimals, 1 giving 0.1
  // where 3 would have given 0.001.
  OutGoods again = Goods("AG", 1);
  again.set_dbagreeunit(99);
  session.AddGoods(again);

  ASSERT_EQ(session.m_mapCodeInfo.size(), 2u);
  const stuCodeInfo* ag = session.FindCodeInfo("AG");
  EXPECT_EQ(ag->dbAgreeUnit, 99);
  EXPECT_EQ(ag->dbPriceStep, 0.1);
  EXPECT_EQ(ag->iGoodsID, 42);
  EXPECT_EQ(ag->strName, "白银");
  EXPECT_EQ(ag->iBuyPt, 5);
  // Doubles are compared exactly here, so the step has to be the double closest to 0.01;
  // multiplying 0.1 by 0.1 lands slightly above it and would fail.
  EXPECT_EQ(session.FindCodeInfo("CU")->dbPriceStep, 0.01);
  EXPECT_EQ(session.FindCodeInfo("CU")->dbSell, kNoValue);

  const stuOtcQuote& row = session.m_mapOtcQuote.at("AG");
  EXPECT_EQ(row.iRowNo1, 204);
  EXPECT_EQ(row.dbMinUnitStep, 0.5);
  EXPECT_EQ(row.iGraceTime, 3);
  EXPECT_EQ(row.strGrace, "grace");
  EXPECT_EQ(session.m_mapOtcQuote.at("CU").iRowNo2, 203);
}

TEST(WireRecords, PriceStepFollowsTheDecimalsAlone) {
  // The goods also has a minimum unit step of 0.5, which must not leak into the price step.
  EXPECT_EQ(ConvertCodeInfo(Goods("X", 3))->dbPriceStep, 0.001);
}

TEST(WireRecords, OrdersFileFromTheirMessages) {
  CDataProcess session;
  int seen = 0, other = 0;
  // The order number is kept whole, past 32 bits too.
  const int64_t number = (int64_t{1} << 32) | 9;
  // The enums travel as character codes, 49 being '1' and 50 '2', so the stored trade type is
  // compared with a character below.
  OutOrder pending = Order(number, E_TradeType(49), E_OrderStatus(49));
  pending.set_szgoodscode("AG");
  pending.set_iopenprice(12345);
  EXPECT_EQ(session.AddOrderRecord(pending, 0, seen, other), number);
  ASSERT_EQ(session.m_vecPendingOrders.size(), 1u);
  EXPECT_EQ(session.m_vecPendingOrders.begin()->iOpenPrice, 12345);
  EXPECT_EQ(session.m_vecPendingOrders.begin()->eTradeType, '1');
  EXPECT_EQ(session.RemovePendingOrder(pending), number);
  EXPECT_TRUE(session.m_vecPendingOrders.empty());

  OutOrder close = Order(9, E_TradeType(50), E_OrderStatus(50));
  close.set_ecloseoperatortype(E_OpType(55));
  session.AddOrderRecord(close, 0, seen, other);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(other, 1);
}

TEST(WireRecords, FundMessage) {
  CDataProcess session;
  session.m_strType = "0";
  OutUserFund fund;
  fund.set_ibalance(150000);
  fund.set_ifpl(5000);
  fund.set_dbcustomerbailcalllevel(0.8);
  session.ApplyUserFund(fund, 1);
  EXPECT_EQ(session.m_stUserFund.iBalance, 150000);
  EXPECT_EQ(session.m_stUserFund.iFpl, 5000.0);
  EXPECT_EQ(session.m_stUserFund.dbCustomerBailCallLevel, 0.8);
}

TEST(WireRecords, BankRowsAndChannels) {
  CDataProcess session;
  OutInOutFund row;
  row.set_iexchsn(77);
  row.set_einouttype(E_InOut_Funds_Type(51));
  row.set_eexchstatus(E_InOutFundsExchStatus(50));
  row.set_ssbankmsg("\xB3\xC9\xB9\xA6");  // 成功
  row.set_eauditresult(E_InOutFundsExchAuditResult(49));
  char type = 0, status = 0;
  std::string url;
  EXPECT_EQ(session.AddInOutFund(row, 0, type, status, url), 77);
  EXPECT_EQ(type, '3');
  EXPECT_EQ(status, '2');
  EXPECT_EQ(session.m_strBankMsg, "成功");
  EXPECT_EQ(session.m_vecInOutFunds[0].ssAuditResult, "1");

  OutUserChannel channel;
  channel.set_iuid(int64_t{1} << 40);
  session.AddBankChannel(1, channel);
  EXPECT_EQ(session.m_mapBankChannels.at(1)[0].iUid, int64_t{1} << 40);
}

TEST(HisReport, ConversionToCurrencyUnitsAndSections) {
  OutGetHisReportRes answer;
  answer.set_iuid(5);
  answer.set_ishowterm(3);
  answer.set_szagentname("\xB4\xFA\xC0\xED");  // 代理
  answer.mutable_outuserfund()->set_ibalance(150000);
  answer.mutable_outuserfund()->set_dbriskrate(250);
  answer.mutable_outuserfund()->set_itodaybalance(-1);
  // Trade type and status together choose the section: type '1' with status '2' is a position,
  // type '1' with status '1' a limit order, type '2' a closed order and type '3' a delivery. Order
  // 5 has type 0, and the section sizes checked below leave no place for it, not even in
  // vecOrders.
  OutOrder position = Order(1, E_TradeType(49), E_OrderStatus(50));
  position.set_imindecimal(2);
  position.set_iopenprice(12345);
  position.set_ibail(150000);
  position.set_dbopenamount(3);
  position.set_iperiodswap(250);
  *answer.add_outorders() = position;
  *answer.add_outorders() = Order(2, E_TradeType(49), E_OrderStatus(49));
  *answer.add_outorders() = Order(3, E_TradeType(50), E_OrderStatus(50));
  *answer.add_outorders() = Order(4, E_TradeType(51), E_OrderStatus(50));
  *answer.add_outorders() = Order(5, E_TradeType(0), E_OrderStatus(50));
  OutUserFundFlow* flow = answer.add_outuserfundflows();
  flow->set_ichangefund(1234);
  flow->set_iid(int64_t{1} << 33);
  OutGoodsCollect* collect = answer.add_outgoodscollects();
  collect->set_iswap(-50);
  collect->set_dbcloseamount(2.5);
  // Serialising checks the required fields of nested messages too, so the gaps are filled after
  // the last one is added. Values set above have to survive this call for the checks below to
  // hold.
  FillRequired(answer);
  std::string bytes;
  ASSERT_TRUE(answer.SerializeToString(&bytes));

  const stuHisReport report = ParseHisReport(bytes.data(), int(bytes.size()));
  EXPECT_EQ(report.iShowTerm, 3);
  EXPECT_EQ(report.szAgentName, "代理");
  EXPECT_DOUBLE_EQ(report.fund.iBalance, 1500.00);
  EXPECT_DOUBLE_EQ(report.fund.dbRiskRate, 2.5);
  EXPECT_DOUBLE_EQ(report.fund.iTodaybalance, -0.01);
  ASSERT_EQ(report.vecPositions.size(), 1u);
  EXPECT_DOUBLE_EQ(report.vecPositions[0].iOpenPrice, 123.45);
  EXPECT_DOUBLE_EQ(report.vecPositions[0].iBail, 1500.00);
  EXPECT_DOUBLE_EQ(report.vecPositions[0].dbOpenAmount, 3);
  EXPECT_DOUBLE_EQ(report.vecPositions[0].iPeriodSwap, 2.5);
  EXPECT_EQ(report.vecPositions[0].iMinDecimal, 2);
  ASSERT_EQ(report.vecLimitOrders.size(), 1u);
  EXPECT_EQ(report.vecLimitOrders[0].iOpensn, 2);
  ASSERT_EQ(report.vecClosedOrders.size(), 1u);
  EXPECT_EQ(report.vecClosedOrders[0].iOpensn, 3);
  ASSERT_EQ(report.vecDeliveries.size(), 1u);
  EXPECT_TRUE(report.vecOrders.empty());
  ASSERT_EQ(report.vecFundFlows.size(), 1u);
  EXPECT_DOUBLE_EQ(report.vecFundFlows[0].iChangeFund, 12.34);
  EXPECT_EQ(report.vecFundFlows[0].iId, int64_t{1} << 33);
  ASSERT_EQ(report.vecGoodsCollects.size(), 1u);
  EXPECT_DOUBLE_EQ(report.vecGoodsCollects[0].iSwap, -0.5);
  EXPECT_DOUBLE_EQ(report.vecGoodsCollects[0].dbCloseAmount, 2.5);
}

TEST(HisReport, AnswerThatDoesNotParseGivesAnEmptyReport) {
  // 0xFF has its continuation bit set, so three of them form a field tag that never ends and the
  // parse fails.
  const std::string junk = "\xFF\xFF\xFF";
  const stuHisReport report = ParseHisReport(junk.data(), int(junk.size()));
  EXPECT_EQ(report.iShowTerm, 0);
  EXPECT_TRUE(report.vecPositions.empty());
  EXPECT_EQ(report.fund.iBalance, 0);
  OutGetHisReportRes missingRequired;
  missingRequired.set_iuid(1);
  std::string partial = missingRequired.SerializePartialAsString();
  EXPECT_EQ(ParseHisReport(partial.data(), int(partial.size())).szAgentCode, "");
  EXPECT_TRUE(ParseHisReport(nullptr, 5).vecFundFlows.empty());
}

}  // namespace
