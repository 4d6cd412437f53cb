#include "account/DuiHistoryDlg.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "account/AccountSupport.h"
#include "account/SaveFileDlg.h"
#include "dialogs/HistoryPeriod.h"
#include "dialogs/ListingForms.h"
#include "dui/DlgBase.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"
#include "dui/DuiTabCtrl.h"
#include "session/CodeInfo.h"
#include "session/DataProcess.h"
#include "session/LtCodeTexts.h"
#include "session/LtDataStore.h"
#include "session/PriceFunctions.h"
#include "session/commands/AccountRequests.h"
#include "toolkit/UnsentBox.h"

namespace {

const char* const kGrids[] = {"gridctrl_closeorder", "gridctrl_funds", "gridctrl_moneyinout"};
const char* const kTotals = "合计：";
constexpr Color kColumnText = Color::Argb(0xF8, 0xC8, 0xC8, 0xC8);
constexpr Color kHiddenText = Color::Argb(0xFF, 0xC8, 0xC8, 0xC8);
constexpr Color kRise = Color::Argb(0xFF, 0xFF, 0x00, 0x00);
constexpr Color kFall = Color::Argb(0xFF, 0x00, 0xFF, 0x00);
constexpr Color kFlat = Color::Argb(0xFF, 0xFF, 0xFF, 0xFF);

std::string Money(double hundredths) { return FormatTicks("0.00", hundredths, 2); }

// Hundredths as "-1234.56", exact for any 64-bit count.
std::string HundredthsText(int64_t h) {
  const bool negative = h < 0;
  const uint64_t a = negative ? 0 - static_cast<uint64_t>(h) : static_cast<uint64_t>(h);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%llu.%02llu", negative && a != 0 ? "-" : "",
                static_cast<unsigned long long>(a / 100), static_cast<unsigned long long>(a % 100));
  return buf;
}

Color SignColor(int64_t h, Color zero) { return h > 0 ? kRise : h < 0 ? kFall : zero; }

int AppendRow(CDuiGridCtrl& grid, const std::string& id) { return grid.InsertRow(-1, id); }

// "YYYY-MM-DD" as the date edits show it.
std::optional<std::chrono::year_month_day> ParseDate(const std::string& text) {
  int y = 0;
  unsigned m = 0, d = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d-%u-%u%c", &y, &m, &d, &tail) != 3) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
  if (!date.ok()) return std::nullopt;
  return date;
}

}  // namespace

int64_t ToHundredths(double value) { return std::llround(value); }

std::string FormatFileStamp(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
  return buf;
}

ExcelRows CopyGridTexts(const CDuiGridCtrl& grid) {
  ExcelRows rows;
  const int columns = grid.GetColumnCount();
  std::vector<std::string> titles;
  for (int c = 0; c < columns; ++c) {
    GridColumnInfo info;
    titles.push_back(grid.GetColumnInfo(c, info) ? info.title : "");
  }
  rows.push_back(std::move(titles));
  for (int r = 0; r < grid.GetRowCount(); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < columns; ++c) row.push_back(grid.GetSubItemText(r, c));
    rows.push_back(std::move(row));
  }
  return rows;
}

CDuiHistoryDlg::~CDuiHistoryDlg() {
  if (!m_bReceiving) return;
  m_pStore->Session().ReleaseReceiver(&CDataProcess::m_pHistoryRecv, &m_receiver, m_pPrevReceiver);
}

CDuiGridCtrl* CDuiHistoryDlg::Grid(int tab) const {
  if (m_pDlg == nullptr) return nullptr;
  return dynamic_cast<CDuiGridCtrl*>(m_pDlg->GetControl(kGrids[tab >= 0 && tab < 2 ? tab : 2]));
}

