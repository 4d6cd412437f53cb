#include "dialogs/ListingForms.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "TradeFrame.h"
#include "base/Gbk.h"
#include "base/Trim.h"
#include "session/DataProcess.h"
#include "session/LtDataStore.h"
#include "session/PriceFunctions.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;
using namespace std::chrono;

namespace {
// Prices beyond this many ticks are no price a person means; past 2^53 the
// count no longer even survives the double the store keeps it in.
constexpr double kMaxTicks = 9e15;
}  // namespace

int64_t ListingSenderId(const stuLtSender& sender, bool withTypeTwo) {
  const bool asUser = sender.strType == "1" || (withTypeTwo && sender.strType == "2");
  return asUser ? ParseTradeUserId(sender.strUserId) : sender.iMemberId;
}

stuLtSender SessionSender(CLtDataStore& store) {
  CDataProcess& session = store.Session();
  std::lock_guard<base::CriticalSection> lock(session.m_csData);
  return stuLtSender{session.m_strType, session.m_strUserId, session.m_iMemberId};
}

std::optional<double> ParseTypedNumber(const std::string& text) {
  const std::string_view t = base::Trim(text);
  if (t.empty()) return std::nullopt;
  double value = 0;
  const auto [end, ec] =
      std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

int64_t ParseTypedPriceTicks(const std::string& text, int decimals) {
  const std::optional<double> value = ParseTypedNumber(text);
  if (!value || std::fabs(*value) * std::pow(10.0, decimals) > kMaxTicks) return 0;
  return ParsePriceTicks(std::string(base::Trim(text)), decimals);
}

year_month_day LocalDate(std::time_t now) {
  std::tm tm{};
  localtime_r(&now, &tm);
  return year{tm.tm_year + 1900} / month{static_cast<unsigned>(tm.tm_mon + 1)} /
         day{static_cast<unsigned>(tm.tm_mday)};
}

std::string FormatDate(year_month_day date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

std::string ListingEndDate(std::time_t now, int choice) {
  return FormatDate(year_month_day{sys_days{LocalDate(now)} + days{5 * choice}});
}

stuFormResult BuildListingRequest(CLtDataStore& store, const stuListingForm& form,
                                  const stuLtSender& sender, std::time_t now) {
  stuFormResult result;
  proto::LTOutNewOrderReq& r = result.request;
  r.set_iuid(ListingSenderId(sender));
  r.set_ioperatorid(ParseTradeUserId(sender.strUserId));

  std::optional<std::string> code;
  if (form.bHasGroup)
    if (const auto group = store.FindGoodsGroupByName(form.strGroup))
      for (const auto& [goodsCode, goodsName] : group->mapGoods)
        if (goodsName == form.strGoods) code = goodsCode;
  if (!code) {
    result.strRefusal = "请选择挂牌品种和商品";
    return result;
  }
  r.set_szgoodscode(base::Utf8ToGbk(*code));
  const std::optional<stuLtGoods> goods = store.FindGoods(*code);
  if (!goods) {
    result.strRefusal = "商品列表中没有此商品";
    return result;
  }
  if (form.iSide == 0) {
    r.set_edirection(proto::E_Order_Buy);
    r.set_eordermode(proto::E_OrderMode_Buy);
  } else {
    r.set_edirection(proto::E_Order_Sell);
    r.set_eordermode(proto::E_OrderMode_Sell);
  }
  r.set_etradetype(proto::E_TradeType_Open);

  const int64_t ticks = ParseTypedPriceTicks(form.strPrice, static_cast<int>(goods->iMinDecimal));
  if (ticks <= 0) {
    result.strRefusal = "挂牌价格必须大于0.";
    return result;
  }
  r.set_iorderprice(ticks);
  const std::optional<double> quantity = ParseTypedNumber(form.strQuantity);
  if (!quantity || *quantity <= 0) {
    result.strRefusal = "挂牌数量必须大于0.";
    return result;
  }
  r.set_dborderamount(*quantity);
  r.set_eoperatortype(proto::E_OpType_Pc);
  const std::optional<double> minimum = ParseTypedNumber(form.strMinimum);
  if (!minimum || *minimum <= 0) {
    result.strRefusal = "挂牌最小交易数量必须大于0.";
    return result;
  }
  r.set_dbminperamount(*minimum);
  if (*minimum > *quantity) {
    result.strRefusal = "交易数量必须大于等于最小数量.";
    return result;
  }
  r.set_szenddate(ListingEndDate(now, form.iEndChoice));
  r.set_evalidtype(proto::E_ValidateType_Gtc);
  r.set_szaddressinfo(base::Utf8ToGbk(form.strAddressInfo));
  r.set_bchatprice(form.bChatPrice ? proto::E_Bool_Yes : proto::E_Bool_No);
  r.set_szidattribute(base::Utf8ToGbk(form.strQuality));
  return result;
}

stuFormResult BuildDelistRequest(CLtDataStore& store, const stuLtListOrder& listing,
                                 const stuDelistForm& form, const stuLtSender& sender) {
  stuFormResult result;
  proto::LTOutNewOrderReq& r = result.request;
  r.set_iuid(ListingSenderId(sender));
  r.set_ioperatorid(ParseTradeUserId(sender.strUserId));
  r.set_szgoodscode(base::Utf8ToGbk(form.strGoods));
  r.set_etradetype(proto::E_TradeType_Open);
  const std::optional<stuLtGoods> goods = store.FindGoods(listing.szGoodsCode);
  if (!goods) {
    result.strRefusal = "商品列表中没有此商品.";
    return result;
  }
  const int64_t ticks = ParseTypedPriceTicks(form.strPrice, static_cast<int>(goods->iMinDecimal));
  if (ticks <= 0) {
    result.strRefusal = "跟单价格必须大于0.";
    return result;
  }
  r.set_iorderprice(ticks);
  if (form.strQuantity) {
    const std::optional<double> quantity = ParseTypedNumber(*form.strQuantity);
    if (!quantity || *quantity <= 0) {
      result.strRefusal = "跟单数量必须大于0.";
      return result;
    }
    if (*quantity < listing.dbMinTradeAmount) {
      result.strRefusal = "跟单数量必须大于或等于最小交易数量.";
      return result;
    }
    if (*quantity > listing.dbRemainAmount) {
      char text[96];
      std::snprintf(text, sizeof text, "跟单数量必须小于或等于%.2f.", listing.dbRemainAmount);
      result.strRefusal = text;
      return result;
    }
    r.set_dborderamount(*quantity);
  }
  r.set_eoperatortype(proto::E_OpType_Pc);
  if (form.strSide.find("卖") != std::string::npos)
    r.set_edirection(proto::E_Order_Sell);
  else if (form.strSide.find("买") != std::string::npos)
    r.set_edirection(proto::E_Order_Buy);
  r.set_szaddressinfo(base::Utf8ToGbk(form.strAddressInfo));
  r.set_iopponentordersn(listing.iOrderSn);
  r.set_iopponentid(listing.iUid);
  return result;
}
