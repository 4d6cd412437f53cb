/*
 * Rebuilds the fund flow, goods, money in/out and notice grids from copies taken out of the
 * session, and places the marker under the selected tab. Each filler ignores a null grid, holds
 * the grid's row lock while it clears and refills, and calls UpdateControl last. Fund amounts
 * arrive in hundredths and become text through Money. OnGridTabSelect only asks the session for
 * data that has gone stale; it does not fill a grid itself.
 */
#include "shell/spot/AccountGrids.h"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "dui/DlgBase.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "session/PriceFunctions.h"
#include "shell/spot/SpotTexts.h"

namespace {

constexpr const char* kTotals = "合计：";

// The amount is in hundredths of the currency unit, so 12345 stands for 123.45.
std::string Money(double hundredths) { return FormatTicks("0.00", hundredths, 2); }
std::string Fixed2(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}
std::string Str(const char* key) { return DuiSystem::GetString(key); }

// Cells go to columns by their position in the list, so the list has to keep the order of the
// grid's headings.
void PutRow(CDuiGridCtrl* grid, const std::string& id, std::initializer_list<std::string> cells) {
  const int row = grid->InsertRow(-1, id);
  int c = 0;
  for (const std::string& text : cells) grid->SetSubItem(row, c++, text);
}

// The label serves both as the row's id and as the text of column 0; only the one summed column
// gets a figure and a colour.
void TotalsRow(CDuiGridCtrl* grid, int column, const std::string& text, Color color) {
  const int row = grid->InsertRow(-1, kTotals);
  grid->SetSubItem(row, 0, kTotals);
  grid->SetSubItem(row, column, text, color);
}

// A value outside these five leaves the cell empty instead of showing a wrong permission.
std::string TradeRightText(int right) {
  switch (right) {
    case 0: return "禁用";
    case 2: return "仅" + DuiSystem::ExpandStringRefs("[BUY]");
    case 6: return "仅" + DuiSystem::ExpandStringRefs("[SELL]");
    case 10: return "仅平仓";
    case 15: return "全部交易";
    default: return "";
  }
}

}  // namespace

// The first case is the number zero, not the character '0'. A '0' character matches no case and
// gives an empty text, like every other unknown code.
std::string FundFlowTypeText(char code) {
  switch (code) {
    case 0: return "其它";
    case '1': return Str("MONEYIN");
    case '2': return Str("MONEYOUT");
    case '3': return "盈亏";
    case '4': return "支付" + Str("SUMSWAP");
    case '5': return "收取" + Str("SUMSWAP");
    case '6': return "支付" + Str("CHARGE");
    case '7': return "收取" + Str("CHARGE");
    case '8': return "支付交割款";
    case '9': return "收取交割款";
    case 'A': return "支付交割费";
    case 'B': return "收取交割费";
    case 'C': return "支付出金手续费";
    case 'D': return "收取出金手续费";
    case 'E': return "收取利息";
    case 'F': return "支付利息";
    case 'G': return Str("FundsType1");
    case 'H': return Str("FundsType2");
    case 'I': return "银行对账调账入金";
    case 'J': return "银行对账调账出金";
    case 'K': return "强平冲正";
    case 'L': return "无负债结算盈亏";
    case 'M': return "冲正处理(出金)";
    case 'N': return "盈亏结转";
    case 'O': return "无负债结算盈亏结转";
    case 'P': return "支取银行手续费";
    default: return "";
  }
}

void FillFundFlowGrid(CDuiGridCtrl* grid, CDataProcess& session) {
  if (grid == nullptr) return;
  std::lock_guard lock(grid->RowLock());
  grid->ClearItems();
  // The seed is far below one hundredth, so it does not alter the two decimals shown. For an empty
  // list ValueColor gets 1e-8 rather than an exact zero.
  double total = 1e-8;
  for (const stuUserFundFlow& f : session.FundFlowsCopy()) {
    PutRow(grid, f.szChangeTime,
           {f.szChangeTime, Money(f.iChangeFund), Money(f.iBalance), FundFlowTypeText(f.eFundFlowType),
            std::to_string(f.iChangeSn), f.szRemark});
    total += f.iChangeFund;
  }
  TotalsRow(grid, 1, Money(total), ValueColor(total));
  grid->UpdateControl();
}

