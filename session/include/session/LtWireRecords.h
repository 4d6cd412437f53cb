// Conversions from the listing market's messages to its records: every field
// the record keeps, texts from GBK to UTF-8, money × 0.01, prices ÷ 10^d with
// d the decimals of the same message.
#pragma once

#include "session/LtRecords.h"

namespace QX::TRADE::OUTSTRUCT_PROTO {
class LTOutGoods;
class LTOutGoodGroup;
class LTOutAttribute;
class LTAddress;
class LTOutOrder;
class LTOutDelivery;
class LTOutListOrder;
class LTGoodsQuote;
class OutUserFund;
class OutInOutFund;
}  // namespace QX::TRADE::OUTSTRUCT_PROTO

void ConvertLtGoods(const QX::TRADE::OUTSTRUCT_PROTO::LTOutGoods& msg, stuLtGoods& rec);
// Leaves the group's goods empty: they are entered as the goods arrive.
void ConvertLtGoodsGroup(const QX::TRADE::OUTSTRUCT_PROTO::LTOutGoodGroup& msg, stuLtGoodsGroup& rec);
void ConvertLtAttribute(const QX::TRADE::OUTSTRUCT_PROTO::LTOutAttribute& msg, stuLtAttribute& rec);
void ConvertLtAddress(const QX::TRADE::OUTSTRUCT_PROTO::LTAddress& msg, stuLtAddress& rec);
void ConvertLtOrder(const QX::TRADE::OUTSTRUCT_PROTO::LTOutOrder& msg, stuLtOrder& rec);
void ConvertLtDelivery(const QX::TRADE::OUTSTRUCT_PROTO::LTOutDelivery& msg, stuLtDelivery& rec);
void ConvertLtListOrder(const QX::TRADE::OUTSTRUCT_PROTO::LTOutListOrder& msg, stuLtListOrder& rec);
void ConvertLtGoodsQuote(const QX::TRADE::OUTSTRUCT_PROTO::LTGoodsQuote& msg, stuLtGoodsQuote& rec);
void ConvertLtUserFund(const QX::TRADE::OUTSTRUCT_PROTO::OutUserFund& msg, stuLtUserFund& rec);
void ConvertLtInOutFund(const QX::TRADE::OUTSTRUCT_PROTO::OutInOutFund& msg, stuLtInOutFund& rec);
