// What the issue-market store needs of the chart registered as "SLChart":
// its quote list, its series and its views. The chart implements it and
// serialises its own state; tests fake it. The store never calls it while
// holding one of its own locks.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "session/sl/SlRecords.h"

// The period the chart is given while it asks for a (multi-day) time-share.
constexpr int kSlTimeSharePeriod = 998;

class CSlChart {
 public:
  virtual ~CSlChart() = default;
  // 1 ticks, 2 time-share, 3 K-line, 4 quote list, 6 multi-day.
  virtual void SetChartType(int view) = 0;
  virtual int GetChartType() = 0;
  virtual void RefreshFromTime(int64_t dayStart) = 0;
  virtual void SetBasePrice(uint32_t ticks, int decimals) = 0;
  // The goods shown: code, K-line period and trading hours.
  virtual void GetCurrentGoods(std::string& code, int& period, stuSlTradeHours& hours) = 0;
  virtual std::string GetCurrentCode() = 0;
  virtual void AddQuoteRecord(const stuSlChartQuote& record, int tick, int multiDay) = 0;
  virtual void ClearQuoteList() = 0;
  virtual void SetQuoteListSortColumn(int firstRow) = 0;
  virtual void ResetQuoteListColumns() = 0;
  virtual void UpdateQuoteRow(const stuSlQuoteRow& row) = 0;
  virtual void OnGoodsQuote(const stuSlQuoteRow& row) = 0;
  virtual void OnRealtimeQuote(const stuSlQuoteRow& row, int flag) = 0;
  // The eight bytes of the quote-list request as {0, first row | row count << 16}.
  virtual void GetQuoteListRange(uint32_t range[2]) = 0;
  // A copy of the list row of a code; false when the list has none.
  virtual bool GetGoodsRecord(const std::string& code, stuSlQuoteRow& row) = 0;
  virtual void SetRowStates(const std::map<int, std::string>& codes, int state) = 0;
  virtual void ClearDealDetails() = 0;
  virtual void AddDealDetails(const std::vector<stuSlPricePoint>& deals) = 0;
  // In the list view every row's code, else the current goods code.
  virtual void FillOrderCode(std::set<std::string>& codes) = 0;
  virtual void Repaint() = 0;
  virtual void SetLabelTab(const stuLabelTab& tab) = 0;
  virtual void SetRowState(const std::string& code, int state) = 0;
  // Sums over the list rows: volume, amount in hundredths, stock.
  virtual void GetQuoteListTotals(double& volume, int64_t& amount, double& stock) = 0;
};

// The issue-market order page that is shown, if any.
class CSlOrderPages {
 public:
  virtual ~CSlOrderPages() = default;
  // The goods code of the buy, sell, two-way or parked-order page shown; empty otherwise.
  virtual std::string GetCurCode() = 0;
  // Hands a quote row to that page.
  virtual void OnQuote(const stuSlQuoteRow& row) = 0;
};
