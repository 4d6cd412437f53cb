// The main window's handler ("dlg_main", "dlg_main_member"): the status
// line, the clock, the session's queued texts and the orderly close.
#pragma once

#include "toolkit/DuiSessionShell.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "dui/DuiHandler.h"
#include "shell/MainAreaLayout.h"
#include "shell/MessageRoute.h"

class CDlgBase;
class CDataProcess;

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
  // Places the spot area's parts for the screen and the two panes.
  void LayoutAreas();
  void ToggleBottomPane();
  void ToggleRightPane();
  // Toggle 1 flips the quote list's hidden state, 0 sets it as given; hidden,
  // the board takes the whole upper part.
  void ToggleQuoteList(int toggle, int hidden);
  // The link lamps: lit while the trade and quote links are up.
  void ShowLinkIcons();
  // Hides the market switch for a single market, or compacts it for two.
  void ArrangeMarketPanes(int rights);

  // Asks the worker to run an operation; one asked for while the worker is
  // busy waits its turn instead of replacing the pending one.
  void PostAction(int code);
  // The routing chain, in the window's order; operations of later parts of
  // the program join it as they come.
  static const std::vector<stuRouteRow<CDuiHandlerMain>>& Routes();

  // The worker's operation of an action code; false for a code with none.
  bool RunAction(int code);
  // Opens the log-in dialog on the calling thread (kind 1 locks its quote-only log-in).
  void OpenLoginDlg(int kind);

 private:
  // What the session queues its tasks for while this window is open.
  CDuiTaskReceiver m_receiver{this};
  void ShowQueuedMessages();
  LRESULT OnMenuLogin(const stuRouteEvent& ev);
  LRESULT OnToggleBottom(const stuRouteEvent& ev);
  LRESULT OnToggleRight(const stuRouteEvent& ev);
  LRESULT OnTradeMsg(const stuRouteEvent& ev);
  LRESULT OnQuoteMsg(const stuRouteEvent& ev);
  LRESULT OnMessageBoxMsg(const stuRouteEvent& ev);
  LRESULT ShowExitPrompt(const stuRouteEvent& ev);
  // Divider drags: a press near a divider picks it, the release moves it there.
  LRESULT OnSplitterDownVertical(const stuRouteEvent& ev);
  LRESULT OnSplitterDownHorizontal(const stuRouteEvent& ev);
  LRESULT OnSplitterUp(const stuRouteEvent& ev);
  LRESULT OnSplitterMove(const stuRouteEvent& ev);
  void StartDrag(const stuRouteEvent& ev, bool verticalFirst);
  // The split from "DX" and "DY", both panes shown; nothing is written.
  LRESULT RestoreDefaultLayout(const stuRouteEvent& ev);
  LRESULT OnChartMax(const stuRouteEvent& ev);
  void UpdateClock();
  // Asks the worker to end the window: the stop flag is set once and never cleared.
  void Close();
  // The 500 ms tick: the pushes that end the session.
  void CheckForcedLogout();
  // "trademsg": the session's received answers, in order.
  void RefreshAll();
  // Ends the window once the stop flag is set: removes the refresh timer and
  // ends the modal loop.
  void WorkerThread();
  // The trade link down for longer than "UnLinkWaitTm": a notice and a re-login.
  void WatchTradeLink(uint32_t now);
  void SetPosition(const std::string& name, const std::string& pos);

  CDlgBase* m_pDlg = nullptr;
  CDataProcess* m_pSession;
  std::atomic<UINT> m_uClockTimer{0};
  std::atomic<UINT> m_uRefreshTimer{0};
  std::atomic<bool> m_bStop{false};
  std::mutex m_stopMutex;
  std::condition_variable m_stopCv;
  std::thread m_worker;
  stuAreaLayout m_layout;  // UI thread only
  int m_iCurMarket = 0;
  std::string m_strClientType = "1";
  std::atomic<int> m_iAction{0};
  std::deque<int> m_queuedActions;  // under m_stopMutex
  uint32_t m_dwLinkDownSince = 0;    // worker only
  int m_iUnLinkWaitTm = 60000;
  bool m_bDragVertical = false;    // UI thread only
  bool m_bDragHorizontal = false;  // UI thread only
  int m_iDefaultX = 0, m_iDefaultY = 0;
  bool m_bQuoteListHidden = false;
  std::string m_strFundsPos;  // the funds bar's place while the quote list is hidden
};
