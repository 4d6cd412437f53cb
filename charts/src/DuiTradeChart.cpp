// The chart control: creation, skin attributes, views, goods, history
// records and real-time quotes.
#include "charts/DuiTradeChart.h"

#include <algorithm>
#include <cstring>

#include "base/Trim.h"
#include "dui/DuiSystem.h"
#include "session/ShellServices.h"

// The graphs are bound to their data objects before LoadDataSets, which already calls
// SetDisplayType, SetMode and SetSourceMode on them. The render thread starts last because its
// loop runs alongside from that moment on and must find everything set up.
CDuiTradeChart::CDuiTradeChart(CDlgBase* pParentDlg, CDuiObject* pParent) : CDuiPanel(pParentDlg, pParent) {
  m_tick.SetData(&m_tickData);
  m_trend.SetData(&m_trendData);
  m_multi.SetData(&m_multiData);
  m_kline.SetData(&m_klineData);
  m_right.SetData(&m_rightData);
  m_quoteList.SetData(&m_listData);
  m_deals.SetData(&m_dealData);
  LoadDataSets();
  m_renderThread = std::thread([this] { RenderLoop(); });
}

// The render thread's lambda holds this, so the thread has to stop before the members go. After
// OnLeaveWindow this is a second StopRenderThread call on the same chart, so that method must
// tolerate being repeated.
CDuiTradeChart::~CDuiTradeChart() { StopRenderThread(); }

void CDuiTradeChart::OnLeaveWindow() { StopRenderThread(); }

void CDuiTradeChart::OnCameIntoView() {
  // Drawn here rather than by the render thread, so that the window's next
  // paint shows the current data, not the frame from before the chart went.
  RenderFrame(true);
  UpdateControl();
}

CControlBase* CDuiTradeChart::CreateByTag(const std::string& tag, CDlgBase* pParentDlg, CDuiObject* pParent) {
  return tag == GetTag() ? new CDuiTradeChart(pParentDlg, pParent) : nullptr;
}

void CDuiTradeChart::Register() { DuiSystem::RegisterControlClass(&CDuiTradeChart::GetTag, &CDuiTradeChart::CreateByTag); }

// Carries the skin fields into the data objects and graphs. It takes m_lock itself, so
// SetChartAttribute lets go of its own lock before calling. Each run reinstalls the default
// indicators, which puts the K-line back on MA and MACD.
void CDuiTradeChart::LoadDataSets() {
  std::lock_guard lk(m_lock);
  const int vol = m_needVol ? 1 : 0;
  m_multiData.showVolume = vol;
  m_dealData.showVolume = vol;
  // Widths go by column position, so a column that moves has to move here and in the alignments
  // below.
  m_listData.widths = {50,          m_defWith,   m_symbolWith, m_priceWith, m_priceWith,      m_volWith1,
                       m_rateWith,  m_rateWith,  m_priceWith,  m_priceWith, m_priceWith + 30, m_priceWith,
                       m_volWith1,  m_priceWith, m_volWith1,   m_defWith,   m_defWith,        m_priceWith,
                       m_defWith,   m_rateWith,  m_rateWith,   m_rateWith + 20};
  m_listData.aligns.assign(kQuoteListColumns, 2);
  m_listData.aligns[0] = 1;
  m_listData.aligns[1] = m_listData.aligns[2] = 0;
  m_listData.serverPaging = DuiAttr::ParseInt(DuiSystem::GetConfig("SLFilterGoods"), 0);
  m_listData.rowCount = m_listData.serverPaging ? 30 : 1000;
  m_right.SetDisplayType(m_vpType);
  // The placeholder goes in just while no code is set, so a later run leaves the selected goods
  // alone.
  if (m_rightData.goods.code.empty()) {
    m_rightData.goods.code = "---";
    m_rightData.goods.name = "---/";
  }
  m_rightData.showVolume = vol;
  m_trendData.hours = stuTradeHours::TimeShareDefault();
  m_trendData.showVolume = vol;
  m_tickData.hours = stuTradeHours{};
  m_tickData.showVolume = vol;
  m_klineData.InstallDefaultIndicators(vol != 0);
  m_kline.SetMode(m_toggle);
  m_trend.SetMode(m_toggle);
  m_tick.SetMode(m_toggle);
  // The list type is spelled out because the addresses have different class types, from which a
  // bare braced list could not deduce the common base pointer.
  for (CGraphData* d : std::initializer_list<CGraphData*>{&m_tickData, &m_trendData, &m_multiData, &m_klineData,
                                                          &m_rightData, &m_listData, &m_dealData})
    d->sourceMode = m_gpMK;
  for (CBaseDTT* g : std::initializer_list<CBaseDTT*>{&m_tick, &m_trend, &m_multi, &m_kline, &m_right, &m_quoteList,
                                                      &m_deals})
    g->SetSourceMode(m_gpMK);
  m_loaded = true;
}

