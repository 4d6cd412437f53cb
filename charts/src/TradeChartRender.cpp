// The chart's rendering: its own thread draws the static layer (grid,
// candles, lines) when data changed and the cursor overlay on a copy of it,
// under the chart lock; bursts of quotes coalesce into one frame. The
// toolkit's paint only copies the latest finished frame.
#include <algorithm>
#include <chrono>

#include "charts/DuiTradeChart.h"
#include "dui/DuiSystem.h"
#include "session/ShellServices.h"

void CDuiTradeChart::Invalidate(bool dataChanged) {
  {
    std::lock_guard lk(m_renderMutex);
    m_wantFrame = true;
    if (dataChanged) m_wantStatic = true;
  }
  m_renderCv.notify_one();
}

void CDuiTradeChart::StopRenderThread() {
  {
    std::lock_guard lk(m_renderMutex);
    m_stop = true;
  }
  m_renderCv.notify_one();
  if (m_renderThread.joinable()) m_renderThread.join();
}

void CDuiTradeChart::RenderLoop() {
  while (true) {
    bool full = false;
    {
      std::unique_lock lk(m_renderMutex);
      m_renderCv.wait(lk, [this] { return m_stop || m_wantFrame; });
      if (m_stop) return;
      full = m_wantStatic;
      m_wantStatic = m_wantFrame = false;
      m_rendering = true;
    }
    // Out of view (another market's area, a hidden page) nothing is drawn:
    // coming into view draws the frame before the window paints it. The flags
    // were taken before the look, so a showing in between asks again.
    if (!IsVisibleInTree()) {
      std::lock_guard lk(m_renderMutex);
      m_rendering = false;
      continue;
    }
    RenderFrame(full);
    UpdateControl();
    bool stale = false;
    std::chrono::steady_clock::time_point due;
    {
      std::lock_guard lk(m_lock);
      stale = m_view == 3 && m_width > 0 && m_height > 0 && m_kline.IndexesStale();
      due = m_lastTickCalc + std::chrono::seconds(1);
    }
    std::unique_lock lk(m_renderMutex);
    m_rendering = false;
    // Indicators left stale by the throttle are calculated once the second is up.
    if (stale && !m_wantFrame) m_renderCv.wait_until(lk, due, [this] { return m_stop || m_wantFrame; });
    if (stale) m_wantFrame = m_wantStatic = true;
  }
}

bool CDuiTradeChart::RenderIdle() {
  std::lock_guard lk(m_renderMutex);
  return !m_wantFrame && !m_rendering;
}

void CDuiTradeChart::Position(int w, int h) {
  int r = std::clamp(m_rightWith, 0, std::max(0, w));
  m_trend.SetRect(0, 0, w - r, h);
  m_tick.SetRect(0, 0, w - r, h);
  m_kline.SetRect(0, 0, w - r, h);
  m_multi.SetRect(0, 0, w - r, h);
  m_kline.Refit();
  m_right.SetRect(w - r, 0, w, h);
  m_quoteList.SetRect(0, 0, w, h);
  m_deals.SetRect(0, 0, w, h);
  CRect rc = GetRect();
  for (CBaseGTT* g : std::initializer_list<CBaseGTT*>{&m_trend, &m_tick, &m_kline, &m_multi})
    g->SetScreenRect(rc.left, rc.top, rc.right - r, rc.bottom);
}

void CDuiTradeChart::Layout(const CRect& rcParent) {
  CDuiPanel::Layout(rcParent);
  CRect rc = GetRect();
  bool moved = false;
  {
    std::lock_guard lk(m_lock);
    if (rc.Width() != m_width || rc.Height() != m_height) {
      m_width = rc.Width();
      m_height = rc.Height();
      Position(m_width, m_height);
      moved = true;
    }
  }
  if (moved) Invalidate();
}

void CDuiTradeChart::RenderFrame(bool full) {
  std::shared_ptr<gfx::Bitmap> frame;
  bool rowsInViewChanged = false;
  {
    std::lock_guard lk(m_lock);
    if (m_width <= 0 || m_height <= 0) return;
    int view = m_view;
    CBaseGTT* shown = ShownGraph(view);
    bool withPanel = (view == 2 || view == 3 || view == 6) && m_rightWith > 0;
    if (!m_static || m_static->Width() != m_width || m_static->Height() != m_height) full = true;
    // Bars opened by ticks get their indicator values, at most once a second
    // while ticks stream in.
    auto now = std::chrono::steady_clock::now();
    if (view == 3 && m_kline.IndexesStale() && now - m_lastTickCalc >= std::chrono::seconds(1)) {
      m_lastTickCalc = now;
      m_kline.CalcIndexes();
      full = true;
    }
    if (full) {
      DuiFontInfo font;
      std::string face;
      float size = 12;
      int style = 0;
      if (DuiSystem::Instance() && DuiSystem::GetFont(m_fontName, font)) {
        face = font.face;
        size = float(font.size);
        style = font.bold ? 1 : 0;
      }
      for (CBaseDTT* g : std::initializer_list<CBaseDTT*>{&m_trend, &m_tick, &m_kline, &m_right, &m_quoteList, &m_deals,
                                                          &m_multi})
        g->SetFont(face, size, style);
      m_static = m_framePool.Take(m_width, m_height);
      auto canvas = gfx::MakeCairoCanvas(*m_static);
      canvas->Clear(gfx::Color::Rgb(0, 0, 0));
      // Grid, axes and candles are straight lines on whole pixels: crisp and
      // cheap without anti-aliasing; curved lines turn it on for themselves.
      canvas->SetAntialias(false);
      if (shown) shown->Draw(*canvas);
      if (withPanel) m_right.Draw(*canvas);
      m_staticRenders.fetch_add(1);
      if (view == 4 && m_listData.inView != m_shownRowsInView) {
        m_shownRowsInView = m_listData.inView;
        rowsInViewChanged = true;
      }
    }
    // The overlay goes on a copy: the static layer stays clean for the next cursor move.
    if (view == 1 || view == 2 || view == 3) {
      std::shared_ptr<gfx::Bitmap> drawn = m_framePool.Take(m_width, m_height);
      drawn->CopyFrom(*m_static);
      auto canvas = gfx::MakeCairoCanvas(*drawn);
      canvas->SetAntialias(false);
      if (view == 3)
        m_kline.DrawOverlay(*canvas);
      else if (view == 2)
        m_trend.DrawOverlay(*canvas);
      else
        m_tick.DrawOverlay(*canvas);
      frame = std::move(drawn);
    } else {
      frame = m_static;
    }
  }
  {
    std::lock_guard lk(m_frameMutex);
    m_frame = std::move(frame);
  }
  m_frames.fetch_add(1);
  // Other rows in view: the owner renews its quote subscription (after the lock).
  if (rowsInViewChanged)
    m_sink.Call([](CEventHandlerY* sink) { sink->OnChartReady(); });
}

std::shared_ptr<const gfx::Bitmap> CDuiTradeChart::LatestFrame() const {
  std::lock_guard lk(m_frameMutex);
  return m_frame;
}

void CDuiTradeChart::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  auto frame = LatestFrame();
  if (!frame) {
    canvas.FillRect(gfx::Brush::Solid(gfx::Color::Rgb(0, 0, 0)),
                    {float(rc.left), float(rc.top), float(rc.Width()), float(rc.Height())});
    return;
  }
  canvas.DrawBitmap(*frame, {float(rc.left), float(rc.top), float(frame->Width()), float(frame->Height())});
}
