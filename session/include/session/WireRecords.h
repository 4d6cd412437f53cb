// Conversions from the schema's messages to the session's records. Byte texts
// of the wire (GBK) become UTF-8 here; numbers keep the message's units except
// in the customer report, which converts money and prices.
#pragma once

#include <memory>
#include <string>

#include "session/CodeInfo.h"
#include "session/FundRecords.h"
#include "session/HisReport.h"
#include "session/OrderRecords.h"

namespace QX::TRADE::OUTSTRUCT_PROTO {
class OutGoods;
class OutOrder;
class OutUserFund;
class OutUserFundFlow;
class OutInOutFund;
class OutUserChannel;
class OutGoodsPosition;
class OutGoodsCollect;
class OutGetHisReportRes;
}  // namespace QX::TRADE::OUTSTRUCT_PROTO

// A goods record of the goods answer; its price step is 10^-decimals.
std::unique_ptr<stuCodeInfo> ConvertCodeInfo(const QX::TRADE::OUTSTRUCT_PROTO::OutGoods& goods);
stuOtcQuote ConvertOtcQuote(const QX::TRADE::OUTSTRUCT_PROTO::OutGoods& goods);
stuOrder ConvertOrder(const QX::TRADE::OUTSTRUCT_PROTO::OutOrder& order);
// The amounts every fund record shares, each scaled by `unit` (1 keeps
// hundredths, 0.01 gives currency units), the risk rate by `rateUnit`.
stuFundAmounts ConvertFundAmounts(const QX::TRADE::OUTSTRUCT_PROTO::OutUserFund& fund, double unit, double rateUnit);
stuUserFund ConvertUserFund(const QX::TRADE::OUTSTRUCT_PROTO::OutUserFund& fund);
stuUserFundFlow ConvertUserFundFlow(const QX::TRADE::OUTSTRUCT_PROTO::OutUserFundFlow& flow);
stuUserInOutFund ConvertInOutFund(const QX::TRADE::OUTSTRUCT_PROTO::OutInOutFund& row);
stuUserChannel ConvertUserChannel(const QX::TRADE::OUTSTRUCT_PROTO::OutUserChannel& channel);
stuGoodsPosition ConvertGoodsPosition(const QX::TRADE::OUTSTRUCT_PROTO::OutGoodsPosition& position);

// The customer report: money × 0.01, prices ÷ 10^decimals of each order.
stuReportFund ConvertReportFund(const QX::TRADE::OUTSTRUCT_PROTO::OutUserFund& fund);
stuReportOrder ConvertReportOrder(const QX::TRADE::OUTSTRUCT_PROTO::OutOrder& order);
void ConvertFundFlow(const QX::TRADE::OUTSTRUCT_PROTO::OutUserFundFlow& flow, stuFundFlow& row);
stuGoodsCollect ConvertGoodsCollect(const QX::TRADE::OUTSTRUCT_PROTO::OutGoodsCollect& collect);
stuHisReport ConvertHisReport(const QX::TRADE::OUTSTRUCT_PROTO::OutGetHisReportRes& answer);
// The report of a 50014 body; an empty report when the body does not parse.
stuHisReport ParseHisReport(const void* body, int length);