// A name is tried against the font, two names accepted without effect, the toolkit panel and then
// the key table. The first match ends the search.
long CDuiTradeChart::SetChartAttribute(const std::string& name, const std::string& value) {
  // The toolkit panel's own attributes first (font and transparency are the panel's).
  if (name == "font") {
    std::lock_guard lk(m_lock);
    m_fontName = std::string(base::Trim(value));
    return kChartAttrKnown;
  }
  if (name == "font-title" || name == "bk-transparent") return kChartAttrKnown;
  if (CDuiPanel::SetAttribute(name, value)) return kChartAttrKnown;
  struct Key {
    const char* name;
    int CDuiTradeChart::*field;
  };
  // TT_Type has no field pointer because m_view is read with load() and so is no plain int. A null
  // field sends the value to m_view without the lock and without rebuilding the data sets.
  static const Key keys[] = {{"TT_Type", nullptr},
                             {"RightWith", &CDuiTradeChart::m_rightWith},
                             {"bNeedLst", &CDuiTradeChart::m_needLst},
                             {"bNeedVol", &CDuiTradeChart::m_needVol},
                             {"SymbolWith", &CDuiTradeChart::m_symbolWith},
                             {"VolWith1", &CDuiTradeChart::m_volWith1},
                             {"RateWith", &CDuiTradeChart::m_rateWith},
                             {"PriceWith", &CDuiTradeChart::m_priceWith},
                             {"DefWith", &CDuiTradeChart::m_defWith},
                             {"GpMK", &CDuiTradeChart::m_gpMK},
                             {"VPType", &CDuiTradeChart::m_vpType}};
  for (const Key& k : keys) {
    if (name != k.name) continue;
    int v = DuiAttr::ParseInt(value, 0);
    if (!k.field) {
      m_view = v;
    } else {
      std::lock_guard lk(m_lock);
      this->*k.field = v;
    }
    if (k.field) LoadDataSets();
    Invalidate();
    return kChartAttrKnown;
  }
  return kChartAttrFail;
}

bool CDuiTradeChart::SetAttribute(const std::string& name, const std::string& value) {
  return SetChartAttribute(name, value) == kChartAttrKnown;
}

void CDuiTradeChart::SetEventHandler(CEventHandlerY* sink) {
  m_sink.Set(sink);
  m_tick.SetEventHandler(sink);
  m_trend.SetEventHandler(sink);
  m_kline.SetEventHandler(sink);
  m_right.SetEventHandler(sink);
  m_quoteList.SetEventHandler(sink);
}

// Runs the queued calls in order within one m_sink.Call. The queue is emptied whatever Call
// returns, so nothing is kept for a second try.
void CDuiTradeChart::CallOwner(std::vector<OwnerCall>& calls) {
  m_sink.Call([&](CEventHandlerY* sink) {
    for (auto& c : calls) c(*sink);
  });
  calls.clear();
}

// View 0 means the next view in the cycle 1 to 4: from 2 it goes to 3, from 4 back to 1. Other
// numbers are stored unchecked.
void CDuiTradeChart::SetChartType(int view) {
  if (view == 0) {
    int v = m_view.load() + 1;
    m_view = v > 4 ? 1 : v;
  } else {
    m_view = view;
  }
  Invalidate();
  m_sink.Call([](CEventHandlerY* sink) { sink->OnChartReady(); });
}

// Calls out to the owner, so it must run before m_lock is taken. The answer goes into a local row
// first, which leaves out untouched on failure; a row that comes back without a code counts as not
// found.
bool CDuiTradeChart::FetchOwnerGoods(const std::string& code, stuQuoteRow& out) {
  if (code.empty()) return false;
  stuQuoteRow row;
  if (!m_sink.Call([&](CEventHandlerY* sink) { sink->GetGoodsField(row, code, 0); })) return false;
  if (row.code.empty()) return false;
  out = row;
  return true;
}

