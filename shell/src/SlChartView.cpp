// The store's half of the issue-market chart seam: its records converted into
// the bridge's plain ones.
#include "shell/SlChartView.h"

#include <cstring>

#include "SlChartBridge.h"
#include "session/sl/SlChart.h"

namespace bridge = sl_chart_bridge;

namespace {

// Mirrors FromBridge field by field. A field missing from either one would come back with its
// default after a trip to the chart.
bridge::Row ToBridge(const stuSlQuoteRow& r) {
  bridge::Row out;
  out.code = r.strCode;
  out.name = r.strName;
  out.decimals = r.cDecimals;
  out.stock = r.dbStock;
  out.agreeUnit = r.dbAgreeUnit;
  out.status = r.iGoodType;
  out.rowNumber = r.iRow;
  out.quote = r.quote;
  return out;
}

stuSlQuoteRow FromBridge(const bridge::Row& r) {
  stuSlQuoteRow out;
  out.strCode = r.code;
  out.strName = r.name;
  out.cDecimals = r.decimals;
  out.dbStock = r.stock;
  out.dbAgreeUnit = r.agreeUnit;
  out.iGoodType = r.status;
  out.iRow = r.rowNumber;
  out.quote = r.quote;
  return out;
}

// Adapts the chart control to the store's CSlChart interface: each forwarding call converts the
// store's record to a plain bridge record, or the other way round for results. It keeps no data
// besides the control pointer, so every answer comes from the chart at that moment.
class CSlChartView : public CSlChart {
 public:
  explicit CSlChartView(CControlBase* chart) : m_chart(chart) {}
  void SetChartType(int view) override { bridge::SetChartType(m_chart, view); }
  int GetChartType() override { return bridge::GetChartType(m_chart); }
  void RefreshFromTime(int64_t dayStart) override { bridge::RefreshFromTime(m_chart, dayStart); }
  void SetBasePrice(uint32_t ticks, int decimals) override { bridge::SetBasePrice(m_chart, ticks, decimals); }
  void GetCurrentGoods(std::string& code, int& period, stuSlTradeHours& hours) override {
    bridge::Hours h;
    // On failure hours keeps what the caller had in it.
    if (!bridge::GetCurrentGoods(m_chart, code, period, h)) return;
    hours.cCount = static_cast<int8_t>(h.count);
    // The length comes from the destination, so the store's array must be no larger than the
    // bridge's 10 x 2 x 4 = 80 bytes and must hold 32-bit begin and end values in the same order.
    std::memcpy(hours.pairs, h.pairs, sizeof hours.pairs);
  }
  std::string GetCurrentCode() override { return bridge::GetCurrentCode(m_chart); }
  void AddQuoteRecord(const stuSlChartQuote& r, int tick, int multiDay) override {
    // The braces fill Bar by position, so this list must follow the order of its declaration:
    // cTickKind lands in direction and iValue in period. Swapping two prices would still compile
    // and draw wrong bars.
    bridge::AddQuoteRecord(m_chart,
                           {r.uiOpen, r.uiHigh, r.uiLow, r.uiClose, r.cTickKind, r.iAmount, r.dbVolume, r.iTime,
                            r.cDecimals, r.iValue, r.iDayStart, r.strCode, r.strName},
                           tick, multiDay);
  }
  void ClearQuoteList() override { bridge::ClearQuoteList(m_chart); }
  // The number is passed on as the first row of the list; no sorting is involved.
  void SetQuoteListSortColumn(int firstRow) override { bridge::SetQuoteListFirstRow(m_chart, firstRow); }
  // The chart keeps its own columns.
  void ResetQuoteListColumns() override {}
  // The last argument tells the three row calls apart: 0 for an update, 1 for a goods quote and 2
  // for a real-time quote.
  void UpdateQuoteRow(const stuSlQuoteRow& row) override { bridge::PutQuoteRow(m_chart, ToBridge(row), 0); }
  void OnGoodsQuote(const stuSlQuoteRow& row) override { bridge::PutQuoteRow(m_chart, ToBridge(row), 1); }
  // The unnamed second argument is not passed to the chart.
  void OnRealtimeQuote(const stuSlQuoteRow& row, int) override { bridge::PutQuoteRow(m_chart, ToBridge(row), 2); }
  void GetQuoteListRange(uint32_t range[2]) override {
    // The chart writes its range as eight raw bytes, which are copied into two 32-bit numbers in
    // the machine's byte order: on a little-endian machine 5 0 0 0 20 0 0 0 gives 5 and 20. The
    // zeros make the range 0 and 0 if the control is no chart.
    uint8_t bytes[8] = {};
    bridge::GetQuoteListRange(m_chart, bytes);
    std::memcpy(range, bytes, sizeof bytes);
  }
  bool GetGoodsRecord(const std::string& code, stuSlQuoteRow& row) override {
    // The copy goes through a local, so row is replaced only when the goods was found.
    bridge::Row found;
    if (!bridge::GetGoodsRecord(m_chart, code, found)) return false;
    row = FromBridge(found);
    return true;
  }
  void SetRowStates(const std::map<int, std::string>& codes, int state) override {
    bridge::SetRowStates(m_chart, codes, state);
  }
  void ClearDealDetails() override { bridge::ClearDealDetails(m_chart); }
  void AddDealDetails(const std::vector<stuSlPricePoint>& deals) override {
    std::vector<bridge::Deal> out;
    out.reserve(deals.size());
    // Deal is filled by position too: time, direction, price, volume.
    for (const auto& d : deals)
      out.push_back({d.iTime, static_cast<uint8_t>(d.cDirection), d.fPrice, d.fQuantity});
    bridge::AddDealDetails(m_chart, out);
  }
  void FillOrderCode(std::set<std::string>& codes) override { bridge::CollectShownCodes(m_chart, codes); }
  void Repaint() override { bridge::Repaint(m_chart); }
  // The chart's label tabs come with its quote list.
  void SetLabelTab(const stuLabelTab&) override {}
  void SetRowState(const std::string& code, int state) override { bridge::SetRowState(m_chart, code, state); }
  void GetQuoteListTotals(double& volume, int64_t& amount, double& stock) override {
    bridge::GetQuoteListTotals(m_chart, volume, amount, stock);
  }

 private:
  // Not owned: the control has to outlive this view, and the shared pointer from MakeSlChartView
  // does not keep it alive.
  CControlBase* m_chart;
};

}  // namespace

// Gives null for a null control or one that is no chart, so the caller must test the result before
// using it.
std::shared_ptr<CSlChart> MakeSlChartView(CControlBase* control) {
  if (!bridge::IsChart(control)) return nullptr;
  return std::make_shared<CSlChartView>(control);
}

// row is left as it was when there is no chart or its right panel has no goods.
bool SlChartRightPanelRow(CControlBase* control, stuSlQuoteRow& row) {
  bridge::Row found;
  if (!bridge::GetRightPanelGoods(control, found)) return false;
  row = FromBridge(found);
  return true;
}

// An empty string comes back when the control is no chart, so these helpers can be called without
// testing the control first.
std::string SlChartSelectedCode(CControlBase* control) { return bridge::GetSelectedCode(control); }

std::string SlChartActiveIndex(CControlBase* control) { return bridge::GetActiveIndexName(control); }

void SlChartShowGoods(CControlBase* control, const std::string& code) { bridge::ShowGoods(control, code); }

bool SlChartMousePoint(CControlBase* control, int& x, int& y) { return bridge::GetLastMousePoint(control, x, y); }
