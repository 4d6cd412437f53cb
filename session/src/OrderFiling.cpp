/*
 * Sorts incoming order rows into the history, closed, delivery, hold and pending lists, and sums
 * the hold list into one row per direction and goods code. An order moves between lists by its
 * iOpensn: filing it in one removes it from the list it has left. The lists and the sums are
 * guarded by m_csData, which each method here takes for itself.
 */
#include <cstdlib>
#include <string>

#include "base/Trim.h"
#include "session/DataProcess.h"

namespace {

bool IsOneOf(char c, const char* set) {
  // The closing zero is not compared, so a c of 0 matches no set.
  for (; *set != 0; ++set)
    if (c == *set) return true;
  return false;
}

// A closing trade that the user did not start himself: take-profit, stop-loss,
// system close or cut by close operator, or a position opened by another party.
bool ClosedByOther(const stuOrder& row) {
  if (row.eTradeType != '2') return false;
  if (IsOneOf(row.eCloseOperatorType, "679A")) return true;
  // The opener decides only when the row names no close operator.
  return row.eCloseOperatorType == 0 && IsOneOf(row.eOpenOperatorType, "23459");
}

}  // namespace

// The two flags are only ever set to 1 here, so a caller can gather them over many rows after
// clearing them once. A history row can set closeByOther but never closeSeen, and it leaves the
// current lists alone.
int64_t CDataProcess::FileOrder(const stuOrder& row, int history, int& closeSeen, int& closeByOther) {
  if (ClosedByOther(row)) closeByOther = 1;
  std::lock_guard<CriticalSection> lock(m_csData);
  if (history) {
    m_vecHisOrders.push_back(row);
  } else if (row.eTradeType == '2') {
    m_vecClosedOrders.Replace(row);
    m_vecHoldOrders.Remove(row.iOpensn);
    closeSeen = 1;
  } else if (row.eTradeType == '3') {
    m_vecDeliveryOrders.Replace(row);
    m_vecHoldOrders.Remove(row.iOpensn);
  } else if (row.eOrderStatus == '2') {
    m_vecHoldOrders.Replace(row);
    m_vecPendingOrders.Remove(row.iOpensn);
  } else {
    // A pending row is taken out first in any case; status '3' then leaves it out, while other
    // statuses put the new row at the end.
    m_vecPendingOrders.Remove(row.iOpensn);
    if (row.eOrderStatus != '3') m_vecPendingOrders.Replace(row);
  }
  return row.iOpensn;
}

int64_t CDataProcess::RemovePendingOrder(int64_t orderNumber) {
  std::lock_guard<CriticalSection> lock(m_csData);
  m_vecPendingOrders.Remove(orderNumber);
  return orderNumber;
}

stuOrder CDataProcess::FindHoldOrder(int64_t orderNumber) {
  std::lock_guard<CriticalSection> lock(m_csData);
  const stuOrder* row = m_vecHoldOrders.Find(orderNumber);
  // The row is copied under the lock, so the caller holds no pointer into the list. An unknown
  // number gives a default order.
  return row != nullptr ? *row : stuOrder();
}

void CDataProcess::ClearCurrentOrders() {
  std::lock_guard<CriticalSection> lock(m_csData);
  m_vecHoldOrders.Clear();
  m_vecPendingOrders.Clear();
  m_vecDeliveryOrders.Clear();
  m_vecClosedOrders.Clear();
}

void CDataProcess::AddMemberPosition(const stuGoodsPosition& position) {
  std::lock_guard<CriticalSection> lock(m_csData);
  m_vecMemberPositions.push_back(position);
}

void CDataProcess::SummarizePositions() {
  std::lock_guard<CriticalSection> lock(m_csData);
  m_mapPositionSum.clear();
  for (const stuOrder& p : m_vecHoldOrders) {
    auto goodsIt = m_mapCodeInfo.find(p.szGoodsCode);
    // Positions in goods without a record are left out of the sums.
    if (goodsIt == m_mapCodeInfo.end()) continue;
    const stuCodeInfo& goods = *goodsIt->second;
    const int d = goods.iMinDecimal;
    // k is 10 to the power d and turns stored price counts into prices: with d = 2, 12345 becomes
    // 123.45.
    double k = 1;
    for (int i = 0; i < d; ++i) k *= 10;
    const std::string key(base::Trim(std::string(1, p.eDirection) + p.szGoodsCode));
    const double current = std::strtod((p.eDirection == 's' ? goods.strBuy : goods.strSell).c_str(), nullptr);
    // With a current price of 124.45, a holding count of 12345, d = 2, volume 2 and unit 10, the
    // result is 1.00 * 2 * 10 = 20, or -20 for direction 's'.
    auto floatPl = [&](double holding, double volume) {
      const double pl = (current - holding / k) * volume * goods.dbAgreeUnit;
      return p.eDirection == 's' ? -pl : pl;
    };
    auto it = m_mapPositionSum.find(key);
    if (it == m_mapPositionSum.end()) {
      stuPositionSum row;
      row.strCode = p.szGoodsCode;
      row.strName = goods.strName;
      row.iMinDecimal = d;
      row.cDirection = p.eDirection;
      row.dbVolume = p.dbOpenAmount;
      row.dbAvgOpenPrice = p.iOpenPrice;
      row.dbAvgHoldPrice = p.iHolderPrice;
      row.dbCurPrice = current;
      row.dbFloatPl = floatPl(p.iHolderPrice, p.dbOpenAmount);
      row.dbOpenCharge = p.iOpenCharge;
      row.dbSwap = p.iSumSwap;
      m_mapPositionSum.emplace(key, std::move(row));
    } else {
      stuPositionSum& e = it->second;
      const double v = p.dbOpenAmount;
      const double w = e.dbVolume;
      // Rows without volume leave the averages as they are rather than make them NaN.
      if (v + w != 0) {
        // The averages are weighted by volume and need the old dbVolume, so they come before it is
        // updated. Volume 1 at 100 joined by volume 3 at 200 gives (600 + 100) / 4 = 175.
        e.dbAvgOpenPrice = (p.iOpenPrice * v + w * e.dbAvgOpenPrice) / (v + w);
        e.dbAvgHoldPrice = (p.iHolderPrice * v + w * e.dbAvgHoldPrice) / (v + w);
      }
      e.dbVolume = w + v;
      e.dbCurPrice = current;
      // The profit is worked out anew from the merged average and total volume, so both must be
      // current by now.
      e.dbFloatPl = floatPl(e.dbAvgHoldPrice, e.dbVolume);
      e.dbOpenCharge += p.iOpenCharge;
      e.dbSwap += p.iSumSwap;
    }
  }
}
