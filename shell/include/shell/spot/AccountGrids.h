// The lower pane's account, notice and goods grids (columns from the skin):
// fund flow, goods information, funds in/out and notice titles, each refilled
// whole from the session's lists; and the tab selection that loads a list
// from the server the first time its tab is shown. The fills read copies of
// the session's lists.
#pragma once

#include <optional>
#include <string>

class CDataProcess;
class CDlgBase;
class CDuiGridCtrl;

void FillFundFlowGrid(CDuiGridCtrl* grid, CDataProcess& session);
// The code of the goods in the second row (the window's current goods), when there is one.
std::optional<std::string> FillGoodsInfoGrid(CDuiGridCtrl* grid, CDataProcess& session);
void FillMoneyInOutGrid(CDuiGridCtrl* grid, CDataProcess& session);
void FillNoticeGrid(CDuiGridCtrl* grid, CDataProcess& session);

// The fund-flow type label of a code; empty for a code outside the table.
std::string FundFlowTypeText(char code);

struct stuTabSwitches {
  int dispGoods = 0;          // "DispGoods": non-zero hides the goods information tab
  int isDisplayDelivery = 1;  // "IsDisplayDelivery": 0 hides the delivery tab
};

// Moves the tab marker "tabselect" and, the first time a list tab is shown,
// asks the server for its list. Nothing happens without the marker; the
// selected index, when it was taken.
std::optional<int> OnGridTabSelect(CDlgBase* dlg, CDataProcess& session, int index, const stuTabSwitches& switches);
