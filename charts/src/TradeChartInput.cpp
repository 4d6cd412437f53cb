// Keys and mouse of the chart control, delivered on its dialog's loop
// thread. Graphs are asked under the chart lock; the owner after it.
#include <algorithm>
#include <cstring>
#include <optional>

#include "charts/ChartRequests.h"
#include "charts/DuiTradeChart.h"
#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "session/ShellServices.h"

// Turns keys and mouse events into changes of the shown graph, requests to the owner and view
// switches. OnInput sorts the events into OnChartKey and OnMouse, which ask the graph or the right
// panel and queue what the owner must do as closures in a local vector. Once the lock is released
// the closures run, then the view is switched and a frame asked for. The closures carry copies of
// what they need, since the graphs may have changed by the time they run.
CBaseGTT* CDuiTradeChart::ShownGraph(int view) {
  switch (view) {
    case 1: return &m_tick;
    case 2: return &m_trend;
    case 3: return &m_kline;
    case 4: return &m_quoteList;
    case 5: return &m_deals;
    case 6: return &m_multi;
    default: return nullptr;
  }
}

// Called with the chart lock held: it only queues the request. The count of bars already held goes
// along as the offset, so with 300 bars loaded the owner is passed 300. When m_gpMK is neither 1
// nor 2 nothing is queued.
void CDuiTradeChart::OlderBarsRequest(std::vector<OwnerCall>& calls) {
  if (m_kline.GetGoods().code.empty()) return;
  int period = m_kline.GetPeriod();
  int held = int(m_klineData.bars.size());
  if (m_gpMK == 1)
    calls.push_back([=](CEventHandlerY& s) { s.RequestChart(period, 100, held); });
  else if (m_gpMK == 2)
    calls.push_back([=](CEventHandlerY& s) { s.OnChartGoods(999, 0, std::string(), 800, held, 0); });
}

void CDuiTradeChart::DealListRequest(std::vector<OwnerCall>& calls) {
  // A copy, because the closure runs after the lock is gone and m_rightData may then describe
  // other goods.
  stuChartGoods goods = m_rightData.goods;
  calls.push_back([goods](CEventHandlerY& s) {
    // The request is built inside the closure because the code's conversion needs the owner. The
    // buffer lives only as long as this call.
    std::vector<uint8_t> req = ChartRequest::DealList(s.UnicodeToAnsi(goods.code), goods.decimals);
    s.OnChartData(115, req.data(), int(req.size()));
  });
}

