/*
 * Turns the text typed in the listing and delisting forms into order tickets, together with the
 * number and date parsing this needs. The two builders fill a ticket field by field and return at
 * the first failed check, so a refused result holds a half-filled request and its refusal text has
 * to be looked at before sending. Goods are looked up before the price is read, because the goods'
 * decimals decide how many ticks a typed price is.
 */
#include "dialogs/ListingForms.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/Gbk.h"
#include "base/Trim.h"
#include "session/DataProcess.h"
#include "session/IdText.h"
#include "session/LtDataStore.h"
#include "session/PriceFunctions.h"

using namespace std::chrono;

namespace {
// Prices beyond this many ticks are no price a person means; past 2^53 the
// count no longer even survives the double the store keeps it in.
constexpr double kMaxTicks = 9e15;
}  // namespace

// Type "1" acts under its parsed user id and other types under the member id. Type "2" counts as a
// user when the caller asks for it through withTypeTwo.
int64_t ListingSenderId(const stuLtSender& sender, bool withTypeTwo) {
  const bool asUser = sender.strType == "1" || (withTypeTwo && sender.strType == "2");
  return asUser ? ParseIdText(sender.strUserId) : sender.iMemberId;
}

stuLtSender SessionSender(CLtDataStore& store) {
  const stuSessionUser user = store.Session().UserCopy();
  return stuLtSender{user.strType, user.strUserId, user.iMemberId};
}

// The whole trimmed text has to be a finite number: "12.5" and "1e3" parse, while "12a", "+5",
// "inf" and blank text give nullopt. Zero and negative values pass, so callers check the sign
// themselves.
std::optional<double> ParseTypedNumber(const std::string& text) {
  const std::string_view t = base::Trim(text);
  if (t.empty()) return std::nullopt;
  double value = 0;
  const auto [end, ec] =
      std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Returns 0 for text that is no number or is too large, which the builders refuse as a price. The
// limit is tested on the scaled value before converting: with 2 decimals, 1e14 would be 1e16
// ticks, above 9e15.
int64_t ParseTypedPriceTicks(const std::string& text, int decimals) {
  const std::optional<double> value = ParseTypedNumber(text);
  if (!value || std::fabs(*value) * std::pow(10.0, decimals) > kMaxTicks) return 0;
  return ParsePriceTicks(std::string(base::Trim(text)), decimals);
}

year_month_day LocalDate(std::time_t now) {
  std::tm tm{};
  localtime_r(&now, &tm);
  // The tm structure counts years from 1900 and months from 0, hence both shifts.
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
  // Each choice is worth five calendar days: on 30 April, choice 0 gives that day and choice 2
  // gives 10 May. Adding in sys_days carries the count over month and year ends.
  return FormatDate(year_month_day{sys_days{LocalDate(now)} + days{5 * choice}});
}

stuFormResult BuildListingRequest(CLtDataStore& store, const stuListingForm& form,
                                  const stuLtSender& sender, std::time_t now) {
  stuFormResult result;
  stuLtOrderTicket& r = result.request;
  r.iUid = ListingSenderId(sender);
  r.iOperatorId = ParseIdText(sender.strUserId);

  // The form holds names, so the goods code is found again through the group's map. No group, an
  // unknown group or an unmatched name leave the code empty and lead to the refusal below.
  std::optional<std::string> code;
  if (form.bHasGroup)
    if (const auto group = store.FindGoodsGroupByName(form.strGroup))
      for (const auto& [goodsCode, goodsName] : group->mapGoods)
        if (goodsName == form.strGoods) code = goodsCode;
  if (!code) {
    result.strRefusal = "请选择挂牌品种和商品";
    return result;
  }
  r.szGoodsCode = *code;
  const std::optional<stuLtGoods> goods = store.FindGoods(*code);
  if (!goods) {
    result.strRefusal = "商品列表中没有此商品";
    return result;
  }
  // Side 0 is a buy and any other value a sell; direction and mode are set as a pair so they
  // agree.
  if (form.iSide == 0) {
    r.eDirection = kOrderBuy;
    r.eOrderMode = kModeBuy;
  } else {
    r.eDirection = kOrderSell;
    r.eOrderMode = kModeSell;
  }
  r.eTradeType = kTradeOpen;

  const int64_t ticks = ParseTypedPriceTicks(form.strPrice, static_cast<int>(goods->iMinDecimal));
  if (ticks <= 0) {
    result.strRefusal = "挂牌价格必须大于0.";
    return result;
  }
  r.iOrderPrice = ticks;
  const std::optional<double> quantity = ParseTypedNumber(form.strQuantity);
  if (!quantity || *quantity <= 0) {
    result.strRefusal = "挂牌数量必须大于0.";
    return result;
  }
  r.dbOrderAmount = *quantity;
  r.eOperatorType = kOperatorPc;
  const std::optional<double> minimum = ParseTypedNumber(form.strMinimum);
  if (!minimum || *minimum <= 0) {
    result.strRefusal = "挂牌最小交易数量必须大于0.";
    return result;
  }
  r.dbMinPerAmount = *minimum;
  // Equality passes: a quantity of 10 accepts a minimum of 10 and refuses 11.
  if (*minimum > *quantity) {
    result.strRefusal = "交易数量必须大于等于最小数量.";
    return result;
  }
  r.szEndDate = ListingEndDate(now, form.iEndChoice);
  r.eValidType = kValidGtc;
  r.szAddressInfo = form.strAddressInfo;
  r.bChatPrice = form.bChatPrice;
  r.szIdAttribute = form.strQuality;
  return result;
}

stuFormResult BuildDelistRequest(CLtDataStore& store, const stuLtListOrder& listing,
                                 const stuDelistForm& form, const stuLtSender& sender) {
  stuFormResult result;
  stuLtOrderTicket& r = result.request;
  r.iUid = ListingSenderId(sender);
  r.iOperatorId = ParseIdText(sender.strUserId);
  r.szGoodsCode = form.strGoods;
  r.eTradeType = kTradeOpen;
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
  r.iOrderPrice = ticks;
  // An absent quantity differs from an empty one: absent skips these checks and leaves the
  // ticket's amount untouched, while empty text is refused.
  if (form.strQuantity) {
    const std::optional<double> quantity = ParseTypedNumber(*form.strQuantity);
    if (!quantity || *quantity <= 0) {
      result.strRefusal = "跟单数量必须大于0.";
      return result;
    }
    // Both bounds are inclusive. With a minimum of 5 and 20 remaining, 5 and 20 pass, while 4 and
    // 21 are refused.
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
    r.dbOrderAmount = *quantity;
  }
  r.eOperatorType = kOperatorPc;
  // The side is read from the word shown on the form. Text with neither word leaves the direction
  // at the ticket's initial value.
  if (form.strSide.find("卖") != std::string::npos)
    r.eDirection = kOrderSell;
  else if (form.strSide.find("买") != std::string::npos)
    r.eDirection = kOrderBuy;
  r.szAddressInfo = form.strAddressInfo;
  // These two fields tie the ticket to the listing being taken and to its owner.
  r.iOpponentOrderSn = listing.iOrderSn;
  r.iOpponentId = listing.iUid;
  return result;
}
