// The issue-market area's commands: its three layouts (maximised quotes,
// quotes with the trading page, quotes with the lock page), the shortcut
// buttons above the trading pages, the chart buttons, the chart's context
// menus and their items, the goods page and the quick order dialog.
#include <strings.h>

#include "MainEventSink.h"
#include "account/ViewerDialogs.h"
#include "base/Gbk.h"
#include "charts/ChartRequests.h"
#include "dui/ControlBase.h"
#include "dui/DlgBase.h"
#include "dui/DuiMenu.h"
#include "dui/DuiSystem.h"
#include "pages/FsQuickOrder.h"
#include "pages/JyOrderNode.h"
#include "pages/PanelPages.h"
#include "session/DataProcess.h"
#include "session/MarketStores.h"
#include "session/SlDataStore.h"
#include "session/sl/SlChart.h"
#include "shell/IssueAreaRules.h"
#include "shell/MainActions.h"
#include "shell/MainHandler.h"
#include "shell/MainIssueArea.h"
#include "shell/MainLayout.h"
#include "shell/SlChartRequests.h"
#include "shell/SlChartView.h"
#include "zelkova/FormulaFace.h"

namespace {

// One value for the whole process: a new main window keeps the layout.
std::atomic<int> g_slQuoteMaximised{0};

constexpr int kChartCount = 200, kLastPeriod = 999, kKeepPeriod = 998, kMarketIssue = 3;

bool SameText(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

void ShowControl(CControlBase* c, bool shown) {
  if (c != nullptr) c->SetVisible(shown ? TRUE : FALSE);
}

// The indicator names of the chart's K-line are the formula store's, except
// the price line's own moving average.
std::string FormulaName(std::string name) {
  // "KLINEMA" becomes "MA" and other names keep their text; either way the result is GBK, the
  // encoding the formula calls below are given.
  if (const std::size_t at = name.find("KLINEMA"); at != std::string::npos)
    name.replace(at, 7, "MA");
  return base::Utf8ToGbk(name);
}

}  // namespace

// A non-zero toggle flips the stored layout and ignores show; otherwise show 0 maximises the
// quotes and any other value restores the lower area. lock matters only for a restored layout: (0,
// 1, 0) ends on the trading page, (0, 1, 1) on the lock page.
void CMainIssueArea::SwitchSLPage(int toggle, int show, int lock) {
  // Held for the whole switch, so the stored layout, the quote area's position and the visible
  // pages change together even when two threads switch.
  std::lock_guard<std::recursive_mutex> guard(m_main.m_slSwitchMutex);
  const int maximised =
      toggle != 0 ? (g_slQuoteMaximised.load() == 0 ? 1 : 0) : (show == 0 ? 1 : 0);
  g_slQuoteMaximised = maximised;
  m_main.m_layout->SetPosition("QuoteSL", maximised != 0 ? "1,33,-1,-27" : "1,33,-1,-365");
  ShowControl(m_main.GetControl("TradeSL"), maximised == 0);
  // The lower area is hidden as a whole, so its pages stay untouched here; the next restore sets
  // them anew.
  if (maximised != 0) return;
  ShowControl(m_main.GetControl("SLTradePage"), lock == 0);
  ShowControl(m_main.GetControl("SLLockPage"), lock == 1);
  // Everything is hidden first, so an unlocked restore starts on the buy page and not on whichever
  // page was open before.
  m_main.m_nav.HideAll();
  auto pages = SlPages();
  if (pages) pages->HidePages();
  // While locked no tree or page shows, even behind the lock page.
  if (lock != 0 || m_main.GetControl("Tree1") == nullptr) return;
  SelectNav(NavCategory(1), "买入");
  SetNavTitle("买入");
  if (pages) pages->ShowPage("买入");
}

bool CMainIssueArea::UnlockIssueArea() {
  auto* edit = dynamic_cast<CControlBaseFont*>(m_main.GetControl("lock_edt"));
  if (edit == nullptr) return false;
  std::string typed = edit->GetTitle();
  // The field is emptied before the check, so the typed password does not stay in it after a
  // failure either.
  edit->SetTitle("");
  const int mode = m_main.m_pSession->SwitchesCopy().iEncryptionMode;
  const std::string account = m_main.m_pSession->UserCopy().strAccount;
  if (!UnlockPasswordMatches(std::move(typed), mode, account, m_main.m_pSession->LoginPasswordDigest())) {
    DuiSystem::MessageBox(nullptr, "密码错误，请重新输入!", "", MB_ICONINFORMATION);
    return false;
  }
  // The layout changes before the flag is cleared: while the flag is still 1, the exchange in
  // LockIssueAreaNow fails, so a new lock cannot cut in halfway through.
  SwitchSLPage(0, 1, 0);
  m_iSlLocked = 0;
  return true;
}

void CMainIssueArea::LockIssueAreaNow() {
  // A lock time of zero or less turns locking off altogether, for chart button 17 as well.
  if (m_main.m_pSlStore == nullptr || m_main.m_pSlStore->LockTm.load() <= 0) return;
  int unlocked = 0;
  // Only the caller that moves the flag from 0 to 1 switches the page; a repeated lock returns
  // here and leaves the layout alone.
  if (!m_iSlLocked.compare_exchange_strong(unlocked, 1)) return;
  SwitchSLPage(0, 1, 1);
}

LRESULT CMainIssueArea::OnSlShortcutButton(const stuRouteEvent& ev) {
  static const char* const kPages[] = {"买入", "卖出", "撤单", "成交查询", "持仓汇总"};
  // The number in the name picks the action: SLQKBtn3 gives 3 and shows kPages[2], "撤单".
  const int n = NameNumber(ev.name, "SLQKBtn");
  if (n >= 1 && n <= 5) {
    ShowTradePage(kPages[n - 1]);
  } else if (n == 6) {
    if (m_main.m_pSlStore != nullptr) m_main.m_pSlStore->RefreshAccountPages();
  } else if (n == 7) {
    UnlockIssueArea();
  } else if (n == 8) {
    const int rights = m_main.m_pSession->UserCopy().iMarketRight;
    // Both the account's right to the issue market and that market being on screen are needed;
    // otherwise the click is consumed without effect.
    if ((rights & MARKET_RIGHT_SL) == 0 || m_main.m_iCurMarket != kMarketIssue) return 1;
    // In quote mode the button asks for the full login instead of switching the layout.
    if (CMarketStores* stores = m_main.m_pSession->Stores(); stores != nullptr && stores->IsQuoteMode())
      m_main.PostAction(kActionFullLogin);
    else
      SwitchSLPage(1, 1, m_iSlLocked.load());
  }
  return 1;
}

LRESULT CMainIssueArea::OnSlChartButton(const stuRouteEvent& ev) {
  const int n = NameNumber(ev.name, "SLGPBtn");
  CControlBase* control = m_main.GetControl("SLChart");
  auto chart = MakeSlChartView(control);
  if (!chart) return 1;
  auto chartGoods = [this](int period, int mode, const std::string& code, int count, int multiDay) {
    m_main.m_pSession->m_eventHandler.Call(
        [&](CEventHandlerY* sink) { sink->OnChartGoods(period, mode, code, count, 0, multiDay); });
  };
  // Read once, before any request: the tests below compare this copy, so a view that changes
  // during a request cannot make the same click send a second one.
  const int view = chart->GetChartType();
  if (n == 1) {
    if (view == 3) chartGoods(kLastPeriod, 1, "", kChartCount, 0);
    if (view == 2) chartGoods(kLastPeriod, 0, "", kChartCount, 0);
    if (view == 4)
      if (const std::string code = SlChartSelectedCode(control); !code.empty())
        chartGoods(kLastPeriod, 1, code, kChartCount, 0);
  } else if (const int period = SlChartButtonPeriod(n); period != 0) {
    // SlChartButtonPeriod gives 0 for a number that is no period button, which lets the chain go
    // on to buttons 11 to 17.
    chartGoods(period, 0, "", kChartCount, 0);
  } else if (n == 11) {
    // The sink gets a pointer to this local array, so the range has to be used or copied within
    // the call.
    uint32_t range[2] = {0, 0};
    chart->GetQuoteListRange(range);
    m_main.m_pSession->m_eventHandler.Call(
        [&](CEventHandlerY* sink) { sink->OnChartData('i', range, sizeof range); });
  } else if (n == 12) {
    if (view == 1 || view == 2) chartGoods(kLastPeriod, 0, "", kChartCount, 0);
    if (view == 4)
      if (std::string code = SlChartSelectedCode(control); !code.empty()) {
        // Goods already in the chart are asked for with an empty code, as in the requests above
        // that stay on the current goods.
        if (code == chart->GetCurrentCode()) code.clear();
        chartGoods(kLastPeriod, 0, code, kChartCount, 0);
      }
  } else if (n == 13) {
    // The lock state goes along, so a locked area that was maximised comes back with the lock page
    // and not the trading pages.
    SwitchSLPage(1, 1, m_iSlLocked.load());
  } else if (n == 14 || n == 15) {
    if (m_main.CheckMenuWindow())
      m_main.PostAction(n == 14 ? kActionSymbolPage : kActionOrderSettings);
  } else if (n == 16) {
    const std::string code = chart->GetCurrentCode();
    const auto goods = code.empty() || m_main.m_pSlStore == nullptr
                           ? std::nullopt
                           : m_main.m_pSlStore->FindGoods(code);
    // No current code, no store or a code the store does not know leaves the chart and its view as
    // they are.
    if (!goods) return 1;
    // The chart takes the goods before their deal list is requested, and it turns to view 5 only
    // at the end.
    SelectSlGoods(control, *goods, kKeepPeriod);
    const auto request = ChartRequest::DealList(base::Utf8ToGbk(goods->ssGoodsCode),
                                                static_cast<uint8_t>(goods->iMinDecimal));
    m_main.m_pSession->m_eventHandler.Call([&](CEventHandlerY* sink) {
      sink->OnChartData('s', request.data(), static_cast<int>(request.size()));
    });
    // Left set, the flag would make the next chart request ask for the time-share view.
    if (m_main.m_sink != nullptr) m_main.m_sink->SetTimeShareFlag(false);
    chart->SetChartType(5);
  } else if (n == 17) {
    LockIssueAreaNow();
  }
  return 1;
}

// The meaning of pointer depends on the view: in view 4 it chooses between two menus, in area 2 of
// view 3 it is a price level counted from 1, and in view 2 only the value 1 opens a menu. False
// means that no menu was shown.
bool CMainIssueArea::ShowChartMenu(int view, int hitArea, int64_t pointer) {
  CControlBase* chart = m_main.GetControl("SLChart");
  if (chart == nullptr || m_main.m_pDlg == nullptr || m_main.m_pSlStore == nullptr) return false;
  std::string menuName;
  if (view == 4 && hitArea >= 1 && (pointer == 0 || pointer == 1)) {
    menuName = pointer == 1 ? "menu_FsQuoteLst1" : "menu_FsQuoteLst";
  } else if (view == 3 && hitArea == 1) {
    menuName = "menu_FsKChartTGs";
  } else if (view == 3 && hitArea == 2 && !m_main.m_pSlStore->m_bQuoteMode) {
    menuName = "menu_FsKChartQkOrder";
    // Stored counted from 0, so pointer 3 becomes level 2; FillOrderPageFromLevel and
    // OpenQuickSellDlg read it once an item is chosen.
    m_iQuickLevel = static_cast<int>(pointer - 1);
  } else if (view == 2 && hitArea == 1 && pointer == 1) {
    if (m_main.m_pSession->SwitchesCopy().iShowMultTDate != 0) menuName = "menu_FsTChartGs";
  }
  if (menuName.empty()) return false;
  CDuiMenu menu;
  menu.SetParent(chart);
  // At the pointer of the click that asked for it; the chart's middle when
  // no mouse has met the chart yet.
  CPoint at;
  if (!SlChartMousePoint(chart, at.x, at.y)) {
    // The control's rectangle is relative to the window, so the window's corner is added: a window
    // at 100 with a control at 20, 400 wide, gives x = 100 + 20 + 200 = 320.
    const CRect window = m_main.m_pDlg->GetWindowRect(), rc = chart->GetRect();
    at = {window.left + rc.left + rc.Width() / 2, window.top + rc.top + rc.Height() / 2};
  }
  if (!menu.LoadXmlFile(menuName, m_main.m_pDlg, at)) return false;
  menu.ShowWindow(SW_SHOW);
  return true;
}

LRESULT CMainIssueArea::ShowMultiDayChart(const stuRouteEvent& ev) {
  // The number in the item's name is the count of days and travels in the count argument, with the
  // multi-day argument set to 1.
  const int days = NameNumber(ev.name, "item_MultTChart");
  if (days > 0)
    m_main.m_pSession->m_eventHandler.Call(
        [&](CEventHandlerY* sink) { sink->OnChartGoods(kLastPeriod, 0, "", days, 0, 1); });
  return 1;
}

void CMainIssueArea::FillOrderPageFromLevel(bool sell) {
  ShowTradePage(sell ? "卖出" : "买入");
  stuSlQuoteRow row;
  const int level = m_iQuickLevel.load();
  // The page is already open by now; a level outside 0 to 5 or a missing panel row merely leaves
  // it without a preset code and price.
  if (level < 0 || level > 5 || !SlChartRightPanelRow(m_main.GetControl("SLChart"), row)) return;
  CJyOrderNode* page =
      sell ? static_cast<CJyOrderNode*>(CJyNode2::GetInstance()) : CJyNode1::GetInstance();
  page->SetCodePrice(row.strCode, QuickLevelPriceText(row, level));
}

LRESULT CMainIssueArea::OnChartQuickMenu(const stuRouteEvent& ev) {
  if (m_main.GetControl("SLChart") == nullptr) return 1;
  if (SameText(ev.name, "item_QkBuy") || SameText(ev.name, "item_QkSell")) {
    const bool sell = SameText(ev.name, "item_QkSell");
    // These two items post an action for the quick order, while the other two fill the ordinary
    // order page directly.
    if (m_main.CheckMenuWindow()) m_main.PostAction(sell ? kActionQuickSell : kActionQuickBuy);
  } else if (SameText(ev.name, "item_QkNmBuy")) {
    FillOrderPageFromLevel(false);
  } else if (SameText(ev.name, "item_QkNmQkSell")) {
    FillOrderPageFromLevel(true);
  }
  return 1;
}

LRESULT CMainIssueArea::OnCustomGoodsMenu(const stuRouteEvent& ev) {
  const bool add = ev.name == "FsMn_Q_I1";
  // Any other item name is consumed here, so the add flag below can only mean add or delete.
  if ((!add && ev.name != "FsMn_Q_IDel") || m_main.m_pSlStore == nullptr) return 1;
  const std::string code = SlChartSelectedCode(m_main.GetControl("SLChart"));
  if (!code.empty()) m_main.m_pSlStore->SetCustomGoods(code, add ? 1 : 0);
  return 1;
}

// Market 1 uses the spot chart and market 3 the issue chart; any other has none, and
// OnIndicatorMenu then ignores its items.
CControlBase* CMainIssueArea::IndicatorChart() {
  if (m_main.m_iCurMarket == 1) return m_main.GetControl("tradechart_1");
  if (m_main.m_iCurMarket == kMarketIssue) return m_main.GetControl("SLChart");
  return nullptr;
}

LRESULT CMainIssueArea::OnIndicatorMenu(const stuRouteEvent& ev) {
  CControlBase* chart = IndicatorChart();
  if (chart == nullptr) return 1;
  if (SameText(ev.name, "item_GsIndexModify")) {
    const std::string name = SlChartActiveIndex(chart);
    if (name.empty()) return 1;
    SDefineReturn result;
    // The temporary name lives until this call returns, so the pointer stays valid throughout it.
    CFormulaFace::OnOpenDefineTechDlg(result, FormulaName(name).c_str(), m_main.m_pDlg);
    return 1;
  }
  return m_main.OnMenuActionItem(ev);
}

void CMainIssueArea::RunIndicatorAction(int code) {
  // The active indicator is read when the action runs, so one deselected since the menu click ends
  // the action here.
  const std::string name = SlChartActiveIndex(IndicatorChart());
  if (name.empty()) return;
  const std::string ansi = FormulaName(name);
  if (code == kActionIndicatorParams) {
    CFormulaFace::OnOpenSingleFormulaParasSet(ansi.c_str());
  } else if (code == kActionIndicatorDesc) {
    CFormulaFace::OnOpenFormulaDesc(ansi.c_str());
  } else {
    SDefineReturn result;
    CFormulaFace::OnOpenDefineTechDlg(result, ansi.c_str(), m_main.m_pDlg);
  }
}

void CMainIssueArea::OpenWebSymbolDlg() {
  const std::string templ = m_main.m_pSession->SymbolUrl();
  auto chart = MakeSlChartView(m_main.GetControl("SLChart"));
  if (templ.empty() || !chart || m_main.m_pSlStore == nullptr) return;
  const std::string code = chart->GetCurrentCode();
  if (code.empty()) return;
  const auto goods = m_main.m_pSlStore->FindGoods(code);
  // Goods the store does not know still open the page, with an empty name.
  ShowWebSymbolDlg(templ, code, goods ? goods->ssGoodsName : std::string());
}

void CMainIssueArea::OpenHisTDateDlg() {
  if (m_main.m_pSlStore != nullptr) ShowSlHistoryTrend(m_main.m_pSlStore->TrendInfo());
}

// Serves both sides despite its name: sell picks the side, and the level comes from the last
// quick-order menu.
void CMainIssueArea::OpenQuickSellDlg(bool sell) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_JyQuickOrder", nullptr, "", TRUE, 0, TRUE);
  if (dlg == nullptr) return;
  // Stays empty when the panel has no row; the dialog opens all the same and its handler is told
  // so.
  std::optional<stuSlQuoteRow> row;
  if (stuSlQuoteRow found; SlChartRightPanelRow(m_main.GetControl("SLChart"), found))
    row = std::move(found);
  auto* handler =
      new CDuiFsQuickOrder(m_iQuickLevel.load(), sell, dlg, m_main.m_pSlStore, std::move(row));
  DuiSystem::AddHandler(dlg, handler, "", FALSE);
  dlg->DoModal();
  // The handler was built with a pointer to the dialog, so it is removed first.
  DuiSystem::RemoveHandler(handler);
  DuiSystem::RemoveDialog(dlg);
}
