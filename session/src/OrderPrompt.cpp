/*
 * Builds the prompt that tells the user which pending price, stop-loss and take-profit limits
 * apply to the order being entered or changed. The operation, the mode and the trade choose the
 * case, and the distances are point counts times the price step. The separate limit texts are also
 * stored in the session under m_csData, while the prices come from the caller's own copy of the
 * goods.
 */
#include <algorithm>

#include "session/DataProcess.h"
#include "session/PriceFunctions.h"

namespace {

std::string Expand(CSessionShell* shell, const std::string& key) {
  // Without a shell the key stands for itself, so the comparisons with kind and direction still
  // work on the bare keys.
  return shell != nullptr ? shell->ExpandSkinText(key) : key;
}

}  // namespace

std::string CDataProcess::FormatOrderPrompt(const std::string& kind, const std::string& operation, int mode,
                                            const std::string& direction, const std::string& trade, double price,
                                            stuCodeInfo goods) {
  const std::string limitBuy = Expand(m_pShell, "[Limit_Buy]");
  const std::string stopBuy = Expand(m_pShell, "[Stop_Buy]");
  const std::string stopSell = Expand(m_pShell, "[Stop_Sell]");
  const std::string buy = Expand(m_pShell, "[BUY]");
  const std::string sell = Expand(m_pShell, "[SELL]");
  const std::string theKind = kind.empty() ? limitBuy : kind;
  const bool buyKind = theKind == limitBuy || theKind == stopBuy;

  const int d = goods.iMinDecimal;
  const double t = goods.dbPriceStep;
  const double pb = goods.dbBuy;
  const double ps = goods.dbSell;
  // For example, 50 points at a step of 0.01 keep the limit 0.50 away from the price.
  const double tp = goods.iTpPt * t;
  const double sl = goods.iSlPt * t;
  auto f = [d](double v) { return FormatDecimal(true, v, d); };
  // A price not above kNoValue counts as missing, and the cases that need both prices then give an
  // empty prompt.
  const bool havePrices = pb > kNoValue && ps > kNoValue;

  std::string text1, text2, text3, result;
  auto pendingFirstHalf = [&] {
    const double ls = goods.iLimitorStopPt * t;
    if (theKind == limitBuy || theKind == stopSell)
      text3 = "<= " + f(ps - ls) + "  ";
    else
      text3 = ">= " + f(pb + ls) + "  ";
    result = "价位" + text3;
  };
  auto pendingSecondHalf = [&] {
    const double bs = goods.iBuyPt * t;
    const double ss = goods.iSellPt * t;
    // p2 is the opposite side's price at the moment the pending price is reached. For a buy at
    // 100.00 with bs 0.30 and ss 0.10 it is 99.80; with sl and tp of 0.50 the limits become <=
    // 99.30 and >= 100.50.
    const double p2 = buyKind ? price - bs + ss : price - ss + bs;
    // Taking the lower and the higher of the two keeps both limits outside the spread, whichever
    // way it lies.
    const double lo = std::min(price, p2);
    const double hi = std::max(price, p2);
    if (buyKind) {
      text2 = "<= " + f(lo - sl);
      text1 = ">= " + f(hi + tp) + " ";
    } else {
      text2 = ">= " + f(hi + sl);
      text1 = "<= " + f(lo - tp) + " ";
    }
    result += "止损 " + text2 + "  止盈 " + text1 + " ";
  };

  if (operation == "修改订单" && mode == 0) {
    // This case tests the order's price rather than the two quotes, and a direction other than
    // sell is handled as a buy.
    if (price > kNoValue) {
      if (direction == sell) {
        text2 = ">= " + f(pb + sl);
        text1 = "<= " + f(ps - tp) + " ";
      } else {
        text2 = "<= " + f(ps - sl);
        text1 = ">= " + f(pb + tp) + " ";
      }
      result = "止损 " + text2 + "   止盈 " + text1;
    }
  } else if (operation == "修改订单") {
    if (havePrices) {
      pendingFirstHalf();
      pendingSecondHalf();
    }
  } else if (havePrices) {
    if (operation == "挂单交易") {
      pendingFirstHalf();
      // Without an entered price only the allowed price range is shown.
      if (price > kNoValue) pendingSecondHalf();
    } else if (trade != "平仓") {
      text2 = "[" + sell + "] >= " + f(pb + sl) + "\r\n[" + buy + "]  <= " + f(ps - sl);
      text1 = "[" + sell + "] <= " + f(ps - tp) + "\r\n[" + buy + "]  >= " + f(pb + tp);
      result = "[" + sell + "] 止损>= " + f(pb + sl) + "   止盈<= " + f(ps - tp) + "    [" + buy + "] 止损<= " +
               f(ps - sl) + "   止盈>= " + f(pb + tp);
    }
  }

  {
    // All three texts are stored each time, empty where the case sets none, so no limit of an
    // earlier prompt remains.
    std::lock_guard<CriticalSection> lock(m_csData);
    m_strStopText1 = text1;
    m_strStopText2 = text2;
    m_strStopText3 = text3;
  }
  return "提示:" + result;
}
