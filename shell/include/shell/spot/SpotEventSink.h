// The spot market's share of the program's event sink: link events of the
// trade and quote links, the rows of applied real-time quotes to the window,
// the spot chart's data ('g' bars, 'a' ticks, real-time prices) and its requests.
// The main window owns one and implements the host; packets of the issue
// market go on to the issue dispatcher the host names.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "session/LinkEventView.h"
#include "session/ShellServices.h"

class CDataProcess;
struct stuCodeInfo;

// One record for the spot chart: a bar, a tick or a real-time price.
struct stuSpotChartQuote {
  uint32_t open = 0, high = 0, low = 0, close = 0;  // scaled by the decimals
  int32_t time = 0;                                 // seconds since 1970
  uint8_t decimals = 0;
  int32_t period = 0;
  int64_t dayStart = 0;  // yyyymmddHHMMSS, 0 for none
  std::string code;
  std::string name;
};
// Trading sessions as HHMMSS; an end above 240000 lies after midnight.
struct stuSpotSession {
  int32_t begin = 0;
  int32_t end = 0;
};
using SpotHours = std::vector<stuSpotSession>;

// The spot chart ("tradechart_1") as the sink uses it.
class CSpotChartPort {
 public:
  virtual ~CSpotChartPort() = default;
  virtual std::string GetCurrentCode() = 0;
  virtual bool GetCurrentGoods(std::string& code, int& period, SpotHours& hours) = 0;
  virtual int GetChartType() = 0;
  virtual void SetChartType(int view) = 0;
  // 1 when the chart changed goods.
  virtual int SelectGoods(const std::string& code, const std::string& name, int decimals, int period,
                          const SpotHours& hours) = 0;
  virtual void AddQuoteRecord(const stuSpotChartQuote& quote, int tick) = 0;
  virtual void PushRealtimeQuote(const stuSpotChartQuote& quote) = 0;
  virtual void RefreshFromTime(int64_t dayStart) = 0;
};

// What the main window does for the sink.
class CSpotSinkHost {
 public:
  virtual ~CSpotSinkHost() = default;
  virtual bool IsClosing() const = 0;
  // The spot chart, or null when the window has none.
  virtual CSpotChartPort* SpotChart() = 0;
  // Called without session locks; each reads copies.
  virtual void RefreshQuotes() = 0;
  virtual void RefreshAll() = 0;
  virtual void RefreshPositionSummary() = 0;
  // The goods rows a quote packet changed (copies); called without session locks.
  virtual void ApplyQuotedRows(const std::vector<stuCodeInfo>& rows) = 0;
  virtual void ShowLoginInfo() = 0;
  // Hands an action to the main window's worker (24: the unread-notice box).
  virtual void PostAction(int action) = 0;
  // One whole packet for the quote link.
  virtual void SendQuotePacket(const std::vector<uint8_t>& packet) = 0;
  // A ready chart request (type and payload) for the quote link.
  virtual void SendChartData(int type, const uint8_t* payload, int length) = 0;
  // The issue market's notice list holds an unread title.
  virtual bool IssueNoticesUnread() { return false; }
  // A quote packet of the issue market: 1 when consumed.
  virtual int IssueQuoteEvent(char type, const stuLinkEvent& ev) { return (void)type, (void)ev, 0; }
};

class CSpotEventSink : public CEventHandlerY {
 public:
  CSpotEventSink(CDataProcess& session, CSpotSinkHost& host) : m_session(session), m_host(host) {}

  int PreQuoteEvent(const stuLinkEvent& ev) override;
  int PreTradeEvent(const stuLinkEvent& ev) override;
  int OnQuoteEvent(const stuLinkEvent& ev) override;
  int OnTradeEvent(const stuLinkEvent& ev) override;
  // The rows go to the window; the chart takes the first entry of its goods.
  void OnRealQuotes(const stuQuoteEvent& quotes) override;
  // A request whose answer shows the view the time-share flag asks for.
  void RequestChart(int period, int wanted, int held) override;
  // A request whose answer shows the given view (2 time-share, 3 K-line, or
  // kKeepView: the one on screen), whatever the flag says by then.
  static constexpr int kKeepView = 0;
  void RequestView(int period, int wanted, int held, int view);
  void OnChartData(int type, const void* data, int len) override;
  void OnChartReady() override {}
  void OnChartSelect(int64_t) override {}

  // The spot chart's recent ticks.
  void RequestTicks(int count);
  // The view the next chart request asks for: true for the time-share.
  bool TimeShareFlag() const { return m_bTimeShare.load(); }
  void SetTimeShareFlag(bool on) { m_bTimeShare = on; }

  // The trading day's start (yyyymmddHHMMSS) of a bar time under the hours.
  static int64_t KLineDayStart(int32_t lastTime, const SpotHours& hours);

 private:
  void StampLinkTick(E_LinkEventKind kind);
  void OnBoard();
  void OnKData(const uint8_t* body, size_t length);
  void OnStkData(const uint8_t* body, size_t length);
  // Selects the goods in the chart with its trading hours; false when the session does not know it.
  bool SelectChartGoods(CSpotChartPort& chart, const std::string& code, int period);
  // The view (2 time-share, 3 K-line, kKeepView) of the request a K-line answer of that
  // period answers: each request keeps the view it was made for, so an
  // answer to an earlier refresh cannot take the view another request asked for.
  int AnsweredView(int period);

  CDataProcess& m_session;
  CSpotSinkHost& m_host;
  std::atomic<bool> m_bTimeShare{false};
  struct stuPendingView {
    int period;
    int view;
    uint32_t sentTick;
  };
  static constexpr size_t kPendingViewsMax = 16;
  // A request not answered by then never will be (its link went down).
  static constexpr uint32_t kPendingViewMaxAgeMs = 30000;
  std::mutex m_pendingMutex;
  std::deque<stuPendingView> m_pendingViews;  // under m_pendingMutex, oldest first
  std::atomic<bool> m_bNoticeShown{false};
};