void CDuiTradeChart::OnChartKey(unsigned key) {
  using namespace ChartKeys;
  std::vector<OwnerCall> calls;
  int view = m_view;
  bool handled = false;
  bool repaint = false;
  int newView = 0;
  std::optional<CPoint> pointer;  // where the cursor step put the cross
  {
    std::lock_guard lk(m_lock);
    // The shown graph gets the key first. Only a key it declines reaches the general handling
    // below, so a key never acts twice.
    if (view == 4 || view == 2 || view == 3) {
      if (ShownGraph(view)->OnKeyDown(key, 1, 0)) {
        handled = repaint = true;
        if ((view == 2 || view == 3) && (key == kPageUp || key == kPageDown)) {
          std::string code = view == 2 ? m_trend.GetGoods().code : m_kline.GetGoods().code;
          // The direction is 0 for the goods before and 1 for the one after; the flag is 1 from
          // view 2 and 0 from view 3.
          int dir = key == kPageUp ? 0 : 1, flag = view == 2 ? 1 : 0;
          calls.push_back([=](CEventHandlerY& s) { s.ShowAdjacentGoods(code, dir, flag); });
        }
        if (view == 4 && (key == kUp || key == kDown)) {
          // Read after the list has handled the key, so the owner hears of the row the key led to.
          std::string code = m_quoteList.SelectedCode();
          calls.push_back([code](CEventHandlerY& s) { s.OnChartMouse(4, 513, 0, &code); });
        }
      }
    }
    if (!handled) {
      handled = true;
      int last = m_lastPeriod;
      // Enter and F5 swap views 2 and 3, and from the quote list they open view 2. The switch
      // itself waits in newView until the owner has been called.
      if (key == kEnter || key == kF5) {
        if (view == 3) {
          calls.push_back([last](CEventHandlerY& s) { s.OnChartGoods(last, 1, std::string(), 800, 0, 0); });
          newView = 2;
        } else if (view == 2) {
          calls.push_back([](CEventHandlerY& s) { s.OnChartGoods(999, 0, std::string(), 800, 0, 0); });
          newView = 3;
        } else if (view == 4) {
          std::string code = m_quoteList.SelectedCode();
          if (!code.empty()) {
            calls.push_back([last, code](CEventHandlerY& s) { s.OnChartGoods(last, 1, code, 800, 0, 0); });
            // FindRow returns a pointer into the list's data, so it is used at once, under the
            // lock, and not kept for the closure.
            if (const stuQuoteRow* r = m_quoteList.FindRow(code)) m_right.SetQuote(*r);
          }
          newView = 2;
        }
      } else if (key == kEscape) {
        // Escape only asks the owner for the list's page; the view is not changed here.
        if (m_needLst != 0 && view != 4) {
          uint8_t range[8];
          m_quoteList.PageBlock(range);
          // The local array ends with this block, so the closure gets its own copy of the 8 bytes.
          std::vector<uint8_t> bytes(range, range + 8);
          calls.push_back([bytes](CEventHandlerY& s) { s.OnChartData(105, bytes.data(), 8); });
        }
      } else if (key == kLeft || key == kRight) {
        int d = key == kLeft ? -1 : 1;
        if (view == 3) {
          // A true result from CursorStep or Zoom is the signal to fetch older bars. A negative
          // cursor position means there is no cross, and the mouse pointer then stays where it is.
          if (m_kline.CursorStep(d)) OlderBarsRequest(calls);
          if (m_kline.CursorX() >= 0) pointer = CPoint{m_kline.CursorX(), m_kline.CursorY()};
        } else if (view == 2) {
          const int x = m_trend.CursorStep(d);
          if (x >= 0) pointer = CPoint{x, m_trend.CursorY()};
        }
        repaint = true;
      } else if (key == kUp || key == kDown) {
        if (view == 3 && m_kline.Zoom(key == kUp ? 2 : -2)) OlderBarsRequest(calls);
        repaint = true;
      } else if (key == kF2 || key == kF8) {
        // consumed
      } else {
        unsigned k = key;
        // Keys with no meaning here are passed on to the owner.
        calls.push_back([k](CEventHandlerY& s) { s.OnChartChar(k, 1, 0); });
      }
    }
  }
  CallOwner(calls);
  // The mouse pointer goes with the cross, so the next move of the mouse
  // carries on from where the keys left it.
  if (pointer) {
    // The cross is in the control's coordinates while the system cursor needs the screen's.
    const CPoint at = ToScreen(pointer->x, pointer->y);
    DuiSystem::SetCursorPos(at.x, at.y);
  }
  if (newView) SetChartType(newView);
  // Views 1 and 2 redraw just the cursor overlay. The others redraw the static layer too, as in
  // view 3, where a key can zoom or scroll the bars.
  if (repaint) Invalidate(view != 2 && view != 1);
}

// Adds the window's origin and the control's offset in it: window left 200, control left 50 and x
// 30 give 280. Without an owner dialog the window's origin counts as 0.
CPoint CDuiTradeChart::ToScreen(int x, int y) const {
  const CRect rc = GetRect();
  CDlgBase* dlg = GetOwnerDialog();
  const CRect window = dlg != nullptr ? dlg->GetWindowRect() : CRect{};
  return CPoint{window.left + rc.left + x, window.top + rc.top + y};
}

// A negative stored coordinate means there is no point to give; screen is then left untouched. The
// coordinates are read with load(), without the chart lock.
bool CDuiTradeChart::GetLastMousePoint(CPoint& screen) const {
  const int x = m_lastMouseX.load(), y = m_lastMouseY.load();
  if (x < 0 || y < 0) return false;
  screen = ToScreen(x, y);
  return true;
}

