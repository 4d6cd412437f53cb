/*
 * Computes profits for held orders from goods prices and returns order lists and totals as copies.
 * PricePositions and RepriceGoods write the profit into each order's iPl, from which the totals
 * are then taken; for a client account the floating sum also goes into the fund's iFpl. The
 * session methods hold m_csData throughout, so prices, rows and sums in one result agree.
 */
#include "session/SpotBook.h"

#include <cstdlib>
#include <mutex>

#include "session/DataProcess.h"
#include "session/PriceFunctions.h"

using Lock = std::lock_guard<base::CriticalSection>;

bool GoodsHasQuote(const stuCodeInfo& goods) {
  // Empty and "-" both mean no price; a known high or low is enough.
  auto known = [](const std::string& t) { return !t.empty() && t != "-"; };
  return known(goods.strHigh) || known(goods.strLow);
}

std::optional<double> PositionProfit(const stuOrder& order, const stuCodeInfo& goods, const std::string& closeText) {
  const double c = std::strtod(closeText.c_str(), nullptr);
  const double h = std::strtod(FormatTicks("", order.iHolderPrice, goods.iMinDecimal).c_str(), nullptr);
  // strtod gives 0 for empty or non-numeric text, so a missing price ends here instead of
  // producing a huge false profit.
  if (c <= 1e-8 || h <= 1e-8) return std::nullopt;
  double p = (c - h) * order.dbOpenAmount * goods.dbAgreeUnit;
  // Buying at 12 and closing at 12.5 with amount 2 and unit 10 gives 10; the other direction gives
  // -10.
  if (order.eDirection != 'b') p = -p;
  // Adding 0.0 turns a negative zero into plain zero, so it is not shown with a minus sign.
  return Round2(p) + 0.0;
}

std::string PositionCloseText(const stuOrder& order, const stuCodeInfo& goods) {
  // Without a quote the order's own price serves as the close price, so the profit comes out as 0.
  if (!GoodsHasQuote(goods)) return FormatTicks("", order.iHolderPrice, goods.iMinDecimal);
  return CloseSideText(order.eDirection, goods.strSell, goods.strBuy);
}

double FloatingProfit(const stuPositionTotals& totals) { return Round2(totals.pl) + 0.0; }

namespace {

// The rows of a list as a grid shows them: each row's record as its key finds it.
std::vector<stuOrder> RowsOf(const COrderList& list, bool openKeyed) {
  std::vector<stuOrder> rows;
  rows.reserve(list.size());
  for (const stuOrder& row : list)
    if (const stuOrder* rec = list.Find(openKeyed ? row.iOpensn : row.iCloseSn)) rows.push_back(*rec);
  return rows;
}

}  // namespace

void CDataProcess::PricePositions() {
  Lock lock(m_csData);
  for (const stuOrder& row : m_vecHoldOrders) {
    const stuCodeInfo* goods = FindCodeInfo(row.szGoodsCode);
    stuOrder* o = m_vecHoldOrders.Find(row.iOpensn);
    if (goods == nullptr || o == nullptr) continue;
    // An order that cannot be priced gets kNoProfit here, whereas RepriceGoods keeps the old iPl.
    o->iPl = PositionProfit(*o, *goods, PositionCloseText(*o, *goods)).value_or(kNoProfit);
  }
}

stuSpotBook CDataProcess::SpotBookCopy(bool clientAccount) {
  Lock lock(m_csData);
  stuSpotBook book;
  for (const COrderList* list : {&m_vecHoldOrders, &m_vecPendingOrders, &m_vecClosedOrders, &m_vecDeliveryOrders})
    for (const stuOrder& o : *list)
      if (const stuCodeInfo* goods = FindCodeInfo(o.szGoodsCode)) book.goods.emplace(o.szGoodsCode, *goods);
  // Must run before the sum and the row copies below, or both would carry old profits.
  PricePositions();
  // An ordinary client's floating profit is its positions' sum.
  if (clientAccount) m_stUserFund.iFpl = FloatingProfit(SumPositions(m_vecHoldOrders));
  book.positions = RowsOf(m_vecHoldOrders, true);
  book.pending = RowsOf(m_vecPendingOrders, true);
  book.closed = RowsOf(m_vecClosedOrders, false);
  book.delivered = RowsOf(m_vecDeliveryOrders, false);
  return book;
}

stuRepricing CDataProcess::RepriceGoods(const std::string& code, const std::string& sellText,
                                        const std::string& buyText, double contractUnit, bool clientAccount) {
  Lock lock(m_csData);
  stuRepricing out;
  if (const stuCodeInfo* goods = FindCodeInfo(code)) {
    out.bListed = true;
    stuCodeInfo priced = *goods;
    // The unit is changed in a copy, so the stored goods record keeps its own.
    priced.dbAgreeUnit = contractUnit;
    for (const stuOrder& row : m_vecHoldOrders) {
      if (row.szGoodsCode != code) continue;
      stuOrder* o = m_vecHoldOrders.Find(row.iOpensn);
      if (o == nullptr) continue;
      const std::optional<double> p = PositionProfit(*o, priced, CloseSideText(o->eDirection, sellText, buyText));
      if (p) o->iPl = *p;
      // The last field tells the caller whether iPl is newly computed or kept from before.
      out.positions.push_back({o->iOpensn, o->eDirection, o->iPl, p.has_value()});
    }
  }
  // Totals span all held orders, not just this code's, and are filled even if the code is not
  // listed.
  out.totals = SumPositions(m_vecHoldOrders);
  if (clientAccount) m_stUserFund.iFpl = FloatingProfit(out.totals);
  return out;
}

size_t CDataProcess::PositionCount() const {
  Lock lock(m_csData);
  return m_vecHoldOrders.size();
}

std::vector<stuMemberPositionRow> CDataProcess::MemberPositionsCopy() const {
  Lock lock(m_csData);
  std::vector<stuMemberPositionRow> rows;
  for (const stuGoodsPosition& p : m_vecMemberPositions) {
    auto goods = m_mapCodeInfo.find(p.szGoodsCode);
    // Rows need the decimals from the goods record, so positions without one are left out.
    if (goods != m_mapCodeInfo.end() && goods->second) rows.push_back({p, goods->second->iMinDecimal});
  }
  return rows;
}
