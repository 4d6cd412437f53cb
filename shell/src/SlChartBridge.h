// The issue-market store's chart seam over the chart control, in two halves:
// the store's records and the chart's records carry the same names, so no
// file can see both. The view converts the store's records into these plain
// ones; the bridge turns them into the chart's and calls the control.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "session/quote/QuoteRecords.h"

class CControlBase;

namespace sl_chart_bridge {

// The issue market's quote snapshot, the one record both sides keep.
using Quote = stuQuoteData;

struct Row {
  std::string code, name;
  uint8_t decimals = 2;
  double stock = 0, agreeUnit = 1.0;
  int32_t status = '1', rowNumber = 0;
  Quote quote;
};

struct Bar {
  uint32_t open = 0, high = 0, low = 0, close = 0;
  uint8_t direction = 0;
  int64_t amount = 0;
  double volume = 0;
  int32_t time = 0;
  uint8_t decimals = 0;
  int32_t period = 0;
  int64_t dayStart = 0;
  std::string code, name;
};

struct Hours {
  int count = 0;
  int32_t pairs[10][2] = {};
};

// The goods the chart is switched to.
struct Goods {
  std::string code, name;
  uint8_t decimals = 2;
  double stock = 0, agreeUnit = 1.0, prevClose = 0;
  int32_t status = '1';
  Hours hours;
};

struct Deal {
  int64_t time = 0;
  uint8_t direction = 0;
  float price = 0, volume = 0;
};

// Each does nothing (or gives an empty result) when the control is no chart.
bool IsChart(CControlBase* control);
void SetChartType(CControlBase* c, int view);
int GetChartType(CControlBase* c);
// 1 when the chart changed goods; period 998 keeps the chart's period.
int SelectGoods(CControlBase* c, const Goods& goods, int period);
int GetLastPeriod(CControlBase* c);
std::string GetSelectedCode(CControlBase* c);
// The quote list's goods before (direction 0) or after (1) the code; the code itself otherwise.
std::string AdjacentCode(CControlBase* c, const std::string& code, int direction);
void RefreshFromTime(CControlBase* c, int64_t dayStart);
void SetBasePrice(CControlBase* c, uint32_t ticks, int decimals);
bool GetCurrentGoods(CControlBase* c, std::string& code, int& period, Hours& hours);
std::string GetCurrentCode(CControlBase* c);
void AddQuoteRecord(CControlBase* c, const Bar& bar, int tick, int multiDay);
void ClearQuoteList(CControlBase* c);
void SetQuoteListFirstRow(CControlBase* c, int first);
// kind 0 update, 1 goods quote, 2 real-time quote.
void PutQuoteRow(CControlBase* c, const Row& row, int kind);
void GetQuoteListRange(CControlBase* c, uint8_t out[8]);
bool GetGoodsRecord(CControlBase* c, const std::string& code, Row& row);
void SetRowStates(CControlBase* c, const std::map<int, std::string>& codes, int state);
void SetRowState(CControlBase* c, const std::string& code, int state);
void ClearDealDetails(CControlBase* c);
void AddDealDetails(CControlBase* c, const std::vector<Deal>& deals);
void CollectShownCodes(CControlBase* c, std::set<std::string>& codes);
void Repaint(CControlBase* c);
void GetQuoteListTotals(CControlBase* c, double& volume, int64_t& amount, double& stock);
// The goods row of the chart's right panel (a copy); false without one.
bool GetRightPanelGoods(CControlBase* c, Row& row);
std::string GetActiveIndexName(CControlBase* c);
// Opens a goods of the quote list through the chart's owner.
void ShowGoods(CControlBase* c, const std::string& code);
// Where the last mouse input met the chart, on the screen; false before any.
bool GetLastMousePoint(CControlBase* c, int& x, int& y);

}  // namespace sl_chart_bridge