void CDuiHistoryDlg::OnInit() {
  if (m_pDlg == nullptr) return;
  CDataProcess& session = m_pStore->Session();
  if (CDuiGridCtrl* grid = Grid(0)) {
    InsertOrderColumns(*grid);
    // The last order answer shows again in a new dialog.
    FillOrderGrid(session.HistoryCopy().vecOrders);
  }
  if (auto* tabs = dynamic_cast<CDuiTabCtrl*>(m_pDlg->GetControl("tabctrl.history"))) {
    tabs->SetSelectItem(1);
    tabs->SetSelectItem(0);
    m_pDlg->LayoutControls();
  }
  ApplyHistoryPeriod(*m_pDlg, "radio_button_1", std::time(nullptr), "his_nw1", "his_nw2");
  m_pPrevReceiver = session.ExchangeReceiver(&CDataProcess::m_pHistoryRecv, &m_receiver);
  m_bReceiving = true;
  RaiseTopmost();
}

LRESULT CDuiHistoryDlg::OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                                     LPARAM lParam) {
  if (LRESULT r = CDuiHandler::OnDuiMessage(uID, strName, uMsg, wParam, lParam)) return r;
  if (uMsg == MSG_HISTORY) return OnHistoryReply();
  if (m_pDlg == nullptr) return 0;
  if (strName == "ok" && uMsg == MSG_BUTTON_UP) return SendQuery();
  if (strName == "tabctrl.history" && uMsg == MSG_BUTTON_SELECT)
    return HistoryTabSelect(*m_pDlg, static_cast<int>(wParam), m_iTab);
  if (strName.rfind("radio_butt", 0) == 0 && uMsg == MSG_BUTTON_UP) {
    ApplyHistoryPeriod(*m_pDlg, strName, std::time(nullptr), "his_nw1", "his_nw2");
    return 1;
  }
  if (strName == "btn.close" && uMsg == MSG_BUTTON_UP) {
    Close();
    return 1;
  }
  if (strName == "OutPut" && uMsg == MSG_BUTTON_UP) return ExportToExcel();
  return 0;
}

int CDuiHistoryDlg::SendQuery() {
  const std::string start = Text("his_nw1");
  const std::string end = Text("his_nw2");
  const auto startDate = ParseDate(start);
  const auto endDate = ParseDate(end);
  if (!startDate || !endDate) return Refuse("请输入正确的日期，格式为 年-月-日（如 2026-12-01）。");
  if (std::chrono::sys_days{*startDate} > std::chrono::sys_days{*endDate})
    return Refuse("开始日期必须小于等于结束日期.");
  CDataProcess& session = m_pStore->Session();
  stuHistoryQuery query;
  // A query the link cannot carry is not sent: the person is told and the
  // dialog stays open to ask again.
  if (session.TradeLinkDown()) {
    TellUnsent(E_SendResult::LinkDown, m_pDlg);
    return 1;
  }
  query.iUid = session.StoreUserId();
  query.szStartTradingDay = FormatDate(*startDate);
  query.szEndTradingDay = FormatDate(*endDate);
  const E_HistoryKind kind = m_iTab == 0   ? HISTORY_ORDERS
                             : m_iTab == 1 ? HISTORY_FUND_FLOW
                                           : HISTORY_IN_OUT;
  TellUnsent(CAccountRequests(session).QueryHistory(kind, query), m_pDlg);
  return 1;
}

int CDuiHistoryDlg::OnHistoryReply() {
  // Each kind's last answer stays in the session; answers can outrun their
  // notices, so every notice refreshes all three grids.
  CDataProcess& session = m_pStore->Session();
  const stuHistoryCopy history = session.TakeHistory();
  FillOrderGrid(history.vecOrders);
  FillFundFlowGrid(history.vecFundFlows);
  FillInOutGrid(history.vecInOutFunds);
  return 1;
}