// The caller holds m_lock. In mode 1 the row must have been fetched from the owner beforehand, and
// a null ownerRow means not found; in the other modes the quote list's own rows are searched.
bool CDuiTradeChart::FindGoodsLocked(const std::string& code, const stuQuoteRow* ownerRow, stuQuoteRow& out) {
  if (m_gpMK == 1) {
    if (!ownerRow) return false;
    m_goodsCache = *ownerRow;
    out = m_goodsCache;
    return true;
  }
  const stuQuoteRow* row = m_quoteList.FindRow(code);
  if (!row) return false;
  out = *row;
  return true;
}

// Returns 1 just when the code changes. A new period for the same code still clears and reloads
// the graphs but returns 0, as does a request for what is already shown. The caller's goods may
// get a new prevClose.
int CDuiTradeChart::SelectGoods(stuChartGoods* goods, int period, const stuTradeHours* hours) {
  if (!goods) return 0;
  // The owner is asked before the chart lock is taken.
  stuQuoteRow ownerRow;
  bool haveOwnerRow = m_gpMK == 1 && FetchOwnerGoods(goods->code, ownerRow);
  int changed = 0;
  {
    std::lock_guard lk(m_lock);
    if (!m_kline.HasData()) return 0;
    const stuChartGoods& current = m_kline.GetGoods();
    if (SameCode(current.code, goods->code) && period == m_kline.GetPeriod() && !current.code.empty()) return 0;
    stuQuoteRow found;
    bool isFound = FindGoodsLocked(goods->code, haveOwnerRow ? &ownerRow : nullptr, found);
    if (isFound) goods->prevClose = found.quote.uiPreClose / PriceDivisor(goods->decimals);
    // Decided before SetGoods below, because current is a reference to the K-line's own goods and
    // would by then name the new code.
    changed = !SameCode(current.code, goods->code) ? 1 : 0;
    m_kline.Clear();
    m_trend.Clear();
    m_tick.Clear();
    m_multi.Clear();
    m_deals.Clear();
    m_kline.SetGoods(*goods);
    m_trend.SetGoods(*goods);
    m_multi.SetGoods(*goods);
    m_tick.SetGoods(*goods);
    if (hours) {
      m_trend.SetTradeHours(*hours);
      m_multi.SetTradeHours(*hours);
    }
    m_kline.SetPeriod(period);
    // Period 998 is not remembered, so m_lastPeriod keeps the period chosen before it.
    if (period != 998) m_lastPeriod = period;
    m_deals.SetGoods(*goods);
    float base = float(goods->prevClose);
    m_deals.SetBasePrice(base);
    m_trend.SetBasePrice(base);
    m_multi.SetBasePrice(base);
    // The right panel is kept on a mere period change, since its quote still belongs to the same
    // goods.
    if (changed) {
      m_right.Clear();
      if (isFound) m_right.SetQuote(found);
    }
    m_trend.RecalcRange();
    m_kline.Refit();
  }
  Invalidate();
  return changed;
}

bool CDuiTradeChart::GetCurrentGoods(std::string& code, int& period, stuTradeHours& hours) {
  std::lock_guard lk(m_lock);
  if (!m_kline.HasData() || !m_trend.HasData() || !m_tick.HasData()) return false;
  code = m_kline.GetGoods().code;
  period = m_kline.GetPeriod();
  hours = m_trendData.hours;
  return true;
}

// Sorts one history record to the graphs that want it. A record with time 0 carries just a period;
// otherwise tick is tested before multiDay, so tick wins when both are set.
void CDuiTradeChart::AddQuoteRecord(const stuChartQuote* quote, int tick, int multiDay) {
  if (!quote) return;
  {
    std::lock_guard lk(m_lock);
    if (quote->time == 0) {
      m_kline.SetPeriod(quote->period);
    } else if (tick) {
      stuPricePoint deal;
      deal.FromQuote(*quote);
      if (m_gpMK == 2 || m_rightWith != 0) m_right.AddTick(deal, m_gpMK == 2);
      if (m_gpMK == 1) m_tick.PushRecord(*quote, 0);
    } else if (multiDay) {
      uint64_t at = ChartDateTimeOf(quote->time, false);
      if (quote->dayStart != 0 && at >= quote->dayStart) m_multi.PushRecord(*quote, 0);
    } else {
      m_kline.PushRecord(*quote, 0);
      // The K-line takes the record whatever its date, the trend graph just those from dayStart
      // on. A dayStart of 0 keeps the record out of the trend.
      uint64_t at = ChartDateTimeOf(quote->time, false);
      if (quote->dayStart != 0 && at >= quote->dayStart) m_trend.PushRecord(*quote, 0);
    }
  }
  Invalidate();
}

