/*
 * Checks the session's own tables: goods, quote rows, funds, bank transfers and channels, plus the
 * state of a new session. Each test feeds records into a fresh CDataProcess and reads its public
 * members back. No shell, link or grid is attached, so the results depend on the records and flags
 * alone.
 */
#include <gtest/gtest.h>

#include "session/DataProcess.h"
#include "session/PriceFunctions.h"

namespace {

// A price not yet received formats as an empty text and not as zero. The low starts at 4294967295,
// the highest unsigned 32-bit value, unlike the high and the open, which start at kNoValue.
TEST(GoodsMap, FreshRecordHasNoPrices) {
  stuCodeInfo g;
  EXPECT_EQ(FormatDecimal(true, g.dbSell, 2), "");
  EXPECT_EQ(FormatDecimal(true, g.dbBuy, 2), "");
  EXPECT_EQ(g.dbLow, 4294967295.0);
  EXPECT_EQ(g.dbHigh, kNoValue);
  EXPECT_EQ(g.dbOpen, kNoValue);
  EXPECT_EQ(g.uLastRaw, 0u);
}

TEST(GoodsMap, LaterRecordOfACodeReplacesTheEarlier) {
  CDataProcess session;
  auto first = std::make_unique<stuCodeInfo>();
  first->strCode = "AG";
  first->strName = "old";
  auto second = std::make_unique<stuCodeInfo>();
  second->strCode = "AG";
  second->strName = "new";
  // The record is moved in, so the session owns it from here and the local pointer is null.
  session.AddCodeInfo(std::move(first));
  session.AddCodeInfo(std::move(second));
  EXPECT_EQ(session.m_mapCodeInfo.size(), 1u);
  EXPECT_EQ(session.FindCodeInfo("AG")->strName, "new");
  EXPECT_EQ(session.FindCodeInfo("CU"), nullptr);
  session.ClearCodeInfo();
  EXPECT_EQ(session.FindCodeInfo("AG"), nullptr);
}

// Numbers follow the order of arrival, not the sorted order of the map: C gets 200 and 201, A 202
// and 203, B 204 and 205.
TEST(GoodsMap, OtcRowsGetGridRowNumbersInPairs) {
  CDataProcess session;
  for (const char* code : {"C", "A", "B"}) {
    stuOtcQuote row;
    row.strCode = code;
    session.UpdateOtcQuoteRow(row);
  }
  EXPECT_EQ(session.m_mapOtcQuote.at("C").iRowNo1, 200);
  EXPECT_EQ(session.m_mapOtcQuote.at("C").iRowNo2, 201);
  EXPECT_EQ(session.m_mapOtcQuote.at("A").iRowNo1, 202);
  EXPECT_EQ(session.m_mapOtcQuote.at("B").iRowNo2, 205);
  const stuOtcQuote& row = session.m_mapOtcQuote.at("A");
  // Only the code was set, so these are the values a row has when nothing else is supplied; -1
  // shows that it has no place in a grid yet.
  EXPECT_EQ(row.strSeller, "10086");
  EXPECT_EQ(row.cSide, '1');
  EXPECT_EQ(row.dbOfferPrice1, 8000.0);
  EXPECT_EQ(row.dbOfferPrice2, 6000.0);
  EXPECT_EQ(row.iGridRow1, -1);
  EXPECT_EQ(row.iGridRow2, -1);
  // A row for a known code replaces the old one and draws a new pair, so A moves on to 206. Row
  // numbers must not be kept across an update.
  stuOtcQuote again;
  again.strCode = "A";
  session.UpdateOtcQuoteRow(again);
  EXPECT_EQ(session.m_mapOtcQuote.at("A").iRowNo1, 206);
}

// The floating result is kept for type "0" and replaced by kNoValue for "1" and for an empty type,
// although all three receive the same 5000.
TEST(Funds, FloatingResultDependsOnTheClientType) {
  struct Case {
    const char* type;
    double fpl;
  } cases[] = {{"1", kNoValue}, {"", kNoValue}, {"0", 5000.0}};
  for (const Case& c : cases) {
    CDataProcess session;
    session.m_strType = c.type;
    stuUserFund fund;
    fund.iFpl = 5000;
    session.ApplyUserFund(fund, 1);
    EXPECT_EQ(session.m_stUserFund.iFpl, c.fpl) << c.type;
  }
}

// The second argument tells where the record came from. With 1 everything is taken over; with 0
// the balance changes to 200, but the two customer levels stay at 0.8 and 0.5, since the zeros of
// the other record must not erase them.
TEST(Funds, CustomerLevelsComeOnlyFromTheFundAnswer) {
  CDataProcess session;
  stuUserFund answer;
  answer.iBalance = 100;
  answer.dbCustomerBailCallLevel = 0.8;
  answer.dbCustomerStopOutLevel = 0.5;
  session.ApplyUserFund(answer, 1);
  stuUserFund fromOrder;
  fromOrder.iBalance = 200;
  session.ApplyUserFund(fromOrder, 0);
  EXPECT_EQ(session.m_stUserFund.iBalance, 200);
  EXPECT_EQ(session.m_stUserFund.dbCustomerBailCallLevel, 0.8);
  EXPECT_EQ(session.m_stUserFund.dbCustomerStopOutLevel, 0.5);
}

// With a second argument of 0, a serial number occurs once in the list. Serials 77, 78 and 77
// again leave 78 followed by the newer 77. The call returns the serial and hands type, status and
// URL back through its reference arguments.
TEST(Funds, BankRowWithAKnownSerialMovesToTheEnd) {
  CDataProcess session;
  char type = 0, status = 0;
  std::string url;
  stuUserInOutFund a;
  a.iExchSn = 77;
  a.ssBankMsg = "first";
  stuUserInOutFund b;
  b.iExchSn = 78;
  stuUserInOutFund c;
  c.iExchSn = 77;
  c.ssBankMsg = "second";
  c.eInoutType = '3';
  c.eExchStatus = '2';
  c.ssUrlContent = "https://bank.example/pay";
  session.AddInOutFund(a, 0, type, status, url);
  session.AddInOutFund(b, 0, type, status, url);
  EXPECT_EQ(session.AddInOutFund(c, 0, type, status, url), 77);
  ASSERT_EQ(session.m_vecInOutFunds.size(), 2u);
  EXPECT_EQ(session.m_vecInOutFunds[0].iExchSn, 78);
  EXPECT_EQ(session.m_vecInOutFunds[1].ssBankMsg, "second");
  EXPECT_EQ(type, '3');
  EXPECT_EQ(status, '2');
  EXPECT_EQ(url, "https://bank.example/pay");
  EXPECT_EQ(session.m_strBankMsg, "second");

  // History rows are never de-duplicated and do not touch the URL.
  url.clear();
  session.AddInOutFund(c, 1, type, status, url);
  session.AddInOutFund(c, 1, type, status, url);
  EXPECT_EQ(session.m_vecHisInOutFunds.size(), 2u);
  EXPECT_EQ(url, "");
}

TEST(Funds, FundFlowsAndChannels) {
  CDataProcess session;
  stuUserFundFlow flow;
  // The second argument selects the list: 0 adds to the current flows, 1 to the history.
  session.AddFundFlow(flow, 0);
  session.AddFundFlow(flow, 0);
  session.AddFundFlow(flow, 1);
  EXPECT_EQ(session.m_vecFundFlows.size(), 2u);
  EXPECT_EQ(session.m_vecHisFundFlows.size(), 1u);

  // Clearing an unknown key must not create an entry for it, whereas clearing a known one empties
  // its list and keeps the key.
  session.ClearBankChannels(2);
  EXPECT_EQ(session.m_mapBankChannels.count(2), 0u);
  stuUserChannel ch;
  ch.ssChannelName = "工商银行";
  session.AddBankChannel(0, ch);
  session.AddBankChannel(0, ch);
  session.ClearBankChannels(0);
  EXPECT_TRUE(session.m_mapBankChannels.at(0).empty());
}

// A new session counts both links as down and has its refresh and dirty flags set. m_iOrderDlg is
// 1 here, although loading an empty profile gives 0, so the value can change once the
// configuration is applied.
TEST(Session, ConstructionDefaults) {
  CDataProcess s;
  EXPECT_EQ(s.m_iMarketRight, MARKET_RIGHT_OTC);
  EXPECT_EQ(s.m_iTradeLinkDown, 1);
  EXPECT_EQ(s.m_iQuoteLinkDown, 1);
  EXPECT_EQ(s.m_iRefresh, 1);
  EXPECT_EQ(s.m_iFundFlowDirty, 1);
  EXPECT_EQ(s.m_iInOutDirty, 1);
  EXPECT_EQ(s.m_iNoticeDirty, 1);
  EXPECT_EQ(s.m_iOrderDlg, 1);
  EXPECT_EQ(s.m_iPollSlices, 5);
  EXPECT_EQ(s.m_strUserId, "");
  EXPECT_EQ(s.m_iOrderResult, ORDER_RESULT_NONE);
  EXPECT_EQ(s.m_pMainRecv, nullptr);
  EXPECT_EQ(s.m_eventHandler.Get(), nullptr);
  // The shared instance is the same object on each call and separate from the local sessions in
  // these tests.
  EXPECT_EQ(CDataProcess::GetInstance(), CDataProcess::GetInstance());
}

}  // namespace
