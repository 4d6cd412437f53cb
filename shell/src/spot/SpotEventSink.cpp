/*
 * Turns trade and quote link events into chart updates and screen refreshes, and sends the chart's
 * data requests. The Pre handlers stamp the link and PreQuoteEvent decodes chart answers; the On
 * handlers then ask the host to redraw. RequestView queues the view it wants before it sends, and
 * OnKData takes that view back through AnsweredView when the bars arrive. The queue is guarded by
 * m_pendingMutex, while m_bTimeShare is a one-shot choice between views 2 and 3. Event handlers
 * that return a value give 1 while the host is closing.
 */
#include "shell/spot/SpotEventSink.h"

#include <strings.h>

#include <ctime>
#include <mutex>

#include "base/TickCount.h"
#include "charts/ChartRequests.h"
#include "session/DataProcess.h"
#include "session/LinkEventView.h"
#include "session/QuoteBytes.h"
#include "session/QuoteEvent.h"
#include "session/WireText.h"
#include "session/quote/QuoteRead.h"
#include "shell/MainActions.h"
#include "session/sl/SlRecords.h"

namespace {

bool SameCode(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// The packet of a read event, or null; its stated body length must not be negative.
const uint8_t* ReadPacket(const stuLinkEvent& ev) {
  const std::span<const uint8_t> packet = LinkEventPacket(ev);
  if (packet.size() < kPkgHeadSize) return nullptr;
  return static_cast<int32_t>(LoadU32(packet.data())) < 0 ? nullptr : packet.data();
}

// The body as far as the packet holds it.
QuoteBytes BodyOf(const stuLinkEvent& ev, const uint8_t* packet) {
  const size_t stated = LoadU32(packet);
  const size_t present = LinkEventPacket(ev).size() - kPkgHeadSize;
  // A stated length of 500 with 300 bytes after the head gives a body of 300, so readers stay
  // inside the packet.
  return {packet + kPkgHeadSize, stated < present ? stated : present};
}

constexpr int kRefreshIds[] = {80006, 80008, 80010, 80022, 80034, 80039, 80041};
constexpr int kSpotNoticeTitles = 80026, kIssueNoticeTitles = 200064;

}  // namespace

void CSpotEventSink::StampLinkTick(E_LinkEventKind kind) {
  // Other kinds leave the stamp alone; the flag passed on is true for Close and false for Connect
  // and Read.
  if (kind == E_LinkEventKind::Close || kind == E_LinkEventKind::Connect || kind == E_LinkEventKind::Read)
    m_session.StampLinkTick(kind == E_LinkEventKind::Close);
}

int CSpotEventSink::PreTradeEvent(const stuLinkEvent& ev) {
  if (m_host.IsClosing()) return 1;
  StampLinkTick(LinkEventKind(ev));
  return 0;
}

int CSpotEventSink::PreQuoteEvent(const stuLinkEvent& ev) {
  if (m_host.IsClosing()) return 1;
  StampLinkTick(LinkEventKind(ev));
  const uint8_t* packet = ReadPacket(ev);
  if (packet == nullptr) return 0;
  const char type = static_cast<char>(packet[4]);
  const QuoteBytes body = BodyOf(ev, packet);
  switch (type) {
    case 'w':
      // The login time is an eight-byte value, so a shorter body leaves the stored one unchanged.
      if (body.size() >= 8) m_session.SetQuoteLoginTime(LoadI64(body.data()));
      return 0;
    case 'b': OnBoard(); return 0;
    case 'g': OnKData(body.data(), body.size()); return 0;
    case 'a': OnStkData(body.data(), body.size()); return 0;
    // Types not handled here go to the host, and its answer becomes the result of this event.
    default: return m_host.IssueQuoteEvent(type, ev);
  }
}

int CSpotEventSink::OnQuoteEvent(const stuLinkEvent& ev) {
  if (m_host.IsClosing()) return 1;
  const uint8_t* packet = ReadPacket(ev);
  if (packet == nullptr) return 0;
  const char type = static_cast<char>(packet[4]);
  if (type == '7' || type == '8') {
    m_host.ShowLoginInfo();
  } else if (type == 'b') {
    m_host.RefreshQuotes();
    m_host.RefreshAll();
    m_host.RefreshPositionSummary();
  }
  return 0;
}

int CSpotEventSink::OnTradeEvent(const stuLinkEvent& ev) {
  if (m_host.IsClosing()) return 1;
  const std::optional<stuTradeHeadView> frame = ReadTradeHeadView(LinkEventPacket(ev));
  // A reply that carries an error code refreshes nothing and raises no notice.
  if (!frame || frame->iErrorCode != 0) return 0;
  for (int id : kRefreshIds)
    if (frame->iMsgId == id) {
      m_host.RefreshAll();
      m_host.RefreshPositionSummary();
      return 0;
    }
  if (frame->iMsgId == kSpotNoticeTitles || frame->iMsgId == kIssueNoticeTitles) {
    const bool client = m_session.UserCopy().strType == "1";
    // The client test comes first, so for other users neither unread check is made.
    const bool unread = client && (frame->iMsgId == kSpotNoticeTitles ? m_session.AllNoticesRead() == 0
                                                                      : m_host.IssueNoticesUnread());
    // One box per run for both markets' lists. It waits its turn behind an
    // open dialog rather than being refused: the user did not ask for it.
    if (unread && !m_bNoticeShown.exchange(true)) m_host.PostAction(kActionUnreadNotices);
  }
  return 0;
}

void CSpotEventSink::OnBoard() {
  if (m_session.SwitchesCopy().iDispChart == 0) return;
  // Drops a pending choice of view 2, so that it cannot decide the view of a later request or of
  // an answer with no queue entry.
  m_bTimeShare = false;
  CSpotChartPort* chart = m_host.SpotChart();
  if (chart == nullptr) return;
  // A refresh's answer leaves the view on screen as it is by then: a view the
  // person asks for meanwhile comes with its own request.
  switch (chart->GetChartType()) {
    // View 2 is reloaded at period 1, view 3 at the period the chart now holds, and view 1 with
    // ticks alone.
    case 2: RequestView(1, 1440, 0, kKeepView); break;
    case 3: {
      std::string code;
      int period = 0;
      SpotHours hours;
      if (chart->GetCurrentGoods(code, period, hours)) RequestView(period, 1440, 0, kKeepView);
      break;
    }
    case 1: RequestTicks(100); break;
    default: break;
  }
}

void CSpotEventSink::OnRealQuotes(const stuQuoteEvent& quotes) {
  if (m_host.IsClosing()) return;
  StampLinkTick(E_LinkEventKind::Read);
  // Rows are applied before the chart checks, so the quote lists still move when the chart is
  // switched off or absent.
  m_host.ApplyQuotedRows(quotes.vecRows);
  if (m_session.SwitchesCopy().iDispChart == 0) return;
  CSpotChartPort* chart = m_host.SpotChart();
  if (chart == nullptr) return;
  const std::string current = chart->GetCurrentCode();
  if (current.empty()) return;
  for (const stuQuoteTick& tick : quotes.vecTicks) {
    if (!SameCode(tick.strCode, current)) continue;
    // A zero price for the current goods ends the search without drawing; later ticks in the same
    // event are not tried.
    if (tick.uPrice == 0) return;
    stuSpotChartQuote q;
    q.decimals = static_cast<uint8_t>(tick.iDecimals);
    q.code = tick.strCode;
    q.name = current;
    // A tick has a single price, so open, high, low and close are all set to it.
    q.open = q.high = q.low = q.close = tick.uPrice;
    q.time = static_cast<int32_t>(tick.iTime);
    chart->PushRealtimeQuote(q);
    return;
  }
}

// Builds the start of the trading day as a decimal yyyymmddhhmmss number, from the local date of
// the last bar and the first session's begin; 0 when there are no sessions.
int64_t CSpotEventSink::KLineDayStart(int32_t lastTime, const SpotHours& hours) {
  if (hours.empty()) return 0;
  std::time_t t = lastTime;
  const int end = hours.back().end;
  std::tm local{};
  localtime_r(&t, &local);
  const int hhmm00 = local.tm_hour * 10000 + local.tm_min * 100;
  // A session past midnight: the small hours belong to the day before.
  if (end > 240000 && hhmm00 != 0 && hhmm00 <= end - 240000) {
    t -= 86400;
    localtime_r(&t, &local);
  }
  return (int64_t(local.tm_year) + 1900) * 10000000000LL + (int64_t(local.tm_mon) + 1) * 100000000LL +
         int64_t(local.tm_mday) * 1000000LL + hours.front().begin;
}

void CSpotEventSink::OnKData(const uint8_t* body, size_t length) {
  CSpotChartPort* chart = m_host.SpotChart();
  if (chart == nullptr) return;
  const auto read = ReadKData({body, length});
  if (!read) return;
  const SKDataSeries& series = read.value;
  // Taken before the checks below, so an answer that is then discarded still uses up its queue
  // entry and the next answer does not inherit its view.
  const int view = AnsweredView(static_cast<int>(series.uiPeriod));
  std::string code;
  int period = 0;
  SpotHours hours;
  // The person may have changed goods or period since the request; bars that no longer match the
  // chart are dropped.
  if (!chart->GetCurrentGoods(code, period, hours) || code.empty() || !SameCode(code, WireToText(series.strCode)) ||
      hours.empty() || period != series.uiPeriod)
    return;
  // The emptiness test must come first, as back() on an empty vector is undefined.
  if (series.bars.empty() || series.bars.back().iTime == 0) return;
  const int64_t dayStart = KLineDayStart(series.bars.back().iTime, hours);
  stuSpotChartQuote q;
  q.decimals = series.cDecimals;
  q.period = series.uiPeriod;
  q.dayStart = dayStart;
  for (const stuKDataItem& bar : series.bars) {
    q.open = bar.uiOpen;
    q.high = bar.uiHigh;
    q.low = bar.uiLow;
    q.close = bar.uiClose;
    q.time = bar.iTime;
    // The last argument is 0 for bars here and 1 for ticks in OnStkData.
    chart->AddQuoteRecord(q, 0);
  }
  // One refresh after all the bars are in, starting from the trading day worked out above.
  chart->RefreshFromTime(dayStart);
  if (view != kKeepView) chart->SetChartType(view);
}

void CSpotEventSink::OnStkData(const uint8_t* body, size_t length) {
  CSpotChartPort* chart = m_host.SpotChart();
  if (chart == nullptr) return;
  const auto read = ReadStkData({body, length});
  if (!read || read.value.empty()) return;
  const std::string code = chart->GetCurrentCode();
  if (code.empty()) return;
  const std::optional<stuCodeInfo> goods = m_session.GoodsCopy(code);
  if (!goods) return;
  stuSpotChartQuote q;
  // The decimals come from the session's goods record, so ticks for goods the session does not
  // know are dropped above.
  q.decimals = static_cast<uint8_t>(goods->iMinDecimal);
  for (const stuStkDataItem& tick : read.value) {
    q.open = q.high = q.low = q.close = tick.uiPrice;
    q.time = tick.iTime;
    chart->AddQuoteRecord(q, 1);
  }
  chart->RefreshFromTime(0);
}

bool CSpotEventSink::SelectChartGoods(CSpotChartPort& chart, const std::string& code, int period) {
  const std::optional<stuCodeInfo> info = m_session.GoodsCopy(code);
  if (!info) return false;
  // The chart gets a single session, built from the goods' start and end minutes.
  SpotHours hours(1);
  hours[0].begin = MinutesToHhmm00(info->iStartTime);
  hours[0].end = MinutesToHhmm00(info->iEndTime);
  chart.SelectGoods(code, info->strName, info->iMinDecimal, period, hours);
  return true;
}

void CSpotEventSink::RequestChart(int period, int wanted, int held) {
  // The exchange reads and clears the flag in one step, so a choice of view 2 serves one request
  // and the next goes back to 3.
  RequestView(period, wanted, held, m_bTimeShare.exchange(false) ? 2 : 3);
}

void CSpotEventSink::RequestView(int period, int wanted, int held, int view) {
  if (wanted == 0) return;
  CSpotChartPort* chart = m_host.SpotChart();
  if (chart == nullptr) return;
  const std::string code = chart->GetCurrentCode();
  // Selecting the goods first gives the chart the code and period that OnKData will compare with
  // the answer.
  if (code.empty() || !SelectChartGoods(*chart, code, period)) return;
  const std::string wire = base::Utf8ToGbk(code);
  {
    // The view this request's answer shows is the one asked for now.
    std::lock_guard lock(m_pendingMutex);
    // Queued before the packet goes out, so that even a quick answer finds its entry. The lock is
    // released before sending.
    m_pendingViews.push_back({period, view, base::GetTickCount()});
    // Over the limit the oldest entry goes, which keeps the queue bounded when answers stay away.
    if (m_pendingViews.size() > kPendingViewsMax) m_pendingViews.pop_front();
  }
  // The 'g' request is answered through OnKData and the 'a' request, for 100 ticks, through
  // OnStkData.
  m_host.SendQuotePacket(ChartRequest::Packet(wire, 'g', period, wanted, held));
  m_host.SendQuotePacket(ChartRequest::Packet(wire, 'a', 0, 100, 0));
  m_session.StampQuoteTick();
}

int CSpotEventSink::AnsweredView(int period) {
  std::lock_guard lock(m_pendingMutex);
  // Answers come in the order of their requests; a request of another period
  // ahead of this answer's, or one too old, was never answered and is dropped.
  const uint32_t now = base::GetTickCount();
  // With periods 5 and 60 queued, an answer for 60 discards the entry for 5 and returns the view
  // stored with 60.
  while (!m_pendingViews.empty()) {
    const stuPendingView front = m_pendingViews.front();
    m_pendingViews.pop_front();
    if (front.period == period && now - front.sentTick <= kPendingViewMaxAgeMs) return front.view;
  }
  // With no usable entry left, the one-shot flag decides the view, as it does in RequestChart.
  return m_bTimeShare.exchange(false) ? 2 : 3;
}

// Asks for ticks alone. No view is queued, because OnStkData adds its records without changing the
// chart type.
void CSpotEventSink::RequestTicks(int count) {
  CSpotChartPort* chart = m_host.SpotChart();
  if (chart == nullptr) return;
  const std::string code = chart->GetCurrentCode();
  if (code.empty() || !SelectChartGoods(*chart, code, 0)) return;
  m_host.SendQuotePacket(ChartRequest::Packet(base::Utf8ToGbk(code), 'a', 0, count, 0));
  m_session.StampQuoteTick();
}

void CSpotEventSink::OnChartData(int type, const void* data, int len) {
  if (data == nullptr || len < 0) return;
  m_host.SendChartData(type, static_cast<const uint8_t*>(data), len);
}
