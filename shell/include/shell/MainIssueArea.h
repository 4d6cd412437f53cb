// The issue market's area of the main window: the four category trees and
// the trading pages bound into it, the lock page and the idle lock, the
// quote part's layout, the issue chart's buttons and menus, and the actions
// the worker runs for the area. It owns its rows of the chain. The
// navigation map and its lock stay the window's, as the chart sink reads
// the page on screen.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "shell/MessageRoute.h"

class CDuiHandlerMain;
class CControlBase;
class CSlPanelPages;

class CMainIssueArea {
 public:
  explicit CMainIssueArea(CDuiHandlerMain& main) : m_main(main) {}

  // Its rows of the chain: trees, pages, delivery buttons, chart buttons and menus.
  static void Rows(std::vector<stuRouteRow<CDuiHandlerMain>>& out);

  // The trading pages into "RightDisplay" and the trees into "LeftSel".
  void BindPanelPages();
  // Lays the area out: toggle non-zero flips the maximised quote part, else
  // show 0 maximises it; lock 1 shows the lock page instead of the trading page.
  void SwitchSLPage(int toggle, int show, int lock);
  // The issue area on its switch: the lock page while locked, else the buy page.
  void ShowIssueArea();
  // The chart's context menu of a view, hit area and pointer value; true when one opened.
  bool ShowChartMenu(int view, int hitArea, int64_t pointer);
  // The trading pages bound into "RightDisplay"; null before the binding.
  std::shared_ptr<CSlPanelPages> SlPages() const;
  // The area's actions: cancels, parked orders, indicators, quick order,
  // goods page, delivery print, a past day's time-share; false for another code.
  bool RunIssueAction(int code);
  // The 200 ms page step and the 5-second idle lock tick.
  void OnSlPageTick();
  void OnIdleLockTick();
  // 1 while the area shows its lock page.
  int Locked() const { return m_iSlLocked.load(); }

 private:
  void AddNavTreePanel(const std::string& category, const std::string& layout);
  // Selects a category and item in the navigation map and marks the category's tree button.
  void SelectNav(const std::string& category, const std::string& item);
  void SetNavTitle(const std::string& text);
  void OnNavPageShown(const std::string& item);
  // The category of a tree button ("Tree1".."Tree4") as its title, or "".
  std::string NavCategory(int tree);
  // Shows a trading page of "交易" with its title and queries.
  void ShowTradePage(const std::string& item);
  // The quick order's price level into the buy or sell page.
  void FillOrderPageFromLevel(bool sell);
  bool UnlockIssueArea();
  void LockIssueAreaNow();
  void OpenWebSymbolDlg();
  void OpenQuickSellDlg(bool sell);
  // The past day's time-share the issue store received, in a window of its own.
  void OpenHisTDateDlg();
  // The worker's print of the bill whose print was confirmed last.
  void OpenPrintDOrderDlg();
  // Indicator actions 30, 31, 33 on the chart of the current market.
  void RunIndicatorAction(int code);
  CControlBase* IndicatorChart();

  LRESULT OnNavTreeSelect(const stuRouteEvent& ev);
  LRESULT ShowNavTree(const stuRouteEvent& ev);
  // A control of an issue-market trading page; the pages take it when they come.
  LRESULT OnPageControl(const stuRouteEvent& ev);
  LRESULT ConfirmDeliveryRegister(const stuRouteEvent& ev);
  LRESULT ConfirmDeliveryCancel(const stuRouteEvent& ev);
  LRESULT ConfirmDeliveryPrint(const stuRouteEvent& ev);
  LRESULT OnPageListMenu(const stuRouteEvent& ev);
  LRESULT OnSlChartButton(const stuRouteEvent& ev);
  LRESULT OnSlShortcutButton(const stuRouteEvent& ev);
  LRESULT OnChartQuickMenu(const stuRouteEvent& ev);
  LRESULT ShowMultiDayChart(const stuRouteEvent& ev);
  LRESULT OnCustomGoodsMenu(const stuRouteEvent& ev);
  LRESULT OnIndicatorMenu(const stuRouteEvent& ev);

  CDuiHandlerMain& m_main;
  std::atomic<int> m_iSlLocked{0};
  uint64_t m_uIdleTicks = 0;  // timer thread only
  mutable std::mutex m_slPagesMutex;
  std::shared_ptr<CSlPanelPages> m_slPages;  // under m_slPagesMutex
  std::atomic<int> m_iQuickLevel{-1};        // the depth level picked in the chart's price panel
};
