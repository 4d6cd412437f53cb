// The member window's quick-order panel: its goods, prices and quantity list,
// the two order buttons, the answer shown in place of the form (or the time-
// out that stands for it), the member positions and the position grid's
// double-click that picks a goods. It owns its rows of the chain.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/MessageRoute.h"

class CDuiHandlerMain;
struct stuCodeInfo;

class CMainQuickOrder {
 public:
  explicit CMainQuickOrder(CDuiHandlerMain& main) : m_main(main) {}

  // Its rows of the chain: the two buttons, the goods box and the answer's OK.
  static void Rows(std::vector<stuRouteRow<CDuiHandlerMain>>& out);

  // The goods in the quote list's order, the confirm and deviation switches,
  // the first goods chosen.
  void InitQuickOrderPanel();
  void SelectQuickSymbol(const std::string& code);
  void RefreshMemberPositions();
  // The 300 ms timer: the member positions asked for every fifth tick, and
  // the answer to the last order (or its time-out) shown once it is there.
  void OnMemberTick();

  LRESULT OnMemberPositionDblClk(const stuRouteEvent& ev);

 private:
  LRESULT OnQuickBid(const stuRouteEvent& ev);
  LRESULT OnQuickAsk(const stuRouteEvent& ev);
  LRESULT OnSymbolChange(const stuRouteEvent& ev);
  LRESULT OnQuickOrderOk(const stuRouteEvent& ev);
  // The quantities the funds (in yuan) allow for the goods, up to maxQuantity.
  void FillQuickQuantityList(const stuCodeInfo& goods, double funds, float maxQuantity);

  CDuiHandlerMain& m_main;
  std::string m_strQuickCode;                   // UI thread only
  std::atomic<uint32_t> m_dwQuickOrderTick{0};  // when the last order went out, 0 none
  int m_iMemberTicks = 0;                       // timer thread only
};