std::optional<std::string> FillGoodsInfoGrid(CDuiGridCtrl* grid, CDataProcess& session) {
  if (grid == nullptr) return std::nullopt;
  // The copy is taken before the row lock, so the grid is not held locked while the session is
  // asked.
  const std::vector<stuCodeInfo> goods = session.GoodsCopies();
  std::lock_guard lock(grid->RowLock());
  grid->ClearItems();
  for (const stuCodeInfo& g : goods)
    PutRow(grid, g.strCode,
           {g.strCode, g.strName, Fixed2(g.dbMinPerAmount), Fixed2(g.dbMaxPerAmount), Fixed2(g.dbMaxBuyPosition),
            Fixed2(g.dbMaxSellPosition), Fixed2(g.dbAgreeUnit), TradeRightText(g.iTradeRight)});
  grid->UpdateControl();
  // The result is the code of the second good, at index 1; a list of one good or none gives no
  // code.
  return goods.size() >= 2 ? std::optional<std::string>(goods[1].strCode) : std::nullopt;
}

void FillMoneyInOutGrid(CDuiGridCtrl* grid, CDataProcess& session) {
  if (grid == nullptr) return;
  std::lock_guard lock(grid->RowLock());
  grid->ClearItems();
  double total = 1e-8;
  for (const stuUserInOutFund& r : session.InOutFundsCopy()) {
    const char t = r.eInoutType;
    const std::string type = t == '1'   ? "签约"
                             : t == '2' ? "解约"
                             : t == '3' ? Str("MONEYIN")
                             : t == '4' ? Str("MONEYOUT")
                             : t == '5' ? Str("FundsType2")
                             : t == '6' ? Str("FundsType1")
                                        : "其它";
    // Amounts are stored without direction, so types '4' and '6' are shown negative. A deposit of
    // 50000 and a withdrawal of 20000 show as 500.00 and -200.00, and the total becomes 300.00.
    const bool out = t == '4' || t == '6';
    const char s = r.eExchStatus;
    const std::string state = s == '0' ? "已受理" : s == '1' ? "已审核" : s == '2' ? "支付完成" : s == '3' ? "作废" : "其它";
    PutRow(grid, r.ssApplyTime,
           {r.ssApplyTime, type, Money(out ? -double(r.iAmount) : double(r.iAmount)), state, r.ssAuditTime,
            std::to_string(r.iExchSn), r.ssAuditRemark, r.ssBankMsg});
    // Only types '3' to '6' move the total; a row of another type shows its amount without
    // counting.
    if (t == '3' || t == '5') total += double(r.iAmount);
    if (out) total -= double(r.iAmount);
  }
  const int row = grid->InsertRow(-1, kTotals);
  grid->SetSubItem(row, 0, kTotals);
  grid->SetSubItem(row, 2, Money(total));
  grid->UpdateControl();
}

void FillNoticeGrid(CDuiGridCtrl* grid, CDataProcess& session) {
  if (grid == nullptr) return;
  const std::vector<stuUserNotice> titles = session.NoticeTitlesCopy();
  std::lock_guard lock(grid->RowLock());
  grid->ClearItems();
  for (const stuUserNotice& n : titles)
    PutRow(grid, std::to_string(n.iNoticeId),
           {std::to_string(n.iNoticeId), n.ssCda, n.ssTitle, n.eNoticetype == '1' ? "必读" : "普通", n.ssPublisher,
            n.eNoticeStatus == '0' ? "未读" : "已读"});
  grid->UpdateControl();
}

// Returns the index once the marker is placed. Without a marker control it returns nothing and
// sends no request either.
std::optional<int> OnGridTabSelect(CDlgBase* dlg, CDataProcess& session, int index, const stuTabSwitches& sw) {
  CControlBase* marker = dlg->GetControl("tabselect");
  if (marker == nullptr) return std::nullopt;
  // Both shifts test the original index, not the reduced k, so they do not influence each other.
  // With dispGoods set and isDisplayDelivery 0, index 8 goes to slot 6, and the marker's pos is
  // "546,30,636,36".
  int k = index;
  if (sw.dispGoods != 0 && index > 6) --k;
  if (sw.isDisplayDelivery == 0 && index > 4) --k;
  const int x = 91 * k;
  char pos[64];
  std::snprintf(pos, sizeof pos, "%d,%d,%d,%d", x, 30, x + 90, 36);
  marker->SetAttribute("pos", pos);
  dlg->LayoutControls();
  // The flags are read once, before any request goes out, and a request needs both its own tab and
  // its own flag.
  const stuStaleTabs stale = session.StaleTabs();
  const bool flow = index == 6 && stale.bFundFlow;
  const bool inOut = index == 8 && stale.bInOut;
  const bool notices = index == 9 && stale.bNotices;
  // The requests go out without the session's lock, and as the tab shows:
  // without a box, the window's link icon tells of a dead link.
  if (flow) session.RequestFundFlow();
  if (inOut) session.RequestInOutFunds();
  if (notices) session.RequestNoticeTitles();
  return index;
}
