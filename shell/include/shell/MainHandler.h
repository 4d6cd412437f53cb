// The main window's handler ("dlg_main", "dlg_main_member"): the status
// line, the clock, the session's queued texts and the orderly close.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

#include "dui/DuiHandler.h"
#include "session/QuotedRows.h"
#include "session/SendResult.h"
#include "shell/MessageRoute.h"
#include "shell/NavMap.h"
#include "toolkit/DuiSessionShell.h"

class CDlgBase;
class CDataProcess;
class CLtDataStore;
class CSlDataStore;
class CSlQuoteReader;
class CMainSinkHost;
class CMainEventSink;
class CMainListingArea;
class CMainActionWorker;
class CMainLayout;
class CMainQuickOrder;
class CMainIssueArea;
class CMainSpotArea;
class CMainSpotChart;
class CSlPanelPages;
struct stuLinkEvent;

// The display switches of "config.ini" that only the main window reads.
struct stuMainConfig {
  std::string strType = "1";
  int iX = 0, iY = 0, iDX = 0, iDY = 0;
  int iDispGoods = 0, iDispFundsPos = 0, iDispBigBoard = 0, iDispBigBoardCode = 0;
  int iQuoteGoods = 1;
  int iQuoteListKind = 0;  // skin value "OTCQuoteLstType"
};

// The idle lock's 5-second ticks: with the window inactive the count grows,
// and the lock is due once it passes the configured minutes (0 never locks).
bool IdleLockDue(uint64_t idleTicks, int lockMinutes);
// The quick order's answer as the member panel shows it: cut before the last
// ':' (unless that is the first character), every "提示:" removed.
std::string QuickOrderResultText(const std::string& answer);
// The action code a menu item stores for the worker; 0 for an item without
// one. The parked-order and indicator items are compared without letter case.
int MenuActionCode(const std::string& item);
// The parked-order menu item whose action the code is; empty for another code.
std::string ParkedOrderItem(int code);
// The dialog an action code opens, as the check for a second menu window
// looks it up; empty for a code without one.
std::string MenuWindowLayout(int code, bool client);