void CDuiHistoryDlg::InsertOrderColumns(CDuiGridCtrl& grid) const {
  if (grid.GetColumnCount() > 0) return;
  CDataProcess& session = m_pStore->Session();
  const bool fees = session.UserCopy().strType == "1";
  const int showCloseCharge = session.SwitchesCopy().iDisplayCharegM;
  const auto X = [](const char* t) { return DuiSystem::ExpandStringRefs(t); };
  const auto S = [](const char* t) { return DuiSystem::GetString(t); };
  using A = DuiAlign;
  const struct {
    std::string title;
    int width;
    A align;
  } columns[] = {
      {X("[GOODSCODE]"), 69, A::Default},
      {X("[GOODSNAME]"), 89, A::Default},
      {X("[Create_Order]单号"), 69, A::Default},
      {X("[Create_Order]时间"), 175, A::Default},
      {X("[Create_Order]价格"), 85, A::Default},
      {X("[Direction_BS]"), 95, A::Center},
      {X("[Create_Order]数量"), 59, A::Right},
      {X("[HOLDPRICE]"), 69, A::Right},
      {X("[CLOSENO]"), 69, A::Right},
      {X("[CLOSEVOLUME]"), 59, A::Right},
      {X("[CLOSEPRICE]"), 69, A::Right},
      {X("[CLOSETIME]"), 131, A::Center},
      {S("CLOSEPROFIT"), 69, A::Right},
      {fees ? X("[Open_Order]") + S("CHARGE") : "", fees ? 89 : 1, fees ? A::Right : A::Default},
      {S("SUMSWAP"), 69, A::Right},
      {fees ? "平仓" + S("CHARGE") : "", fees && showCloseCharge != 0 ? 89 : 1,
       fees ? A::Right : A::Default},
      {X("[Open_Order]备注"), 121, A::Default},
      {X("[CLOSE]备注"), 141, A::Default},
  };
  int i = 0;
  for (const auto& c : columns) {
    const bool hidden = !fees && (i == 13 || i == 15);
    grid.InsertColumn(i++, c.title, c.width, hidden ? kHiddenText : kColumnText, c.align);
  }
}

void CDuiHistoryDlg::FillOrderGrid(const std::vector<stuOrder>& orders) {
  CDuiGridCtrl* grid = Grid(0);
  if (grid == nullptr) return;
  struct Goods {
    std::string name;
    int decimals;
  };
  std::unordered_map<std::string, std::optional<Goods>> listed;
  std::vector<std::pair<const stuOrder*, Goods>> shown;
  for (const stuOrder& o : orders) {
    auto [it, added] = listed.try_emplace(o.szGoodsCode);
    if (added)
      if (const std::optional<stuCodeInfo> g = m_pStore->Session().GoodsCopy(o.szGoodsCode))
        it->second = Goods{g->strName, g->iMinDecimal};
    if (it->second) shown.push_back({&o, *it->second});
  }
  const std::string buy = DuiSystem::ExpandStringRefs("[BUY]");
  const std::string sell = DuiSystem::ExpandStringRefs("[SELL]");
  std::lock_guard<std::recursive_mutex> rows(grid->RowLock());
  grid->ClearItems();
  for (const auto& [o, g] : shown) {
    const int r = AppendRow(*grid, o->szGoodsCode);
    const std::string cells[] = {
        o->szGoodsCode, g.name, std::to_string(o->iOpensn), o->szOrderTime,
        FormatTicks("", o->iOrderPrice, g.decimals), o->eDirection == 'b' ? buy : sell,
        FormatDecimal(false, o->dbOrderAmount, 2), FormatTicks("", o->iHolderPrice, g.decimals),
        std::to_string(o->iCloseSn), FormatDecimal(false, o->dbCloseAmount, 2),
        FormatTicks("", o->iClosePrice, g.decimals), o->szCloseTime, Money(o->iPl),
        Money(o->iOpenCharge), Money(o->iSumSwap), Money(o->iCloseCharge), o->szOpenRemarkets,
        o->szCloseRemarks};
    for (int c = 0; c < 18; ++c) grid->SetSubItem(r, c, cells[c]);
  }
  // Every record of the answer counts, shown or not.
  int64_t amount = 0, pl = 0, openCharge = 0, swap = 0, closeCharge = 0;
  for (const stuOrder& o : orders) {
    amount += ToHundredths(o.dbCloseAmount * 100);
    pl += ToHundredths(o.iPl);
    openCharge += ToHundredths(o.iOpenCharge);
    swap += ToHundredths(o.iSumSwap);
    closeCharge += ToHundredths(o.iCloseCharge);
  }
  const int r = AppendRow(*grid, kTotals);
  grid->SetSubItem(r, 0, kTotals);
  grid->SetSubItem(r, 9, HundredthsText(amount));
  grid->SetSubItem(r, 12, HundredthsText(pl), SignColor(pl, kFlat));
  grid->SetSubItem(r, 13, HundredthsText(openCharge));
  grid->SetSubItem(r, 14, HundredthsText(swap));
  grid->SetSubItem(r, 15, HundredthsText(closeCharge));
}