void CDuiTradeChart::OnMouse(const DuiInput& in) {
  std::vector<OwnerCall> calls;
  int view = m_view;
  int x = in.x, y = in.y;
  // Every event passed to this method updates the last point, clicks and wheel included.
  m_lastMouseX = x;
  m_lastMouseY = y;
  bool repaint = false, overlayOnly = false;
  int newView = 0;
  {
    std::lock_guard lk(m_lock);
    CBaseGTT* shown = ShownGraph(view);
    switch (in.kind) {
      case DuiInput::Kind::MouseMove:
        // For views 1 to 3 a move changes only the overlay, so the static layer is kept. View 4
        // has no overlay and asks for no frame here.
        if ((view >= 1 && view <= 4) && shown->OnMouseMove(0, x, y)) repaint = overlayOnly = view != 4;
        break;
      case DuiInput::Kind::LButtonDown: {
        int kind = 0;
        int64_t value = 0;
        // The panel is asked before the graph, and only while it has a width. If it declines, the
        // same click goes on to the graph below.
        if ((view == 2 || view == 3) && m_rightWith > 0 && m_right.OnLButtonDown(0, x, y, kind, value)) {
          std::string code = m_rightData.goods.code;
          int flag = view == 2 ? 1 : 0;
          if (kind == 1 && (value == 1 || value == 3)) {
            // Maps the panel's value 1 to direction 0 and 3 to direction 1, the same directions
            // the page keys use.
            int dir = value == 1 ? 0 : 1;
            calls.push_back([=](CEventHandlerY& s) { s.ShowAdjacentGoods(code, dir, flag); });
            repaint = true;
          } else if (kind == 2) {
            // Here &value points at the closure's own copy, so it is valid during the call but not
            // after it.
            calls.push_back([=](CEventHandlerY& s) { s.OnChartMouse(view, 517, 2, &value); });
          }
        } else if (view >= 1 && view <= 4 && shown->OnLButtonDown(0, x, y, kind, value)) {
          repaint = true;
          if (view == 3) {
            m_kline.CalcIndexes();
            m_kline.Refit();
          }
          // In the list a kind 1 click reports the selected code. Kind 3 passes its value on when
          // it is not zero, and otherwise asks for the page's data.
          if (view == 4 && kind == 1 && value != 0) {
            std::string code = m_quoteList.SelectedCode();
            calls.push_back([code](CEventHandlerY& s) { s.OnChartMouse(4, 513, 0, &code); });
          } else if (view == 4 && kind == 3 && value != 0) {
            calls.push_back([value](CEventHandlerY& s) { s.OnChartSelect(value); });
          } else if (view == 4 && kind == 3) {
            uint8_t range[8];
            m_quoteList.PageBlock(range);
            std::vector<uint8_t> bytes(range, range + 8);
            calls.push_back([bytes](CEventHandlerY& s) { s.OnChartData(105, bytes.data(), 8); });
          }
        }
        break;
      }
      case DuiInput::Kind::LButtonUp:
        if (view == 4) m_quoteList.OnLButtonUp(0, x, y);
        break;
      case DuiInput::Kind::LButtonDblClk: {
        // Flips between 0 and 1 on each double click, and the graph shown takes it as its mode.
        int t = m_toggle ^ 1;
        m_toggle = t;
        if (view == 2) {
          m_trend.SetMode(t);
          if (m_rightWith > 0 && m_right.OnLButtonDblClk(0, x, y)) {
            DealListRequest(calls);
            newView = 5;
          }
        } else if (view == 1) {
          m_tick.SetMode(t);
        } else if (view == 3) {
          m_kline.SetMode(t);
          if (m_rightWith > 0 && m_right.OnLButtonDblClk(0, x, y)) {
            // Reached only when the panel did not take the double click, so one click cannot open
            // the deals and report a bar as well.
            DealListRequest(calls);
            newView = 5;
          } else if (m_kline.OnLButtonDblClk(0, x, y)) {
            // A daily bar under the point goes to the owner, after the lock.
            uint64_t dt = m_kline.BarTimeAt(x);
            calls.push_back([dt](CEventHandlerY& s) { s.OnChartMouse(3, 515, 0, &dt); });
          }
        } else if (view == 4) {
          if (m_quoteList.OnLButtonDblClk(0, x, y)) {
            std::string code = m_quoteList.SelectedCode();
            if (!code.empty()) {
              int last = m_lastPeriod;
              calls.push_back([last, code](CEventHandlerY& s) { s.OnChartGoods(last, 1, code, 800, 0, 0); });
              if (const stuQuoteRow* r = m_quoteList.FindRow(code)) m_right.SetQuote(*r);
            }
            // Opening goods from the list resets the toggle, so the next double click in view 2
            // sets mode 1.
            m_toggle = 0;
            newView = 2;
          }
        }
        repaint = true;
        break;
      }
      case DuiInput::Kind::Wheel: {
        // For the wheel the key field carries the direction, handed unchanged to the graph and to
        // the owner.
        int dir = int(in.key);
        if (view == 3 || view == 2 || view == 5) {
          if (shown->OnScroll(0, dir, x, y)) {
            repaint = true;
            // The price graphs' wheel opens the goods before or after.
            if (view == 2 || view == 3) {
              std::string code = view == 2 ? m_trend.GetGoods().code : m_kline.GetGoods().code;
              int flag = view == 2 ? 1 : 0;
              calls.push_back([=](CEventHandlerY& s) { s.ShowAdjacentGoods(code, dir, flag); });
            }
          }
        } else if (view == 4 && m_quoteList.OnScroll(0, dir, x, y)) {
          repaint = true;
          // Only a list paged by the server needs new data after scrolling; otherwise a repaint is
          // enough.
          if (m_listData.serverPaging) {
            uint8_t range[8];
            m_quoteList.PageBlock(range);
            std::vector<uint8_t> bytes(range, range + 8);
            calls.push_back([bytes](CEventHandlerY& s) { s.OnChartData(105, bytes.data(), 8); });
          }
        }
        break;
      }
      case DuiInput::Kind::RButtonUp: {
        int kind = 0;
        int64_t value = 0;
        if (view == 4 && m_quoteList.OnRButtonUp(0, x, y, kind, value)) {
          repaint = true;
          std::string code = m_quoteList.SelectedCode();
          if (!code.empty()) calls.push_back([kind, code](CEventHandlerY& s) { s.OnChartMouse(4, 517, kind, &code); });
        } else if (view == 3) {
          // Both the graph's answer and its kind must fit: if it declines, or reports a kind other
          // than 1, the panel is asked, and there only kind 2 counts.
          if (m_kline.OnRButtonUp(0, x, y, kind, value) && kind == 1)
            calls.push_back([=](CEventHandlerY& s) { s.OnChartMouse(3, 517, kind, &value); });
          else if (m_rightWith > 0 && m_right.OnRButtonUp(0, x, y, kind, value) && kind == 2)
            calls.push_back([=](CEventHandlerY& s) { s.OnChartMouse(3, 517, kind, &value); });
        } else if (view == 2 && m_trend.OnRButtonUp(0, x, y, kind, value) && kind == 1) {
          calls.push_back([=](CEventHandlerY& s) { s.OnChartMouse(2, 517, 1, &value); });
        }
        break;
      }
      default: break;
    }
  }
  CallOwner(calls);
  if (newView) SetChartType(newView);
  // The frame is requested last, after the owner and any view switch, so it is asked for with
  // their changes made.
  if (repaint) Invalidate(!overlayOnly);
}

void CDuiTradeChart::OnInput(const DuiInput& input) {
  using Kind = DuiInput::Kind;
  switch (input.kind) {
    case Kind::KeyDown: OnChartKey(input.key); break;
    // Typed characters come as their keys first; the rest (key releases,
    // the pointer leaving, a right press) asks nothing of the chart.
    case Kind::MouseMove:
    case Kind::LButtonDown:
    case Kind::LButtonUp:
    case Kind::LButtonDblClk:
    case Kind::RButtonUp:
    case Kind::Wheel: OnMouse(input); break;
    default: break;
  }
}
