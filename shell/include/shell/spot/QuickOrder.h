// The member window's quick-order panel (a market order without a dialog)
// and its member position grid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/SpotBook.h"

class CDataProcess;
class CDlgBase;
class CDuiGridCtrl;
struct stuCodeInfo;

// The most a member may buy and sell of a goods with the usable funds
// (hundredths), before and after the position caps; whole numbers.
struct stuQuickMaxima {
  double buy = 0;
  double sell = 0;
};
stuQuickMaxima QuickOrderMaxima(const stuCodeInfo& goods, double fundsHundredths, double heldBuy, double heldSell);

// The answer text as the panel shows it: cut before its last ':' and without "提示:".
std::string QuickResultText(const std::string& result);

// The sell and buy prices of the session's current order goods into the
// panel's split price texts, coloured by the last move.
void ShowQuickPrices(CDlgBase* dlg, CDataProcess& session, const std::string& code);

// Confirms (when "checkbutton1" is ticked) and sends the market order 80038
// for the goods at the panel's quantity and deviation; false when nothing
// went out (a request the link could not take is told in a box).
bool SendQuickOrder(CDlgBase* dlg, CDataProcess& session, const std::string& code, bool sell);

// Refills "gridctrl_memberposition" from a copy of the member's client positions.
void FillMemberPositions(CDuiGridCtrl* grid, const std::vector<stuMemberPositionRow>& rows);
