// Stands in for the chart "SLChart": records what the store hands it and
// keeps the quote list rows by code, under its own lock as the chart does.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "session/sl/SlChart.h"

// The methods that touch recorded state take the mutex, since the store may call from a thread
// other than the test's. The fields are public for the tests to read, and such a read takes no
// lock, so it belongs after the calls it checks have returned.
class FakeSlChart : public CSlChart {
 public:
  // One AddQuoteRecord call with its arguments, kept in order of arrival.
  struct Added {
    stuSlChartQuote record;
    int tick, multiDay;
  };

  // Keeps the current view and the history, so a switch away and back remains visible in types.
  void SetChartType(int view) override {
    std::lock_guard<std::mutex> lock(mutex);
    type = view;
    types.push_back(view);
  }
  int GetChartType() override {
    std::lock_guard<std::mutex> lock(mutex);
    return type;
  }
  void RefreshFromTime(int64_t dayStart) override {
    std::lock_guard<std::mutex> lock(mutex);
    refreshes.push_back(dayStart);
  }
  void SetBasePrice(uint32_t ticks, int) override {
    std::lock_guard<std::mutex> lock(mutex);
    basePrice = ticks;
  }
  // All three values are copied under one lock, so a caller cannot get the code of one goods with
  // the hours of another.
  void GetCurrentGoods(std::string& c, int& p, stuSlTradeHours& h) override {
    std::lock_guard<std::mutex> lock(mutex);
    c = code;
    p = period;
    h = hours;
  }
  std::string GetCurrentCode() override {
    std::lock_guard<std::mutex> lock(mutex);
    return code;
  }
  void AddQuoteRecord(const stuSlChartQuote& record, int tick, int multiDay) override {
    std::lock_guard<std::mutex> lock(mutex);
    added.push_back({record, tick, multiDay});
  }
  void ClearQuoteList() override {
    std::lock_guard<std::mutex> lock(mutex);
    rows.clear();
  }
  void SetQuoteListSortColumn(int first) override {
    std::lock_guard<std::mutex> lock(mutex);
    firstRow = first;
  }
  void ResetQuoteListColumns() override {}
  void UpdateQuoteRow(const stuSlQuoteRow& row) override {
    std::lock_guard<std::mutex> lock(mutex);
    rows[row.strCode] = row;
    ++rowUpdates;
  }
  void OnGoodsQuote(const stuSlQuoteRow& row) override {
    std::lock_guard<std::mutex> lock(mutex);
    goodsQuotes.push_back(row.strCode);
  }
  // The code is logged even when no row has it. A known row gets only its quote replaced, so its
  // stock and other fields stay; an unknown code adds no row.
  void OnRealtimeQuote(const stuSlQuoteRow& row, int) override {
    std::lock_guard<std::mutex> lock(mutex);
    realtime.push_back(row.strCode);
    auto it = rows.find(row.strCode);
    if (it != rows.end()) it->second.quote = row.quote;
  }
  void GetQuoteListRange(uint32_t range[2]) override {
    range[0] = 0;
    // Two 16-bit halves in one value: 1 in the low half and 1000 in the high half, 65536001 in
    // all. The shift binds tighter than the or.
    range[1] = 1u | 1000u << 16;
  }
  bool GetGoodsRecord(const std::string& c, stuSlQuoteRow& row) override {
    std::lock_guard<std::mutex> lock(mutex);
    // Counted before the search, so misses count too; tests use this to see how often the store
    // asks.
    ++recordLookups;
    auto it = rows.find(c);
    if (it == rows.end()) return false;
    row = it->second;
    return true;
  }
  void SetRowStates(const std::map<int, std::string>& codes, int) override {
    std::lock_guard<std::mutex> lock(mutex);
    rowStates = codes;
  }
  void ClearDealDetails() override {
    std::lock_guard<std::mutex> lock(mutex);
    deals.clear();
  }
  void AddDealDetails(const std::vector<stuSlPricePoint>& d) override {
    std::lock_guard<std::mutex> lock(mutex);
    // Replaces the earlier details instead of appending, so deals holds the latest batch.
    deals = d;
  }
  void FillOrderCode(std::set<std::string>& codes) override {
    std::lock_guard<std::mutex> lock(mutex);
    // In view 4 the codes of all rows are added, otherwise just the current one, even when it is
    // empty. Codes already in the caller's set stay.
    if (type == 4)
      for (const auto& [c, row] : rows) codes.insert(c);
    else
      codes.insert(code);
  }
  void Repaint() override {}
  void SetLabelTab(const stuLabelTab& tab) override {
    std::lock_guard<std::mutex> lock(mutex);
    // Only the low 16 bits of the id pick the slot: 0x10003 and 3 would share slot 3, the later
    // one winning.
    tabs[tab.iId & 0xffff] = tab;
  }
  void SetRowState(const std::string& c, int state) override {
    std::lock_guard<std::mutex> lock(mutex);
    rowState[c] = state;
  }
  void GetQuoteListTotals(double& volume, int64_t& amount, double& stock) override {
    std::lock_guard<std::mutex> lock(mutex);
    // The caller's values are reset first, so an empty list gives zero totals.
    volume = stock = 0;
    amount = 0;
    for (const auto& [c, row] : rows) {
      volume += row.quote.dbVolume;
      amount += row.quote.iAmount;
      stock += row.dbStock;
    }
  }

  // Sets the goods shown, as selecting a goods in the chart does.
  void Show(const std::string& c, int p, int sessions) {
    std::lock_guard<std::mutex> lock(mutex);
    code = c;
    period = p;
    hours = stuSlTradeHours{};
    hours.cCount = static_cast<int8_t>(sessions);
    // Just the first session gets times, whatever count was asked for; further pairs stay as the
    // reset left them.
    hours.pairs[0][0] = 93000;
    hours.pairs[0][1] = 113000;
  }

  // Not recursive: a test that holds it while calling one of the methods above would deadlock.
  std::mutex mutex;
  int type = 0;
  std::vector<int> types;
  std::vector<int64_t> refreshes;
  uint32_t basePrice = 0;
  std::string code;
  int period = 0;
  stuSlTradeHours hours;
  std::vector<Added> added;
  std::map<std::string, stuSlQuoteRow> rows;
  int firstRow = 0;
  int rowUpdates = 0;
  int recordLookups = 0;
  std::vector<std::string> goodsQuotes;
  std::vector<std::string> realtime;
  std::map<int, std::string> rowStates;
  std::vector<stuSlPricePoint> deals;
  std::map<int, stuLabelTab> tabs;
  std::map<std::string, int> rowState;
};
