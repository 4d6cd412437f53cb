// The lists of the issue-market pages: the timer refresh of orders, trades
// and positions (with the holdings' market value), and the account re-query.
#include <cmath>
#include <map>

#include "base/TickCount.h"
#include "base/Trace.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "TradeFrame.h"
#include "session/ClientComm.h"
#include "session/ClientConfig.h"
#include "session/DataProcess.h"
#include "session/SlDataStore.h"

namespace {
// The current price of a goods from the quote list, looked up once per code:
// the last price, or the previous close before the first deal. 0 when the
// list has no row for the code.
int32_t ListPrice(CSlChart& chart, std::map<std::string, int32_t>& table, const std::string& code) {
  // The table lives for one refresh, as both callers create a new one, so prices are not carried
  // over to the next pass.
  auto known = table.find(code);
  if (known != table.end()) return known->second;
  stuSlQuoteRow row;
  if (!chart.GetGoodsRecord(code, row)) return 0;
  const auto price = static_cast<int32_t>(row.quote.uiLast != 0 ? row.quote.uiLast : row.quote.uiPreClose);
  table.emplace(code, price);
  return price;
}
}  // namespace

// Copies the holdings under m_cs, then asks the chart for prices without the lock. Prices go into
// the copies only, and a price of 0 leaves iCurPrice as it was.
void CSlDataStore::FillHoldList(bool history) {
  auto chart = Chart();
  auto pages = Pages();
  if (!chart || !pages) return;
  std::vector<stuSlHold> holds;
  {
    std::lock_guard<std::mutex> lock(m_cs);
    for (const auto& [sn, hold] : history ? m_mapHisHold : m_mapHold) holds.push_back(hold);
  }
  std::map<std::string, int32_t> prices;
  for (stuSlHold& hold : holds)
    if (const int32_t price = ListPrice(*chart, prices, hold.szGoodsCode)) hold.iCurPrice = price;
  pages->FillList(history ? ESlList::HisHolds : ESlList::Holds, holds);
}

// Redraws what changed since the last call. Without pages it returns before touching the flags, so
// the changes stay pending. A nonzero force concerns the positions alone, whose value moves with
// the quotes even when no row has changed.
void CSlDataStore::RefreshDirtyLists(int force) {
  auto pages = Pages();
  if (!pages) return;
  uint32_t t0 = base::GetTickCount();
  // The flag is cleared before the rows are copied. In the opposite order, an order filed between
  // the two steps would lose its redraw.
  if (m_bOrderDirty.exchange(false)) {
    const std::vector<stuSlOrder> orders = Orders();
    std::vector<stuSlOrder> cancellable;
    for (const stuSlOrder& order : orders)
      if (order.iOrderStatus == '1' || order.iOrderStatus == '7') cancellable.push_back(order);
    pages->FillOrderLists(cancellable, orders);
  }
  const uint32_t t1 = base::GetTickCount();
  if (m_bTradeDirty.exchange(false)) pages->FillTradeList(Trades());
  const uint32_t t2 = base::GetTickCount();
  // The exchange stands first in the condition, so a forced pass clears the flag too and the next
  // timer call does not repeat the work.
  if ((m_bHoldDetailDirty.exchange(false) || force != 0)) {
    auto chart = Chart();
    if (chart) {
      std::map<std::string, int32_t> prices;
      std::vector<stuSlHoldDetail> holds = HoldDetails();
      double value = 0;
      for (stuSlHoldDetail& hold : holds) {
        if (const int32_t price = ListPrice(*chart, prices, hold.szGoodsCode)) hold.iCurPrice = price;
        auto goods = FindGoods(hold.szGoodsCode);
        // When the goods is not known, the position's own decimals are used, with a unit of 1 and
        // no issue price to fall back on.
        const int d = goods ? goods->iMinDecimal : static_cast<int>(hold.iMinDecimal);
        const double issuePrice = goods ? goods->iIssuePrice : 0;
        const double unit = goods ? goods->dbAgreeUnit : 1;
        // The quote price is an integer without its decimal point: 12345 with 2 decimals is
        // 123.45. Amounts of 6 held, 3 limited and 1 frozen with a unit of 5 then add 6172.5.
        // Without a quote the issue price stands in, and a price below 0.0001 adds nothing.
        const double price = hold.iCurPrice != 0 ? hold.iCurPrice / std::pow(10.0, d) : issuePrice;
        if (price >= 0.0001) value += (hold.dbHoldAmount + hold.dbLimitAmount + hold.dbFreezeAmount) * price * unit;
      }
      pages->FillHoldDetailList(holds);
      {
        std::lock_guard<std::mutex> lock(m_cs);
        // Stored before RefreshFundViews so the equity text includes the new value. SetFundFrom
        // keeps this field when a server fund arrives.
        m_fund.dbHoldValue = value;
      }
      RefreshFundViews();
    }
  }
  const uint32_t t3 = base::GetTickCount();
  // Unsigned subtraction keeps the durations right even when the tick counter wraps between two
  // readings.
  base::OutputDebugString("====》》》》单据刷新时间WT:" + std::to_string(t1 - t0) + "  CHJ:" + std::to_string(t2 - t1) +
                          " CHC:" + std::to_string(t3 - t2) + "\r\n");
}

// The page queries need pages, but the direct requests go out without them, so the store can fill
// before a page exists.
void CSlDataStore::RefreshAccountPages() {
  auto pages = Pages();
  if (pages) {
    pages->DoQuery("CJyNode7");
    pages->DoQuery("CJyNode8");
    pages->DoQuery("CJyNode9");
  }
  QX::TRADE::OUTSTRUCT_PROTO::SLOutEntrutPlanReq plans;
  plans.set_ssgoodscode("");
  SendTradeHead(200001, &plans);
  if (pages) pages->DoQuery("CTgNode3");
  QX::TRADE::OUTSTRUCT_PROTO::SLOutQueryDeliveryReq deliveries;
  std::string userId;
  if (m_pComm != nullptr && m_pComm->Session() != nullptr) {
    // The user id is copied under the session lock and parsed after its release.
    std::lock_guard<base::CriticalSection> lock(m_pComm->Session()->m_csData);
    userId = m_pComm->Session()->m_strUserId;
  }
  deliveries.set_iuid(ParseTradeUserId(userId));
  SendTradeHead(200083, &deliveries);
  SendTradeHead(200044);
  SendTradeHead(200063);
}

// Without a configuration the current settings stay in force.
void CSlDataStore::LoadOrderSettings() {
  if (!m_pConfig) return;
  const stuOrderSettings s = m_pConfig->LoadOrderSettings();
  EntrustAfterClear = s.iEntrustAfterClear;
  EntrustBeforTip = s.iEntrustBeforTip;
  EntrustResTip = s.iEntrustResTip;
  EntrustCancleBeforTip = s.iEntrustCancleBeforTip;
  LockTm = s.iLockTm;
}
