/*
 * Turns the figures of a history report into display texts: labelled fund pairs, and a table
 * section for each kind of record that has entries. Empty lists give no section, so the result may
 * be empty. Rows are keyed from 0 but numbered from 1 in their first column, and in all sections
 * except the goods summary a totals row follows under the next key. Headers, row values and the
 * column indexes given to TotalsRow depend on each other by position, so a column added to one
 * must be added to all.
 */
#include <cmath>
#include <cstdio>

#include "account/DuiReportShowDlg.h"
#include "session/LtCodeTexts.h"
#include "session/PriceFunctions.h"
#include "session/ShellServices.h"

namespace {

std::string Fixed2(double v) {
  char buf[64];
  // Text longer than the buffer is cut, not written past its end.
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

std::string Price(double v, int decimals) { return FormatDecimal(true, v, decimals); }

// Sums of currency amounts kept in 64-bit hundredths: exact to the cent
// however many rows add up.
class CTotal {
 public:
  // Each amount is rounded to the cent before it is added, so a total matches the rounded amounts
  // in its rows: 0.125 twice adds 13 + 13 and shows 0.26, where the raw sum would show 0.25.
  void Add(double v) { m_hundredths += std::llround(v * 100); }
  // Blank when zero, as the report leaves empty totals.
  std::string Text() const { return m_hundredths == 0 ? "" : Fixed2(m_hundredths / 100.0); }
  // Shows a zero total as 0.00, for columns that must not be blank.
  std::string Fixed() const { return Fixed2(m_hundredths / 100.0); }

 private:
  int64_t m_hundredths = 0;
};

// Any code other than 'b' reads as a sale.
std::string Dir(char d) { return d == 'b' ? "买" : "卖"; }

// The wording comes from the skin. An unknown mode or a null shell gives an empty text.
std::string LimitKind(char mode, CSessionShell* shell) {
  const char* key = mode == '3' ? "[Limit_Buy]" : mode == '4' ? "[Stop_Buy]" : mode == '5' ? "[Limit_Sell]"
                    : mode == '6' ? "[Stop_Sell]" : nullptr;
  return key != nullptr && shell != nullptr ? shell->ExpandSkinText(key) : "";
}

std::string OrderStatus(char s) {
  switch (s) {
    case '1': return "未成交";
    case '2': return "已成交";
    case '3': return "已撤销";
    case '4': return "部分成交";
    default: return "";
  }
}

// The totals row: "合计" and the given cells, the rest empty.
std::vector<std::string> TotalsRow(std::size_t columns, std::initializer_list<std::pair<int, std::string>> cells) {
  // No index is checked here: there must be at least one column, and each given index must be
  // below the column count.
  std::vector<std::string> row(columns);
  row[0] = "合计";
  for (const auto& [c, text] : cells) row[c] = text;
  return row;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> BuildFundPairs(const stuReportFund& f) {
  const double risk = f.iUsed > 1e-8 ? (f.iBalance + f.iUsed + f.iFreeze + f.iCharge) / f.iUsed : 1e-8;
  // The order matters for display: CReportPage::SetPairs keeps it, and the page places three pairs
  // to a line from left to right.
  return {{"上日结存", Fixed2(f.iOpenBalance)},  {"利息收入", Fixed2(f.iInterest)},
          {"今日结余", Fixed2(f.iTodaybalance)}, {"出入金", Fixed2(f.iInFunds - f.iOutFunds)},
          {"延期费", Fixed2(f.iSwap)},           {"履约准备金", Fixed2(f.iUsed)},
          {"出入金手续费", Fixed2(f.iInOutCharge)}, {"冻结准备金", Fixed2(f.iFreeze)},
          {"交易手续费", Fixed2(f.iCharge)},     {"交收货款", Fixed2(f.iDeliveryFunds)},
          {"可用准备金", Fixed2(f.iBalance)},    {"结算盈亏", Fixed2(f.iFpl)},
          {"交收手续费", Fixed2(f.iDeliveryCharge)}, {"风险率", Fixed2(risk)},
          {"平仓盈亏", Fixed2(f.iPl)}};
}

std::vector<stuReportSection> BuildReportSections(const stuHisReport& r, CSessionShell* shell) {
  std::vector<stuReportSection> out;
  // Returns a reference into the growing vector. The next call may move the elements, so each
  // block below finishes its section before another is opened.
  const auto section = [&](const char* title, std::vector<std::string> header) -> stuReportSection& {
    out.push_back(stuReportSection{title, std::move(header), {}});
    return out.back();
  };
  if (!r.vecLimitOrders.empty()) {
    auto& s = section("限价单", {"序号", "商品代码", "限价单号", "限价时间", "方向", "限价类型", "限价数量",
                                 "限价价格", "止盈", "止损", "单据状态", "截止日期"});
    CTotal amount;
    int n = 0;
    for (const auto& o : r.vecLimitOrders) {
      s.rows[n] = {std::to_string(n + 1), o.szGoodsCode, std::to_string(o.iOpensn), o.szOrderTime,
                   Dir(o.eDirection), LimitKind(o.eOrderMode, shell), Fixed2(o.dbOrderAmount),
                   Price(o.iOrderPrice, o.iMinDecimal), Price(o.iTpPrice, o.iMinDecimal),
                   Price(o.iSlPrice, o.iMinDecimal), OrderStatus(o.eOrderStatus), o.szEndDate};
      amount.Add(o.dbOrderAmount);
      ++n;
    }
    // After the loop n equals the number of orders, so the totals come last: two orders take keys
    // 0 and 1, the totals key 2. Index 6 is the quantity column.
    s.rows[n] = TotalsRow(12, {{6, amount.Text()}});
  }
  if (!r.vecPositions.empty()) {
    auto& s = section("持仓单", {"序号", "商品代码", "建仓单号", "建仓时间", "方向", "建仓数量", "建仓价", "持仓价",
                                 "止盈", "止损", "结算价", "结算盈亏", "期间结算盈亏", "期间延期费", "期间手续费"});
    CTotal amount, clearPl, periodPl, swap, charge;
    int n = 0;
    for (const auto& o : r.vecPositions) {
      // Prices are formatted with the decimals of the order's own goods, while quantities and
      // money are given two.
      const int d = o.iMinDecimal;
      s.rows[n] = {std::to_string(n + 1), o.szGoodsCode, std::to_string(o.iOpensn), o.szOpenTime,
                   Dir(o.eDirection), Fixed2(o.dbOpenAmount), Price(o.iOpenPrice, d), Price(o.iHolderPrice, d),
                   Price(o.iTpPrice, d), Price(o.iSlPrice, d), Price(o.iClearPrice, d), Fixed2(o.iClearPl),
                   Fixed2(o.iPeriodClearPl), Fixed2(o.iPeriodSwap), Fixed2(o.iPeriodPlCharge)};
      amount.Add(o.dbOpenAmount);
      clearPl.Add(o.iClearPl);
      periodPl.Add(o.iPeriodClearPl);
      swap.Add(o.iPeriodSwap);
      charge.Add(o.iPeriodPlCharge);
      ++n;
    }
    // The quantity shows 0.00 when it sums to zero; the money columns are left blank in that case.
    s.rows[n] = TotalsRow(15, {{5, amount.Fixed()}, {11, clearPl.Text()}, {12, periodPl.Text()},
                               {13, swap.Text()}, {14, charge.Text()}});
  }
  if (!r.vecClosedOrders.empty()) {
    auto& s = section("平仓单", {"序号", "商品代码", "平仓单号", "平仓时间", "方向", "平仓数量", "平仓价", "建仓单号",
                                 "建仓价", "持仓价", "止盈", "止损", "平仓盈亏", "平仓手续费", "期间手续费"});
    CTotal amount, tp, sl, pl, closeCharge, charge;
    int n = 0;
    for (const auto& o : r.vecClosedOrders) {
      const int d = o.iMinDecimal;
      // Both numbers are listed: the closing one identifies the row, the opening one points back
      // to the position it closed.
      s.rows[n] = {std::to_string(n + 1), o.szGoodsCode, std::to_string(o.iCloseSn), o.szCloseTime,
                   Dir(o.eDirection), Fixed2(o.dbCloseAmount), Price(o.iClosePrice, d), std::to_string(o.iOpensn),
                   Price(o.iOpenPrice, d), Price(o.iHolderPrice, d), Price(o.iTpPrice, d), Price(o.iSlPrice, d),
                   Fixed2(o.iPl), Fixed2(o.iCloseCharge), Fixed2(o.iPeriodPlCharge)};
      amount.Add(o.dbCloseAmount);
      tp.Add(o.iTpPrice);
      sl.Add(o.iSlPrice);
      pl.Add(o.iPl);
      closeCharge.Add(o.iCloseCharge);
      charge.Add(o.iPeriodPlCharge);
      ++n;
    }
    s.rows[n] = TotalsRow(15, {{5, amount.Fixed()}, {10, tp.Text()}, {11, sl.Text()}, {12, pl.Text()},
                               {13, closeCharge.Text()}, {14, charge.Text()}});
  }
  if (!r.vecDeliveries.empty()) {
    auto& s = section("交收单", {"序号", "商品代码", "建仓单号", "建仓时间", "建仓价", "交收单号", "交收数量", "交收类型",
                                 "交收价", "交收款", "交收手续费", "交收时间", "期间手续费"});
    CTotal amount, funds, fee, charge;
    int n = 0;
    for (const auto& o : r.vecDeliveries) {
      const int d = o.iMinDecimal;
      // The closing fields of the record supply the delivery number, quantity and price, and the
      // status text is the same for every row.
      s.rows[n] = {std::to_string(n + 1), o.szGoodsCode, std::to_string(o.iOpensn), o.szOpenTime,
                   Price(o.iOpenPrice, d), std::to_string(o.iCloseSn), Fixed2(o.dbCloseAmount), "交收完",
                   Price(o.iClosePrice, d), Fixed2(o.iDeliveryFunds), Fixed2(o.iDeliveryCharge),
                   o.szDeliveryConfirmtime, Fixed2(o.iPeriodPlCharge)};
      amount.Add(o.dbCloseAmount);
      funds.Add(o.iDeliveryFunds);
      fee.Add(o.iDeliveryCharge);
      charge.Add(o.iPeriodPlCharge);
      ++n;
    }
    s.rows[n] = TotalsRow(13, {{6, amount.Text()}, {9, funds.Text()}, {10, fee.Text()}, {12, charge.Text()}});
  }
  if (!r.vecGoodsCollects.empty()) {
    // This section ends with its last goods row; no total is kept.
    auto& s = section("商品汇总", {"序号", "商品代码", "卖持仓", "买持仓", "结算盈亏", "平仓数量", "平仓盈亏",
                                   "交易手续费", "延期费", "交收数量", "交收货款", "交收手续费"});
    int n = 0;
    for (const auto& g : r.vecGoodsCollects) {
      s.rows[n] = {std::to_string(n + 1), g.ssGoodsCode, Fixed2(g.dbSellPosition), Fixed2(g.dbBuyPosition),
                   Fixed2(g.iClearPl), Fixed2(g.dbCloseAmount), Fixed2(g.iPl), Fixed2(g.iCharge),
                   Fixed2(g.iSwap), Fixed2(g.dbDeliveryAmount), Fixed2(g.iDeliveryFunds),
                   Fixed2(g.iDeliveryCharge)};
      ++n;
    }
  }
  if (!r.vecFundFlows.empty()) {
    auto& s = section("资金流水", {"序号", "操作时间", "支付类型", "起始金额", "变动额", "结余额", "流水号", "备注"});
    CTotal change;
    int n = 0;
    for (const auto& f : r.vecFundFlows) {
      // The starting amount is worked back from the balance after the change: a balance of 1200
      // after a change of 200 started at 1000, and a balance of 800 after -200 did too.
      s.rows[n] = {std::to_string(n + 1), f.szChangeTime, GetLtFundFlowTypeText(f.eFundFlowType, shell),
                   Fixed2(f.iBalance - f.iChangeFund), Fixed2(f.iChangeFund), Fixed2(f.iBalance),
                   std::to_string(f.iChangeSn), f.szRemark};
      change.Add(f.iChangeFund);
      ++n;
    }
    // Only the change column is summed; the starting amounts and balances stay empty in this row.
    s.rows[n] = TotalsRow(8, {{4, change.Text()}});
  }
  return out;
}
