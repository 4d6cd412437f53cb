// The market chart control "tradechart": seven graphs of one goods, one shown
// at a time, fed from the quote thread and drawn on its own render thread into
// an offscreen bitmap. One recursive chart lock serialises feeding and
// drawing; the owner is called only after that lock is released.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "charts/KLineGraph.h"
#include "charts/PanelGraphs.h"
#include "charts/TrendGraphs.h"
#include "dui/DuiPanel.h"
#include "session/EventHandlerSlot.h"

class CEventHandlerY;

inline constexpr long kChartAttrKnown = 1;
inline constexpr long kChartAttrFail = long(0x80004005);  // E_FAIL

// Virtual-key codes the chart handles.
namespace ChartKeys {
inline constexpr unsigned kEnter = 13, kEscape = 27, kPageUp = 33, kPageDown = 34, kLeft = 37, kUp = 38,
                          kRight = 39, kDown = 40, kF2 = 113, kF5 = 116, kF8 = 119, kF10 = 121;
}

class CDuiTradeChart : public CDuiPanel {
 public:
  CDuiTradeChart(CDlgBase* pParentDlg, CDuiObject* pParent);
  ~CDuiTradeChart() override;
  void OnLeaveWindow() override;
  void OnCameIntoView() override;

  static std::string GetTag() { return "tradechart"; }
  static CControlBase* CreateByTag(const std::string& tag, CDlgBase* pParentDlg, CDuiObject* pParent);
  // Puts "tradechart" into the toolkit's control factory; once per toolkit.
  static void Register();

  // Skin attributes: kChartAttrKnown, or kChartAttrFail for a key that
  // neither the panel nor the chart knows (the state is then unchanged).
  long SetChartAttribute(const std::string& name, const std::string& value);
  bool SetAttribute(const std::string& name, const std::string& value) override;

  void SetEventHandler(CEventHandlerY* sink);
  // 0 steps the view (1, 2, 3, 4, then 1); any other value is taken as the view.
  void SetChartType(int view);
  int GetChartType() const { return m_view.load(); }
  int GetLastPeriod() const { return m_lastPeriod.load(); }

  // Switches every graph to a goods and period; 1 when the goods changed.
  // The goods' previous close is taken from the goods source when found.
  int SelectGoods(stuChartGoods* goods, int period, const stuTradeHours* hours);
  // The K-line's goods code and period and the time-share's trading hours;
  // false (outputs untouched) unless the graphs all have data sets.
  bool GetCurrentGoods(std::string& code, int& period, stuTradeHours& hours);
  void AddQuoteRecord(const stuChartQuote* quote, int tick, int multiDay);
  void PushRealtimeQuote(const stuChartQuote* quote);
  // Recalculates the indicators and refits the K-line, then fills the
  // missing minutes from the day start (yyyymmddhhmmss, 0 for none).
  void RefreshFromTime(int64_t dayStart);
  void SetBasePrice(uint32_t price, int decimals);
  // The codes shown (the list's rows in view, or the K-line's goods), in the
  // wire's code page cut to 9 bytes, put into the map.
  void CollectShownCodes(std::map<std::string, std::vector<uint8_t>>& codes);
  std::string GetActiveIndexName();

  // Quote list.
  void ClearQuoteList();
  void SetQuoteListFirstRow(int first);
  void SelectQuoteLabel(int id);
  void UpdateQuoteRow(const stuQuoteRow& row, int refreshPanel = 0, int unused = 0);
  void OnGoodsQuote(const stuQuoteRow& row);
  void OnRealtimeQuote(const stuQuoteRow& row);
  void SetRowState(const std::string& code, int visible);
  void SetRowStates(const std::map<int, std::string>& codes, int visible);
  void GetQuoteListTotals(double& volume, int64_t& amount, double& stock);
  void GetQuoteListRange(uint8_t out[8]);
  std::string GetSelectedCode();
  std::string GetNextCode(const std::string& code);
  std::string GetPrevCode(const std::string& code);
  // A copy of the goods row of a code (from the quote list, or from the owner
  // when goods come from it); false when there is none.
  bool GetGoodsRecord(const std::string& code, stuQuoteRow& out);
  bool GetRightPanelGoods(stuQuoteRow& out);
  std::string GetCurrentCode();
  void ShowGoods(const std::string& code);

  // Deal list.
  void ClearDealDetails();
  void AddDealDetails(const std::vector<stuPricePoint>& deals);

