/*
 * Converts the issue market's protobuf messages into the session's plain records, and times of day
 * into HHMM00 numbers. The converters write into a record supplied by the caller: text goes
 * through WireToText, prices are scaled by the goods' decimals, and some charges by a hundredth.
 * The trading hours that ConvertSlGoods builds have the form DayStartNumber needs to decide which
 * trading day a timestamp belongs to. No state is kept between calls.
 */
#include "session/sl/SlRecords.h"

#include <algorithm>
#include <ctime>
#include <map>

#include "qx_quote.pb.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/WireText.h"
#include "SlWireNumbers.h"

using sl_wire::Price;

namespace {
double Hundredths(double v) { return v * 0.01; }
}  // namespace

// 570 minutes give 93000. Hours are not wrapped at 24, so 1590 minutes give 263000, and
// DayStartNumber recognises such an end as past midnight.
int32_t MinutesToHhmm00(int64_t minutes) { return static_cast<int32_t>((minutes / 60) * 10000 + (minutes % 60) * 100); }

// The order is swapped: first 570 and second 690 give out = {113000, 93000}.
void MinutesToHhmmss(int64_t first, int64_t second, int32_t out[2]) {
  out[0] = MinutesToHhmm00(second);
  out[1] = MinutesToHhmm00(first);
}

void ConvertSlGoods(const QX::TRADE::OUTSTRUCT_PROTO::OutSLGoods& m, stuSlGoods& g) {
  // The decimals are read first because the prices below depend on them: 12345 with two decimals
  // becomes 123.45.
  const int d = static_cast<int32_t>(m.imindecimal());
  g.iGoodsID = m.igoodsid();
  g.ssGoodsCode = WireToText(m.ssgoodscode());
  g.ssGoodsName = WireToText(m.ssgoodsname());
  g.iMinDecimal = d;
  g.iGroupId = m.igroupid();
  g.dbIssueAmount = m.dbissueamount();
  g.iIssuePrice = Price(m.iissueprice(), d);
  g.dbMinpurChase = m.dbminpurchase();
  g.dbMaxpurChase = m.dbmaxpurchase();
  g.dbSteppurChase = m.dbsteppurchase();
  g.ssIssueStartTime = WireToText(m.ssissuestarttime());
  g.ssIssueEndTime = WireToText(m.ssissueendtime());
  g.ssClearCurrency = WireToText(m.ssclearcurrency());
  g.dbAgreeUnit = m.dbagreeunit();
  g.iShowOrder = m.ishoworder();
  g.dbMinUnitStep = m.dbminunitstep();
  g.ssValiDateStarTtime = WireToText(m.ssvalidatestarttime());
  g.ssValiDateEndTime = WireToText(m.ssvalidateendtime());
  g.chUpdownType = m.chupdowntype();
  g.dbUpdownupperLimit = m.dbupdownupperlimit();
  g.dbUpdownlowerLimit = m.dbupdownlowerlimit();
  g.ssDeliveryUnit = WireToText(m.ssdeliveryunit());
  g.dbDelitradeConversion = m.dbdelitradeconversion();
  g.ssDelistartTime = WireToText(m.ssdelistarttime());
  g.chIssueChargeType = m.chissuechargetype();
  // Only the charges passed through Hundredths are scaled, 250 becoming 2.5; the open charges
  // below are stored as they arrive.
  g.dbUserissueCharge = Hundredths(m.dbuserissuecharge());
  g.chTradeChargeType = m.chtradechargetype();
  g.dbBuyOpenCharge = m.dbbuyopencharge();
  g.dbSellOpenCharge = m.dbsellopencharge();
  g.dbStepAmount = m.dbstepamount();
  g.dbMinperAmount = m.dbminperamount();
  g.dbMaxperAmount = m.dbmaxperamount();
  g.dbMaxorderAmount = m.dbmaxorderamount();
  g.chWareHouseChargeType = m.chwarehousechargetype();
  g.dbRegistrationCharge = Hundredths(m.dbregistrationcharge());
  g.dbCancelCharge = Hundredths(m.dbcancelcharge());
  g.dbTransferCharge = Hundredths(m.dbtransfercharge());
  g.iAdvanceDays = m.iadvancedays();
  g.dbDaystorageCharge = Hundredths(m.dbdaystoragecharge());
  g.dbDaycareCharge = Hundredths(m.dbdaycarecharge());
  g.dbDayinsuranceCharge = Hundredths(m.dbdayinsurancecharge());
  g.iFreehostingChargeday = m.ifreehostingchargeday();
  g.chTrade = m.chtrade();
  g.iTradeTime = m.itradetime();
  g.iClearPrice = Price(m.iclearprice(), d);
  g.iClosePrice = Price(m.icloseprice(), d);
  // The first ten periods by start; a repeated start replaces the earlier
  // period, and the count is what is stored.
  std::map<int64_t, int64_t> periods;
  // The cap keeps k within the pairs array, since the map can hold no more periods than were read.
  const int n = std::min(m.outtradenodes_size(), kMaxTradeSessions);
  for (int i = 0; i < n; ++i) periods[m.outtradenodes(i).istarttime()] = m.outtradenodes(i).iendtime();
  // Reset first, so a reused record keeps no sessions from its earlier content.
  g.tradeHours = stuSlTradeHours{};
  int k = 0;
  for (const auto& [begin, end] : periods) {
    g.tradeHours.pairs[k][0] = MinutesToHhmm00(begin);
    g.tradeHours.pairs[k][1] = MinutesToHhmm00(end);
    ++k;
  }
  g.tradeHours.cCount = static_cast<int8_t>(k);
  g.dbCanPurchaseAmount = m.dbcanpurchaseamount();
  g.iBalanceAmount = m.ibalanceamount();
  g.cIssuestatus = m.cissuestatus();
  g.chGoodType = m.chgoodtype();
}

