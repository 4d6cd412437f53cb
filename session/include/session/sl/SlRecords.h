// Records of the issue-market store, copied from the schema's messages:
// prices as real numbers by the goods' decimals, money in yuan, texts as
// program text. Also the issue-market chart series the store builds for the
// chart seam (stuSl...), which the chart side turns into its own records.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "session/quote/QuoteRecords.h"

namespace QX::TRADE::OUTSTRUCT_PROTO {
class OutSLGoods;
class SLOutQuoteLabel;
}  // namespace QX::TRADE::OUTSTRUCT_PROTO
namespace QX::TRADE::QUOTE_PROTO {
class SL_QuoteDetail;
}

inline constexpr int kMaxTradeSessions = 10;

// Trading sessions as HHMMSS pairs; unused pairs keep 60001 / 280001.
struct stuSlTradeHours {
  int8_t cCount = 0;  // pairs in use, 0..10
  int32_t pairs[kMaxTradeSessions][2];
  stuSlTradeHours() {
    for (auto& p : pairs) {
      p[0] = 60001;
      p[1] = 280001;
    }
  }
  int FirstBegin() const { return pairs[0][0]; }
};

// HHMM00 of a count of minutes after midnight.
int32_t MinutesToHhmm00(int64_t minutes);
// out[0] = HHMM00(second), out[1] = HHMM00(first).
void MinutesToHhmmss(int64_t first, int64_t second, int32_t out[2]);

struct stuSlGoods {
  int64_t iGoodsID = 0;
  std::string ssGoodsCode, ssGoodsName;
  int32_t iMinDecimal = 0;
  int64_t iGroupId = 0;
  double dbIssueAmount = 0, iIssuePrice = 0;
  double dbMinpurChase = 0, dbMaxpurChase = 0, dbSteppurChase = 0;
  std::string ssIssueStartTime, ssIssueEndTime, ssClearCurrency;
  double dbAgreeUnit = 0;
  int64_t iShowOrder = 0;
  double dbMinUnitStep = 0;
  std::string ssValiDateStarTtime, ssValiDateEndTime;
  int32_t chUpdownType = 0;
  double dbUpdownupperLimit = 0, dbUpdownlowerLimit = 0;
  std::string ssDeliveryUnit;
  double dbDelitradeConversion = 0;
  std::string ssDelistartTime;
  int32_t chIssueChargeType = 0;
  double dbUserissueCharge = 0;
  int32_t chTradeChargeType = 0;
  double dbBuyOpenCharge = 0, dbSellOpenCharge = 0, dbStepAmount = 0, dbMinperAmount = 0, dbMaxperAmount = 0,
         dbMaxorderAmount = 0;
  int32_t chWareHouseChargeType = 0;
  double dbRegistrationCharge = 0, dbCancelCharge = 0, dbTransferCharge = 0;
  int64_t iAdvanceDays = 0;
  double dbDaystorageCharge = 0, dbDaycareCharge = 0, dbDayinsuranceCharge = 0;
  int64_t iFreehostingChargeday = 0;
  int32_t chTrade = 0;
  int64_t iTradeTime = 0;
  double iClearPrice = 0, iClosePrice = 0;
  stuSlTradeHours tradeHours;
  double dbCanPurchaseAmount = 0;
  int64_t iBalanceAmount = 0;
  int32_t cIssuestatus = 0;  // '5': listed and searchable
  int32_t chGoodType = 0;
};
void ConvertSlGoods(const QX::TRADE::OUTSTRUCT_PROTO::OutSLGoods& msg, stuSlGoods& goods);

// A tab of the quote list; the client's watch list has id 1 and order 1.
struct stuQuoteLabel {
  int64_t iLabelId = 0;  // server id + 100
  std::string ssLabelName;
  int32_t bVisible = 1;
  int64_t iShowOrder = 0;  // server order + 2
  std::set<std::string> goods;
};
void ConvertQuoteLabel(const QX::TRADE::OUTSTRUCT_PROTO::SLOutQuoteLabel& msg, stuQuoteLabel& label);

struct stuGoodsSearchKey {
  std::string strCode, strName, strInitials;
  bool operator==(const stuGoodsSearchKey&) const = default;
};

// One deal of the chart's deal list.
struct stuSlPricePoint {
  int64_t iTime = 0;
  char cDirection = 0;
  float fPrice = 0;
  float fQuantity = 0;
};
void ConvertPricePoint(const QX::TRADE::QUOTE_PROTO::SL_QuoteDetail& msg, stuSlPricePoint& point, int decimals);

// One point or bar handed to the chart.
struct stuSlChartQuote {
  uint32_t uiOpen = 0, uiHigh = 0, uiLow = 0, uiClose = 0;
  uint8_t cTickKind = 0;
  int64_t iAmount = 0;
  double dbVolume = 0;
  int32_t iTime = 0;
  uint8_t cDecimals = 0;
  int32_t iValue = 0;     // K-line period, or 1 for time-share points
  int64_t iDayStart = 0;  // yyyymmddhhmmss
  std::string strCode, strName;
};

// One row of the chart's quote list.
struct stuSlQuoteRow {
  std::string strCode, strName;
  uint8_t cDecimals = 2;
  double dbStock = 0;
  double dbAgreeUnit = 1.0;
  int32_t iGoodType = '1';
  int32_t iRow = 0;
  double dbReserved = 0;
  stuQuoteData quote;
};

// The time-share context the store keeps for the main window.
struct stuTrendInfo {
  std::string strCode, strName;
  uint8_t cDecimals = 2;
  double dbStock = 0;
  double dbAgreeUnit = 1.0;
  int32_t iGoodType = '1';
  int32_t iReserved = 0;
  double dbBasePrice = 0;
  int64_t iDayStart = 0;
  stuSlTradeHours tradeHours;
  std::vector<stuSlChartQuote> points;
};

// One tab of the chart's label bar, keyed there by the low 16 bits of its id.
struct stuLabelTab {
  int32_t rect[4] = {0, 0, 0, 0};
  std::string strCaption;
  int32_t iId = 0;
  int32_t iWidth = 100;
};

// The trading day's start as yyyymmddhhmmss: the local date of t with the
// first session's begin. A time early next morning inside a session that runs
// past midnight belongs to the day before.
int64_t DayStartNumber(int64_t t, const stuSlTradeHours& hours);
