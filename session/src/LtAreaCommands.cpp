#include "session/LtAreaCommands.h"

#include "TradeFrame.h"
#include "qx_tradeserver_out_struct.pb.h"

using namespace QX::TRADE::OUTSTRUCT_PROTO;

namespace {
constexpr int kTabWidth = 91;
}  // namespace

const std::vector<stuMarketArea>& MarketAreas() {
  static const std::vector<stuMarketArea> areas = {
      {1, "M_OTC", "Change_OTC"}, {2, "M_GP", "Change_Gp"}, {3, "M_SL", "Change_SL"}};
  return areas;
}

std::optional<stuMarketArea> ChooseMarketArea(int mask) {
  if (mask & 0x1) return MarketAreas()[0];
  if (mask & 0x10) return MarketAreas()[1];
  if (mask & 0x100) return MarketAreas()[2];
  return std::nullopt;
}

const char* MarketButtonColor(bool chosen) { return chosen ? "00FFFF" : "FFFFFF"; }

std::string ListingTabMarkerPos(int index) {
  return std::to_string(index * kTabWidth) + ",31," + std::to_string(index * kTabWidth + 90) + ",37";
}

std::optional<stuListingSearch> BuildListingSearch(int view, std::optional<int64_t> groupId,
                                                   const std::optional<std::string>& goodsCode) {
  if (view < 0 || view > 2) return std::nullopt;
  stuListingSearch search;
  if (view == 2) {
    search.iMsgId = 100035;
    if (groupId) search.quotes.set_igroupid(*groupId);
    if (goodsCode) search.quotes.set_szgoodscode(*goodsCode);
    search.quotes.set_istartid(0);
    search.quotes.set_icount(1000);
    return search;
  }
  search.iMsgId = 100033;
  if (groupId) search.listings.set_igroupid(*groupId);
  if (goodsCode) search.listings.set_szgoodscode(*goodsCode);
  search.listings.set_istartid(0);
  search.listings.set_icount(1000);
  search.listings.set_eorderdirection(view == 0 ? E_Order_Buy : E_Order_Sell);
  return search;
}

std::optional<std::string> RowButtonNumber(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  return name.substr(prefix.size());
}

LTOutNewOrderReq BuildListingCancel(int64_t orderNumber, const std::string& clientType, const std::string& userId,
                                    int64_t memberId) {
  const int64_t user = ParseTradeUserId(userId);
  LTOutNewOrderReq request;
  request.set_iuid(clientType == "1" ? static_cast<int32_t>(static_cast<uint32_t>(user)) : memberId);
  request.set_iordersn(orderNumber);
  request.set_eoperatortype(E_OpType_Pc);
  request.set_ioperatorid(user);
  return request;
}

std::string CancelConfirmText(bool counterOffer, const std::string& number) {
  return std::string(counterOffer ? "确定要撤销还价单：" : "确定要撤销委托单：") + number + "吗？";
}

std::optional<std::string> DeliveryStepDialog(int status) {
  switch (status) {
    case '1': return "dlg_DeliveryPayment";
    case '2': return "dlg_DeliverySendConfirm";
    case '3': return "dlg_DeliveryRecvConfirm";
    case '4': return "dlg_DeliveryInvoiceSendConfirm";
    case '5': return "dlg_DeliveryInvoiceRecvConfirm";
    default: return std::nullopt;
  }
}

std::optional<stuPickerSwitch> ListingRadioPickers(const std::string& radioName) {
  // "Gp_tab" N "_rbtn" 1|2, N one of the tabs that have history.
  static const std::string head = "Gp_tab";
  if (radioName.size() != head.size() + 7 || radioName.compare(0, head.size(), head) != 0 ||
      radioName.compare(head.size() + 1, 5, "_rbtn") != 0)
    return std::nullopt;
  const char tab = radioName[head.size()];
  const char button = radioName.back();
  if (std::string("123567").find(tab) == std::string::npos || (button != '1' && button != '2')) return std::nullopt;
  const std::string stem = head + tab + "_nw";
  return stuPickerSwitch{stem + "1", stem + "2", button == '2'};
}
