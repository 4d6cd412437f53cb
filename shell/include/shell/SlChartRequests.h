// The issue-market chart's data requests: the chart switched to a goods, a
// period or a view, and the quote server asked for what that view shows.
#pragma once

#include <string>

class CControlBase;
class CSlDataStore;
struct stuSlGoods;

struct stuSlChartAsk {
  int period = 999;        // minutes, 100 day, 101 week, 102 month; 999 the chart's last K-line period
  int timeShare = 0;       // non-zero: the day's time-share
  std::string code;        // empty: the chart's goods, else the quote list's selected row
  int count = 800;         // bars wanted (days for several days); 0 asks for nothing
  int extra = 0;           // bars held
  int multiDay = 0;        // non-zero: several days of time-share
};

// What was asked for: 0 nothing, 'l' K-lines, 't' the time-share, 'v' several days.
char AskSlChart(CSlDataStore& store, CControlBase* chart, const stuSlChartAsk& ask);
// The goods before (direction 0) or after (1) the code in the chart's quote
// list, or the code's own (any other direction), shown in the view asked
// (timeShare non-zero: the time-share, else the last K-line period).
char AskAdjacentGoods(CSlDataStore& store, CControlBase* chart, const std::string& code, int direction, int timeShare);
// Switches the chart to the goods (header and trading hours) without asking
// for data; period 998 keeps the chart's period. 1 when the goods changed.
int SelectSlGoods(CControlBase* chart, const stuSlGoods& goods, int period);
