/*
 * Bridges protobuf messages to the session's own records: each method converts its message, or
 * takes the one field it needs, and forwards to the code that works on plain records. Nothing is
 * locked or checked at this level.
 */
#include "qx_tradeserver_out_struct.pb.h"
#include "session/DataProcess.h"
#include "session/WireRecords.h"

using namespace QX::TRADE::OUTSTRUCT_PROTO;

// One goods message feeds two places: the code info first, then the OTC quote row.
void CDataProcess::AddGoods(const OutGoods& goods) {
  AddCodeInfo(ConvertCodeInfo(goods));
  UpdateOtcQuote(goods);
}

void CDataProcess::UpdateOtcQuote(const OutGoods& goods) { UpdateOtcQuoteRow(ConvertOtcQuote(goods)); }

// The caller passes history as 1 for rows of a history answer and 0 for current ones. closeSeen
// and closeByOther go through by reference, so OnOrderAnswer can look at them after each order.
int64_t CDataProcess::AddOrderRecord(const OutOrder& order, int history, int& closeSeen, int& closeByOther) {
  return FileOrder(ConvertOrder(order), history, closeSeen, closeByOther);
}

// Only the open number matters here; passing it selects the overload for numbers, so this is not a
// recursion.
int64_t CDataProcess::RemovePendingOrder(const OutOrder& order) {
  return RemovePendingOrder(order.iopensn());
}

void CDataProcess::ApplyUserFund(const OutUserFund& fund, int customerLevels) {
  ApplyUserFund(ConvertUserFund(fund), customerLevels);
}

void CDataProcess::AddFundFlow(const OutUserFundFlow& flow, int history) {
  AddFundFlow(ConvertUserFundFlow(flow), history);
}

int CDataProcess::AddInOutFund(const OutInOutFund& row, int history, char& businessType, char& status,
                               std::string& url) {
  return AddInOutFund(ConvertInOutFund(row), history, businessType, status, url);
}

void CDataProcess::AddBankChannel(int market, const OutUserChannel& channel) {
  AddBankChannel(market, ConvertUserChannel(channel));
}

void CDataProcess::AddMemberPosition(const OutGoodsPosition& position) {
  AddMemberPosition(ConvertGoodsPosition(position));
}