class CDuiHandlerMain : public CDuiHandler {
 public:
  CDuiHandlerMain();
  ~CDuiHandlerMain() override;

  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT uTimerID, const std::string& strTimerName) override;

  void SetDialog(CDlgBase* dlg) { m_pDlg = dlg; }
  // The status line: server, account, user name, group, log-in time.
  std::string StatusText() const;
  // The link lamps: lit while the trade and quote links are up.
  void ShowLinkIcons();

  // Asks the action worker to run an operation; one asked for while the
  // worker is busy waits its turn instead of replacing the pending one.
  void PostAction(int code);
  // Stores the action of a menu command unless a pending action's dialog is open.
  LRESULT PostMenuAction(int code);
  // The account dialogs' and the formula editor's actions; false for any other code.
  bool RunDialogAction(int code);
  // The routing chain, in the window's order; operations of later parts of
  // the program join it as they come.
  static const std::vector<stuRouteRow<CDuiHandlerMain>>& Routes();

  // The worker's operation of an action code; false for a code with none.
  bool RunAction(int code);
  // The issue-market store the window's timers refresh and its quote packets
  // fill; none in a program without it. Set before the window opens.
  void SetIssueStore(CSlDataStore* store);
  // A quote-link packet that is not the spot market's, on the quote thread:
  // 1 when the issue market consumed it.
  int IssueQuoteEvent(char type, const stuLinkEvent& ev);

  // The issue chart's context menu of a view, hit area and pointer value;
  // true when one opened.
  bool ShowChartMenu(int view, int hitArea, int64_t pointer);

  // Reads "config.ini" into the session and the window; once, from OnInit.
  void LoadConfig();
  const stuMainConfig& Config() const { return m_config; }

  // Opens the log-in dialog on the calling thread (kind 1 locks its quote-only log-in).
  void OpenLoginDlg(int kind);

  // Asks the worker to end the window: the stop flag is set once and never
  // cleared. Any thread.
  void Close();

  // A row's operation on the controller of the screen area that owns it.
  template <auto Op>
  LRESULT Delegate(const stuRouteEvent& ev) {
    return CallArea(Op, ev);
  }

 private:
  friend class CMainSinkHost;
  friend class CMainEventSink;
  // The screen areas' controllers work on the window's controls and state.
  friend class CMainListingArea;
  friend class CMainActionWorker;
  friend class CMainLayout;
  friend class CMainQuickOrder;
  friend class CMainIssueArea;
  friend class CMainSpotArea;
  friend class CMainSpotChart;
  // The controller of the area a row's operation belongs to.
  template <class Area>
  Area& Part() {
    if constexpr (std::is_same_v<Area, CMainListingArea>) {
      return *m_listing;
    } else if constexpr (std::is_same_v<Area, CMainLayout>) {
      return *m_layout;
    } else if constexpr (std::is_same_v<Area, CMainQuickOrder>) {
      return *m_quickOrder;
    } else if constexpr (std::is_same_v<Area, CMainSpotArea>) {
      return *m_spotArea;
    } else if constexpr (std::is_same_v<Area, CMainSpotChart>) {
      return *m_spotChart;
    } else {
      static_assert(std::is_same_v<Area, CMainIssueArea>, "an area without a controller");
      return *m_issue;
    }
  }
  template <class Area>
  LRESULT CallArea(LRESULT (Area::*op)(const stuRouteEvent&), const stuRouteEvent& ev) {
    return (Part<Area>().*op)(ev);
  }
  std::unique_ptr<CMainListingArea> m_listing;
  std::unique_ptr<CMainLayout> m_layout;
  std::unique_ptr<CMainQuickOrder> m_quickOrder;
  std::unique_ptr<CMainIssueArea> m_issue;
  std::unique_ptr<CMainSpotArea> m_spotArea;
  std::unique_ptr<CMainSpotChart> m_spotChart;
  // The event sink and the spot chart it feeds: installed once the spot
  // content exists, the chart's port made before the sink goes into the
  // session; removed before the content goes.
  std::unique_ptr<CMainSinkHost> m_sinkHost;
  std::unique_ptr<CMainEventSink> m_sink;
  void InstallEventSink();
  void RemoveEventSink();
  // What the session queues its tasks for while this window is open.
  CDuiTaskReceiver m_receiver{this};
  // The rows the quote events brought since the last quote refresh task.
  CQuotedRows m_quotedRows;
  // Set as the last step of OnInit: the refresh tasks that arrive before it
  // find a window still being set up and leave their data waiting in the
  // session for the tasks OnInit queues last.
  std::atomic<bool> m_bReady{false};
  void ShowQueuedMessages();
  // The chain's part between the spot area's rows and the listing area's:
  // the window's key, the quick order's, dividers', toolbar's and chart's rows.
  static void FrameRows(std::vector<stuRouteRow<CDuiHandlerMain>>& out);
  void StartTimers(int rights, bool quoteOnly);
  // The box that tells of unread notices (action 24).
  void ShowUnreadNoticeBox();
  // After a log-in from the quote-only mode: the issue area's buttons, its
  // timers started again for the mode, and the status line.
  void ShowLoginInfo();

  // "[DTips]" and true while a member's operator orders for a client.
  bool ProxyRefused();
  bool IsClientWindow() const { return m_strClientType == "1"; }

  // Rows of the chain whose operation comes with work not in this program
  // yet: each does nothing and leaves the event to the next row.
  LRESULT Later(const stuRouteEvent& ev);
  // Rows that consume their event and do nothing with it.
  LRESULT Swallow(const stuRouteEvent& ev);

  // The title bar's window messages.
  LRESULT OnSkinWndMessage(const stuRouteEvent& ev);
  // The account dialogs' openers.
  LRESULT OnMenuSysSet(const stuRouteEvent& ev);
  // "dlg_about", at once on the UI thread: it asks nothing of the session.
  LRESULT OnMenuAbout(const stuRouteEvent& ev);
  LRESULT OnMenuPassword(const stuRouteEvent& ev);
  LRESULT OnMenuMoneyIn(const stuRouteEvent& ev);
  LRESULT OnMenuMoneyOut(const stuRouteEvent& ev);
  LRESULT OpenMoneyInDlg(const stuRouteEvent& ev);
  LRESULT OpenMoneyOutDlg(const stuRouteEvent& ev);
  LRESULT OnMenuSign(const stuRouteEvent& ev);
  LRESULT OnMenuCancelSign(const stuRouteEvent& ev);
  LRESULT OnMenuHistoryQuery(const stuRouteEvent& ev);
  LRESULT OnMenuHistory(const stuRouteEvent& ev);
  LRESULT OnMenuMoneyInTurn(const stuRouteEvent& ev);
  LRESULT OnMenuReport(const stuRouteEvent& ev);
  // The worker's password change (action 7).
  void OpenPasswordDlg();
  // Opened from here: the listing store's address and complaint dialogs.
  LRESULT OnMenuAddress(const stuRouteEvent& ev);
  LRESULT OnMenuComplaint(const stuRouteEvent& ev);
  LRESULT OnMenuUpdateData(const stuRouteEvent& ev);

  // "item_chd", "item_chdAll", "item_Tgchd", "item_Fxchd" and the parked-order
  // and indicator menus: an action code for the worker.
  LRESULT OnMenuActionItem(const stuRouteEvent& ev);
  // False, with "不能同时打开两个菜单窗口!", while an action's window is open or waits.
  bool CheckMenuWindow();
  LRESULT OpenFormulaManager(const stuRouteEvent& ev);

  // A key no control of the window took: Escape is the window's own and
  // does nothing, so the window closes only through its close button's question.
  LRESULT OnWindowKey(const stuRouteEvent& ev);
  LRESULT OnMenuLogin(const stuRouteEvent& ev);
  LRESULT OnTradeMsg(const stuRouteEvent& ev);
  LRESULT OnQuoteMsg(const stuRouteEvent& ev);
  LRESULT OnMessageBoxMsg(const stuRouteEvent& ev);
  LRESULT ShowExitPrompt(const stuRouteEvent& ev);
  // "SysTm": the server's log-in time moved on by the local time since, in
  // the strftime format given.
  void UpdateClock(const char* format);
  // The 500 ms tick: the pushes that end the session.
  void CheckForcedLogout();
  // "trademsg": the session's received answers, in order.
  void RefreshAll();

  CDlgBase* m_pDlg = nullptr;
  CDataProcess* m_pSession;
  CLtDataStore* m_pLtStore;
  CSlDataStore* m_pSlStore = nullptr;
  // Reads the issue market's quote packets into its store (MainQuoteSink.cpp).
  std::unique_ptr<CSlQuoteReader> m_slReader;
  stuMainConfig m_config;
  std::atomic<UINT> m_uClockTimer{0};
  std::atomic<UINT> m_uRefreshTimer{0};
  std::atomic<UINT> m_uMemberTimer{0};     // 300 ms
  std::atomic<UINT> m_uListingTimer{0};    // 10000 ms
  std::atomic<UINT> m_uSlPageTimer{0};     // 200 ms
  std::atomic<UINT> m_uSlRefreshTimer{0};  // 5000 ms
  std::atomic<UINT> m_uIdleTimer{0};       // 5000 ms
  std::atomic<UINT> m_uStoreTimer{0};      // 2000 ms
  // The issue area's layout and navigation: the idle lock switches it from
  // the timer thread, the commands from the UI thread.
  std::recursive_mutex m_slSwitchMutex;
  CNavMap m_nav;  // under m_slSwitchMutex
  std::atomic<bool> m_bStop{false};
  std::unique_ptr<CMainActionWorker> m_worker;
  std::atomic<int> m_iCurMarket{0};  // set on the UI thread, read by the worker
  std::string m_strClientType = "1";
};

// The row operation of a screen area's controller, as the chain holds it.
template <auto Op>
inline constexpr auto RouteTo = &CDuiHandlerMain::Delegate<Op>;
