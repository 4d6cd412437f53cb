// The spot area of the main window: its grids, quote lists, board, funds bar
// and alerts (the content, set up once and refreshed from the session's
// answers and quotes), the right-click and title-bar menus, the row buttons,
// double-clicks and menu items that open the spot order dialogs, the
// selection those leave for the worker, and the worker's spot and alert
// actions. It owns its rows of the chain.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "dui/DuiGridCtrl.h"
#include "shell/MessageRoute.h"

class CDuiHandlerMain;
class CDataProcess;
class CSpotMainContent;
struct stuCodeInfo;
struct stuTradeRefresh;

class CMainSpotArea {
 public:
  CMainSpotArea(CDuiHandlerMain& main, CDataProcess& session);
  ~CMainSpotArea();

  // Its rows of the chain, in the window's order; the window's own rows and
  // other areas' rows that sit among them are named in place.
  static void Rows(std::vector<stuRouteRow<CDuiHandlerMain>>& out);
  // The toolbar's two order buttons, in the window's run of toolbar rows.
  static void ToolbarRows(std::vector<stuRouteRow<CDuiHandlerMain>>& out);

  // The content, once the window's split is resolved.
  void InitSpotContent();
  // The grids, funds bar, notices and goods the session's answers changed,
  // the order grids from the book that came with the answers.
  void RefreshSpotFromReplies(const stuTradeRefresh& refresh);
  // The rows and cells of the goods a burst of quotes changed.
  void RefreshQuotes(const std::vector<stuCodeInfo>& changed);
  // Every goods, from copies of their rows.
  void RefreshAllQuotes();
  // The worker's spot and alert actions (1, 2, 10 to 14, 16, 20 to 22);
  // false for another code.
  bool RunSpotAction(int code);
  // The deferred delete, once per worker pass.
  void RunDeferredDelete();

 private:
  // What the area's clicks select for the commands that follow: written on
  // the UI thread, read by the worker, all under m_selMutex.
  struct stuSpotSelection {
    int64_t order = 0;       // the position or pending order of the row commands
    std::string goods;       // the order dialogs' goods; empty: the first goods
    std::string mode = "0";  // "1" sell only, "2" buy only, else both
    // The alert row of the last right-click on "gridctrl_Warn" and the alert
    // number it showed then (-1 for none), taken together.
    int warnRow = -1;
    int warnNumber = -1;
    bool deleteDue = false;  // a pending order waits for its delete confirmation
    int64_t deleteOrder = 0;
  };
  stuSpotSelection Selection() const;

  // A grid of the window by name; null when there is none of that name.
  CDuiGridCtrl* Grid(const std::string& name) const;
  CDuiGridCtrl* PositionGrid();
  // A copy of the grid row showing the order, read under the grid's row lock.
  std::optional<GridRowInfo> OrderRow(CDuiGridCtrl* grid, int64_t order);
  void OpenSpotOrderDlg(bool limit);
  void OpenSelectedCloseDlg(int64_t order);
  void OpenSelectedChangeOrder(int64_t order);
  void OpenSelectedChangeLimit(int64_t order);
  void ConfirmDelivery(int64_t order);
  void CloseSelectedGoods(int64_t order);
  // The worker's alert operations on the alert of the last right-click.
  void OpenNewWarnDlg();
  void OpenModifyWarnDlg();
  void DeleteSelectedWarn();
  // A popup menu at a screen point, owned by the control.
  void ShowPopupMenu(const std::string& layout, CControlBase* owner, CPoint at,
                     const std::vector<std::string>& disabled = {});
  CPoint BelowRow(CControlBase* control, int row);
  CPoint BelowControl(CControlBase* control);
  // The right-click menus of the spot grids and the board.
  LRESULT OnSpotContextMenu(const stuRouteEvent& ev);
  LRESULT OtcOrderButton(const std::string& name, bool buy);

  // The chain's operations (reached through the rows only).
  LRESULT OnPositionGridDblClk(const stuRouteEvent& ev);
  LRESULT OnLimitGridDblClk(const stuRouteEvent& ev);
  LRESULT OnQuoteGridDblClk(const stuRouteEvent& ev);
  LRESULT OnQuoteGridSelect(const stuRouteEvent& ev);
  LRESULT OnOtcQuoteDblClk(const stuRouteEvent& ev);
  LRESULT OnOtcQuoteSelect(const stuRouteEvent& ev);
  LRESULT OnOtcBuyButton(const stuRouteEvent& ev);
  LRESULT OnOtcSellButton(const stuRouteEvent& ev);
  LRESULT OnTopMenu(const stuRouteEvent& ev);
  LRESULT OnPositionGridMenu(const stuRouteEvent& ev);
  LRESULT OnLimitGridMenu(const stuRouteEvent& ev);
  LRESULT OnWarnGridMenu(const stuRouteEvent& ev);
  LRESULT OnQuoteGridMenu(const stuRouteEvent& ev);
  LRESULT OnBoardMenu(const stuRouteEvent& ev);
  LRESULT OnBoardCellMenu(const stuRouteEvent& ev);
  LRESULT OnGridTabSelect(const stuRouteEvent& ev);
  LRESULT OnQuoteOrderButton(const stuRouteEvent& ev);
  LRESULT OnOrderChildButton(const stuRouteEvent& ev);
  LRESULT OnNoticeGridDblClk(const stuRouteEvent& ev);
  LRESULT OnMenuOrder(const stuRouteEvent& ev);
  LRESULT OnMenuLimitOrder(const stuRouteEvent& ev);
  LRESULT DoMenuOrderChange(const stuRouteEvent& ev);
  LRESULT OnMenuCloseOrder(const stuRouteEvent& ev);
  LRESULT OnMenuDelivery(const stuRouteEvent& ev);
  LRESULT OnMenuGoodsClose(const stuRouteEvent& ev);
  LRESULT OnMenuCloseAll(const stuRouteEvent& ev);
  LRESULT OnMenuChangeLimit(const stuRouteEvent& ev);
  LRESULT OnMenuDeleteLimit(const stuRouteEvent& ev);
  LRESULT OnChangeLimitButton(const stuRouteEvent& ev);
  LRESULT OnDeleteLimitButton(const stuRouteEvent& ev);
  LRESULT OpenEContractDlg(const stuRouteEvent& ev);
  LRESULT OnMenuNewWarn(const stuRouteEvent& ev);
  LRESULT OnMenuModifyWarn(const stuRouteEvent& ev);
  LRESULT OnMenuDeleteWarn(const stuRouteEvent& ev);
  LRESULT OnMenuToggleWarn(const stuRouteEvent& ev);

  CDuiHandlerMain& m_main;
  CDataProcess& m_session;
  // The grids, quote list, board, funds bar and alerts.
  std::unique_ptr<CSpotMainContent> m_spot;
  mutable std::mutex m_selMutex;
  stuSpotSelection m_sel;
};
