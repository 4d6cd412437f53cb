// What the session needs of the application shell, the main window and the
// toolkit. The shell implements these; the session only holds pointers.
#pragma once

#include <cstdint>
#include <string>

#include "base/Gbk.h"

struct stuLinkEvent;
struct stuQuoteEvent;
namespace chart_records {
struct stuQuoteRow;  // a plain record of the charts
}

// A window that receives the session's tasks. The shell that queues a task
// knows what stands behind it; the session only keeps it and hands it back.
class CTaskReceiver {
 public:
  virtual ~CTaskReceiver() = default;
};

// Task queuing and skin texts of the toolkit, as the session uses them.
class CSessionShell {
 public:
  virtual ~CSessionShell() = default;
  // Queues one message-box task that the toolkit's task thread delivers to the
  // receiver's message entry ("msgboxmsg": message 57, wParam 7, lParam 7).
  virtual void AddMessageBoxTask(unsigned int uID, int message, int wParam, int lParam, const std::string& actionName,
                                 const std::string& controlName, CTaskReceiver* receiver) = 0;
  // The same for the history dialog ("hismsg": 56, 7, 7).
  virtual void AddHistoryTask(unsigned int uID, int message, int wParam, int lParam, const std::string& actionName,
                              const std::string& controlName, CTaskReceiver* receiver) = 0;
  // The skin string table's text of a key; empty when the key has none.
  virtual std::string GetString(const std::string& key) = 0;
  // The text with every key in square brackets replaced by its skin string.
  virtual std::string ExpandSkinText(const std::string& text) = 0;

  // What the trade dispatcher needs besides; a shell without them shows nothing.
  // The refresh task for the main window ("trademsg": 51, 8, 8).
  virtual void AddActionTask(unsigned int, int, int, int, const std::string&, const std::string&, CTaskReceiver*) {}
  // A modal box over the main dialog; returns the button pressed.
  virtual int MessageBox(const std::string&, const std::string&, unsigned int, int, int) { return 0; }
  // A passing notice that closes itself after delay ms.
  virtual void AddNotifyMsgTask(const std::string&, unsigned int, const std::string&, int, int, int) {}
  // The web dialog "dlg_web" showing the address, run modally on the caller's thread.
  virtual void ShowWebDialog(const std::string&, const std::string&) {}
  // A listing goods' quality attributes ("dlg_QualityDetail"), run modally on
  // the caller's thread: the values text the dialog leaves; a shell without
  // the dialog leaves it as it was.
  virtual std::string ShowQualityDetail(const std::string& code, const std::string& values, bool readOnly) {
    return (void)code, (void)readOnly, values;
  }
};

// The main window's event sink. The session's link callbacks call the quote
// and trade operations (a non-zero result from a Pre operation consumes the
// event: the link callback then does nothing else with it); the chart control
// calls the chart operations on the thread of the action that raised them,
// never while holding its own lock. The chart's operations have empty bodies
// here so that owners without a chart need not write them.
class CEventHandlerY {
 public:
  virtual ~CEventHandlerY() = default;
  // The system code page (GBK) copy of a program text, for request payloads.
  virtual std::string UnicodeToAnsi(const std::string& text) { return base::Utf8ToGbk(text); }
  virtual int PreQuoteEvent(const stuLinkEvent& ev) = 0;
  virtual int PreTradeEvent(const stuLinkEvent& ev) = 0;
  // The session relies on nothing these two return.
  virtual int OnQuoteEvent(const stuLinkEvent& ev) = 0;
  // A real-time quote packet the session has applied: it comes here instead
  // of the two quote calls above.
  virtual void OnRealQuotes(const stuQuoteEvent& quotes) { (void)quotes; }
  virtual int OnTradeEvent(const stuLinkEvent& ev) = 0;
  // K-line history of the spot chart's goods: period, bars wanted, bars held.
  virtual void RequestChart(int period, int wanted, int held) { (void)period, (void)wanted, (void)held; }
  // Switches the issue-market chart to a goods (empty = its current one), a
  // period (999 = its last K-line period) and a view (mode 1 time-share, 0
  // K-line; multiDay non-zero: several days), and asks for the data.
  virtual void OnChartGoods(int period, int mode, const std::string& code, int wanted, int held, int multiDay) {
    (void)period, (void)mode, (void)code, (void)wanted, (void)held, (void)multiDay;
  }
  // The goods part of a quote row for a goods code; an empty code in the row means none.
  virtual void GetGoodsField(chart_records::stuQuoteRow& out, const std::string& code, int unused) { (void)out, (void)code, (void)unused; }
  // The goods before (direction 0) or after (1) the code in the issue-market
  // list, or the code's own (any other direction), opened in the chart.
  virtual void ShowAdjacentGoods(const std::string& code, int direction, int flag) {
    (void)code, (void)direction, (void)flag;
  }
  // A ready quote-link request of that packet type.
  virtual void OnChartData(int type, const void* data, int len) = 0;
  virtual void OnChartReady() = 0;
  virtual void OnChartSelect(int64_t labelId) = 0;
  // A key the chart does not handle itself; the result is the chart's.
  virtual int OnChartChar(unsigned key, unsigned repeat, unsigned flags) { return (void)key, (void)repeat, (void)flags, 0; }
  // A mouse message of the chart: 515 (double click; value points to the
  // bar's uint64_t datetime), 517 (right button up; value points to an
  // int64_t, or to the std::string goods code in the quote list), 513 (left
  // button down on a quote-list row; value points to the std::string code).
  virtual int OnChartMouse(int view, unsigned message, int kind, const void* value) {
    return (void)view, (void)message, (void)kind, (void)value, 0;
  }
};

// A sink that lets every event through and does nothing with it; a sink that
// cares about a few events overrides only those.
class CPassingEventHandler : public CEventHandlerY {
 public:
  int PreQuoteEvent(const stuLinkEvent&) override { return 0; }
  int PreTradeEvent(const stuLinkEvent&) override { return 0; }
  int OnQuoteEvent(const stuLinkEvent&) override { return 0; }
  int OnTradeEvent(const stuLinkEvent&) override { return 0; }
  void OnChartData(int, const void*, int) override {}
  void OnChartReady() override {}
  void OnChartSelect(int64_t) override {}
};