// The caller holds m_lock. K-line and trend get the quote in every mode; modes 1 and 2 also feed
// the right panel and the deal list, and mode 1 the tick graph too.
void CDuiTradeChart::PushRealtimeLocked(const stuChartQuote& quote, const stuQuoteRow* ownerRow) {
  m_kline.PushRecord(quote, 1);
  m_trend.PushRecord(quote, 1);
  stuPricePoint deal;
  deal.FromQuote(quote);
  if (m_gpMK == 2) {
    m_right.AddTick(deal, 1);
    m_deals.AppendDeal(deal, 1);
  } else if (m_gpMK == 1) {
    stuQuoteRow row;
    if (FindGoodsLocked(quote.code, ownerRow, row)) m_right.SetQuote(row);
    m_right.AddTick(deal, 0);
    m_deals.AppendDeal(deal, 1);
    m_tick.PushRecord(quote, 1);
  }
}

void CDuiTradeChart::PushRealtimeQuote(const stuChartQuote* quote) {
  if (!quote || quote->time == 0) return;
  stuQuoteRow ownerRow;
  bool haveOwnerRow = m_gpMK == 1 && FetchOwnerGoods(quote->code, ownerRow);
  {
    std::lock_guard lk(m_lock);
    PushRealtimeLocked(*quote, haveOwnerRow ? &ownerRow : nullptr);
  }
  Invalidate();
}

// Indicators are calculated before the refit because ComputeRange widens the price range by the
// main indicator's values. A negative dayStart counts as 0.
void CDuiTradeChart::RefreshFromTime(int64_t dayStart) {
  {
    std::lock_guard lk(m_lock);
    m_kline.CalcIndexes();
    m_kline.Refit();
    uint64_t from = dayStart > 0 ? uint64_t(dayStart) : 0;
    m_trend.FillFromTime(from);
    m_tick.FillFromTime(from);
    m_multi.FillFromTime(from);
  }
  Invalidate();
}

void CDuiTradeChart::SetBasePrice(uint32_t price, int decimals) {
  {
    std::lock_guard lk(m_lock);
    m_trend.SetBasePrice(float(price / PriceDivisor(decimals)));
  }
  Invalidate();
}

// Adds to codes without clearing it. View 4 yields the list rows in view, the other views the
// K-line's goods if it has a code.
void CDuiTradeChart::CollectShownCodes(std::map<std::string, std::vector<uint8_t>>& codes) {
  std::vector<std::string> shown;
  {
    std::lock_guard lk(m_lock);
    if (m_view == 4) {
      for (int n : m_quoteList.OrderedRows()) {
        if (n < m_listData.firstRow) continue;
        if (int(shown.size()) >= std::max(1, m_listData.inView)) break;
        shown.push_back(m_listData.rows.at(n).code);
      }
    } else if (!m_kline.GetGoods().code.empty()) {
      shown.push_back(m_kline.GetGoods().code);
    }
  }
  // The conversion is the owner's; it is asked without the chart lock.
  for (const std::string& code : shown) {
    std::string wire;
    if (!m_sink.Call([&](CEventHandlerY* sink) { wire = sink->UnicodeToAnsi(code); })) wire = base::Utf8ToGbk(code);
    // At most 9 bytes are kept in the 12-byte zeroed entry, so at least three zero bytes follow
    // the code. The shortened form is also the map key.
    if (wire.size() > 9) wire.resize(9);
    std::vector<uint8_t> entry(12, 0);
    std::memcpy(entry.data(), wire.data(), wire.size());
    codes[wire] = entry;
  }
}

std::string CDuiTradeChart::GetActiveIndexName() {
  std::lock_guard lk(m_lock);
  return m_kline.GetActiveIndexName();
}
