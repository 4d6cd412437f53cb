// The position summary grid "PositionOrderSumLst": the open positions summed
// per goods and direction, buys first, and a totals row.
#pragma once

class CDataProcess;
class CDuiGridCtrl;

// Rebuilds the session's summary and refills the grid; nothing without the
// grid. The floating profit of a line is the sum of its positions' own
// rounded profits, the figure their rows and the funds bar show.
void FillPositionSummary(CDuiGridCtrl* grid, CDataProcess& session);