// Label ids are moved up by 100 and show orders by 2: id 3 with order 0 becomes 103 with order 2.
// Only the character '0' hides a label.
void ConvertQuoteLabel(const QX::TRADE::OUTSTRUCT_PROTO::SLOutQuoteLabel& m, stuQuoteLabel& label) {
  label.iLabelId = m.ilabelid() + 100;
  label.ssLabelName = WireToText(m.sslabelname());
  label.bVisible = m.bvisiable() == '0' ? 0 : 1;
  label.iShowOrder = m.ishoworder() + 2;
  label.goods.clear();
  for (const std::string& code : m.ssrelationgoods()) label.goods.insert(WireToText(code));
}

void ConvertPricePoint(const QX::TRADE::QUOTE_PROTO::SL_QuoteDetail& m, stuSlPricePoint& point, int decimals) {
  point.iTime = m.itime();
  point.cDirection = m.sdirct().empty() ? 0 : m.sdirct()[0];
  point.fPrice = static_cast<float>(Price(m.iprice(), decimals));
  point.fQuantity = static_cast<float>(m.iqty());
}

// Returns the trading day's date digits followed by six digits for the first session's begin, so
// the result needs 64 bits. Times in the after-midnight part of the last session count to the day
// before.
int64_t DayStartNumber(int64_t t, const stuSlTradeHours& hours) {
  const int count = std::clamp<int>(hours.cCount, 0, kMaxTradeSessions);
  std::time_t when = static_cast<std::time_t>(t);
  std::tm tm{};
  // The morning part of a last session that runs past midnight: written
  // either past 240000 or as an end below its begin.
  int32_t morning = -1;
  if (count > 0) {
    const int32_t begin = hours.pairs[count - 1][0], end = hours.pairs[count - 1][1];
    // A session from 210000 may end at 263000 or at 23000; both give a morning part up to 23000.
    morning = end > 240000 ? end - 240000 : end < begin ? end : -1;
  }
  if (morning >= 0 && localtime_r(&when, &tm) != nullptr) {
    const int32_t hhmm00 = tm.tm_hour * 10000 + tm.tm_min * 100;
    // With a morning part up to 23000, 01:15 becomes 11500 and moves back a day. The end itself is
    // included, while the first minute after midnight keeps its own date.
    if (hhmm00 != 0 && hhmm00 <= morning) when -= 86400;
  }
  tm = {};
  // A time that cannot be converted yields the begin alone, without a date.
  if (localtime_r(&when, &tm) == nullptr) return hours.FirstBegin();
  return (int64_t{tm.tm_year} + 1900) * 10000000000LL + (int64_t{tm.tm_mon} + 1) * 100000000LL +
         int64_t{tm.tm_mday} * 1000000LL + hours.FirstBegin();
}
