// The listing area of the main window: its three quote views and their
// search bar, the listing store's panels on this window, the history queries,
// the row buttons that open the listing dialogs, and the market switch's
// buttons that stand above it. It owns its rows of the window's routing chain.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "session/SendResult.h"
#include "shell/MessageRoute.h"

class CDuiHandlerMain;
class CDataProcess;
class CLtDataStore;

class CMainListingArea {
 public:
  CMainListingArea(CDuiHandlerMain& main, CDataProcess& session, CLtDataStore& store);

  // Its rows of the chain, in the window's order.
  static void Rows(std::vector<stuRouteRow<CDuiHandlerMain>>& out);

  // Views 0 buy listings, 1 sell listings, 2 goods quotes.
  void ShowListingQuotes(int view);
  // The listing or goods-quote request of the search bar for the view shown;
  // says whether it went out.
  E_SendResult SearchListingQuotes();
  // The listing store's controls on this window (kind 1) with the spot and
  // listing rights, then the four head requests of the listing market.
  void RegisterListingPanels(int rights);
  // The 10-second timer: the quotes of the view shown, while the area shows.
  void OnListingTick();

 private:
  // The chain's operations (reached through the rows only).
  LRESULT ShowSpotMarket(const stuRouteEvent& ev);
  LRESULT ShowListingMarket(const stuRouteEvent& ev);
  LRESULT ShowIssueMarket(const stuRouteEvent& ev);
  LRESULT OnOrderGpReq(const stuRouteEvent& ev);
  LRESULT OpenListingHistoryDlg(const stuRouteEvent& ev);
  LRESULT OpenGoodsApplyDlg(const stuRouteEvent& ev);
  LRESULT OnListingTabSelect(const stuRouteEvent& ev);
  LRESULT OnListingViewButton(const stuRouteEvent& ev);
  LRESULT OpenDelistDlg(const stuRouteEvent& ev);
  LRESULT ShowListingQuality(const stuRouteEvent& ev);
  LRESULT ShowOrderQuality(const stuRouteEvent& ev);
  LRESULT OpenListingDetailDlg(const stuRouteEvent& ev);
  LRESULT CancelCounterOffer(const stuRouteEvent& ev);
  LRESULT CancelListingOrder(const stuRouteEvent& ev);
  LRESULT OpenDeliveryStepDlg(const stuRouteEvent& ev);
  LRESULT OpenOrderDetailDlg(const stuRouteEvent& ev);
  LRESULT OnListingHistoryQuery(const stuRouteEvent& ev);
  LRESULT OnListingRadio(const stuRouteEvent& ev);
  LRESULT OnFindQuote(const stuRouteEvent& ev);
  LRESULT ResetListingSearch(const stuRouteEvent& ev);
  LRESULT OnListingGroupChange(const stuRouteEvent& ev);
  LRESULT ConfirmCancel(bool counterOffer, const std::string& number);
  bool RegisterPanelControl(int kind, const std::string& name);
  void ApplyPickers(const std::string& radio);
  void FillListingGoodsNames();

  CDuiHandlerMain& m_main;
  CDataProcess& m_session;
  CLtDataStore& m_store;
  std::atomic<int> m_iListingView{0};  // set on the UI thread, read by the 10 s timer
};