void CDuiHistoryDlg::FillFundFlowGrid(const std::vector<stuUserFundFlow>& flows) {
  CDuiGridCtrl* grid = Grid(1);
  if (grid == nullptr) return;
  CSessionShell* const shell = m_pStore->Session().Shell();
  std::lock_guard<std::recursive_mutex> rows(grid->RowLock());
  grid->ClearItems();
  int64_t sum = 0;
  for (const stuUserFundFlow& f : flows) {
    const int r = AppendRow(*grid, f.szChangeTime);
    grid->SetSubItem(r, 0, f.szChangeTime);
    grid->SetSubItem(r, 1, Money(f.iChangeFund));
    grid->SetSubItem(r, 2, Money(f.iBalance));
    grid->SetSubItem(r, 3, GetLtFundFlowTypeText(f.eFundFlowType, shell));
    grid->SetSubItem(r, 4, std::to_string(f.iChangeSn));
    grid->SetSubItem(r, 5, f.szRemark);
    sum += ToHundredths(f.iChangeFund);
  }
  const int r = AppendRow(*grid, kTotals);
  grid->SetSubItem(r, 0, kTotals);
  grid->SetSubItem(r, 1, HundredthsText(sum), sum > 0 ? kRise : kFall);
}

void CDuiHistoryDlg::FillInOutGrid(const std::vector<stuUserInOutFund>& records) {
  CDuiGridCtrl* grid = Grid(2);
  if (grid == nullptr) return;
  CSessionShell* const shell = m_pStore->Session().Shell();
  std::lock_guard<std::recursive_mutex> rows(grid->RowLock());
  grid->ClearItems();
  int64_t net = 0;
  for (const stuUserInOutFund& f : records) {
    const bool out = f.eInoutType == '4' || f.eInoutType == '6';
    const bool in = f.eInoutType == '3' || f.eInoutType == '5';
    const int r = AppendRow(*grid, f.ssApplyTime);
    grid->SetSubItem(r, 0, f.ssApplyTime);
    grid->SetSubItem(r, 1, GetLtInOutTypeCell(f.eInoutType, shell));
    grid->SetSubItem(r, 2, HundredthsText(out ? -f.iAmount : f.iAmount));
    grid->SetSubItem(r, 3, GetLtInOutStatusCell(f.eExchStatus));
    grid->SetSubItem(r, 4, f.ssAuditTime);
    grid->SetSubItem(r, 5, std::to_string(f.iExchSn));
    grid->SetSubItem(r, 6, f.ssBankMsg);
    net += in ? f.iAmount : out ? -f.iAmount : 0;
  }
  const int r = AppendRow(*grid, kTotals);
  grid->SetSubItem(r, 0, kTotals);
  grid->SetSubItem(r, 2, HundredthsText(net));
}

int CDuiHistoryDlg::ExportToExcel() {
  ExcelRows rows;
  if (CDuiGridCtrl* grid = Grid(m_iTab)) {
    std::lock_guard<std::recursive_mutex> lock(grid->RowLock());
    if (grid->GetRowCount() > 0) rows = CopyGridTexts(*grid);
  }
  if (rows.size() < 2) {
    Refuse("当前页没有可导出的数据，请先查询。");
    return 1;
  }
  const auto path = AskSavePath(m_pDlg, "保存Excel文件", FormatFileStamp(std::time(nullptr)) + ".xlsx");
  if (!path) return 1;
  if (ExportGridToExcel(*path, rows, rows.size()) != 0)
    Refuse("导出失败：无法写入 " + *path + "，请检查文件夹是否存在并可写，或换一个位置保存。");
  return 1;
}