  // Rendering: frames finished so far, and a copy of the latest one.
  uint64_t FrameCount() const { return m_frames.load(); }
  std::shared_ptr<const gfx::Bitmap> LatestFrame() const;
  // Static-layer renders so far (a cursor move only composes the overlay).
  uint64_t StaticRenderCount() const { return m_staticRenders.load(); }
  // Asks the render thread for a frame; the static layer too when data changed.
  void Invalidate(bool dataChanged = true);
  // No frame asked for and none being drawn.
  bool RenderIdle();
  // Renders one frame on the calling thread (benchmarks).
  void RenderFrame(bool full);

  // The graphs, for tests and benchmarks that hold the chart lock themselves.
  std::recursive_mutex& ChartLock() { return m_lock; }
  CTimeImmedGraph& Tick() { return m_tick; }
  CKLineGraph& KLine() { return m_kline; }
  CTimeTrendGraph& TimeShare() { return m_trend; }
  CMultTDateGraph& MultiDay() { return m_multi; }
  CEventHandlerY* EventHandler() const { return m_sink.Get(); }
  CQuoteDealDetails& DealList() { return m_deals; }
  CQuoteLstGraph& QuoteList() { return m_quoteList; }
  CRightPartGraph& RightPanel() { return m_right; }

  void Layout(const CRect& rcParent) override;
  void OnInput(const DuiInput& input) override;
  bool TakesFocus() const override { return true; }
  // The chart draws its own reactions: the mouse and the keys come to it as they are.
  bool TakesRawInput() const override { return true; }
  // Where the last mouse input met the chart, on the screen (a context
  // menu opens there); false before any.
  bool GetLastMousePoint(CPoint& screen) const;

 protected:
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;

 private:
  using OwnerCall = std::function<void(CEventHandlerY&)>;
  // Sets the data sets up from the attributes (column widths, volume panes,
  // goods source, level mode, default indicators).
  void LoadDataSets();
  void CallOwner(std::vector<OwnerCall>& calls);
  void Position(int w, int h);
  CBaseGTT* ShownGraph(int view);
  bool FetchOwnerGoods(const std::string& code, stuQuoteRow& out);
  bool FindGoodsLocked(const std::string& code, const stuQuoteRow* ownerRow, stuQuoteRow& out);
  void PushRealtimeLocked(const stuChartQuote& quote, const stuQuoteRow* ownerRow);
  void OlderBarsRequest(std::vector<OwnerCall>& calls);
  void DealListRequest(std::vector<OwnerCall>& calls);
  void OnChartKey(unsigned key);
  void OnMouse(const DuiInput& in);
  // A point of the chart, on the screen.
  CPoint ToScreen(int x, int y) const;
  void RenderLoop();
  void StopRenderThread();

  std::recursive_mutex m_lock;
  std::atomic<int> m_toggle{0};
  std::atomic<int> m_view{3};
  std::atomic<int> m_lastPeriod{100};
  CTimeImmedGraph m_tick;
  CTimeTrendGraph m_trend;
  CMultTDateGraph m_multi;
  CKLineGraph m_kline;
  CRightPartGraph m_right;
  CQuoteLstGraph m_quoteList;
  CQuoteDealDetails m_deals;
  // Clearing the owner waits for its calls in flight on the render and loop
  // threads, so the owner may go once it has cleared itself.
  mutable CEventHandlerSlot m_sink;
  stuQuoteRow m_goodsCache;

  int m_defWith = 100, m_rateWith = 70, m_priceWith = 60, m_symbolWith = 150, m_volWith1 = 100;
  int m_rightWith = 300, m_needLst = 0, m_needVol = 0, m_gpMK = 1, m_vpType = 3;
  std::string m_fontName = "default";
  int m_width = 0, m_height = 0;
  int m_shownRowsInView = 0;  // the quote list's rows in view at the last frame
  std::atomic<int> m_lastMouseX{-1}, m_lastMouseY{-1};  // the last mouse input's point, the chart's own
  bool m_loaded = false;

  CTimeTrendData m_tickData, m_trendData;
  CMultiDayData m_multiData;
  CKLineData m_klineData;
  CRightPanelData m_rightData;
  CQuoteListData m_listData;
  CDealListData m_dealData;

  // Rendering.
  std::mutex m_renderMutex;
  std::condition_variable m_renderCv;
  bool m_wantStatic = true, m_wantFrame = true, m_stop = false, m_rendering = false;
  std::thread m_renderThread;
  // Under the chart lock. A frame of its own, shown as it is where no overlay
  // goes over it; drawn again only into a fresh bitmap from the pool, as
  // readers may still hold it.
  std::shared_ptr<gfx::Bitmap> m_static;
  gfx::FramePool m_framePool;
  mutable std::mutex m_frameMutex;
  std::shared_ptr<const gfx::Bitmap> m_frame;
  std::atomic<uint64_t> m_frames{0}, m_staticRenders{0};
  std::chrono::steady_clock::time_point m_lastTickCalc{};  // under the chart lock
};
