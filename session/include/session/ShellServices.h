// What the session needs of the application shell, the main window and the
// toolkit. The shell implements these; the session only holds pointers.
#pragma once

#include <cstdint>
#include <string>

struct stuLinkEvent;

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
};

// The main window's event sink, as far as the session and the stores call it.
// A non-zero result of a Pre operation consumes the event: the link callback
// then does nothing else with it. The chart's own operations join this class
// with the chart's records.
class CEventHandlerY {
 public:
  virtual ~CEventHandlerY() = default;
  virtual int PreQuoteEvent(stuLinkEvent* ev) = 0;
  virtual int PreTradeEvent(stuLinkEvent* ev) = 0;
  // The session relies on nothing these two return.
  virtual int OnQuoteEvent(stuLinkEvent* ev) = 0;
  virtual int OnTradeEvent(stuLinkEvent* ev) = 0;
  virtual void OnChartData(int type, const void* data, int len) = 0;
  virtual void OnChartReady() = 0;
  virtual void OnChartSelect(int64_t labelId) = 0;
};

// A sink that lets every event through and does nothing with it; a sink that
// cares about a few events overrides only those.
class CPassingEventHandler : public CEventHandlerY {
 public:
  int PreQuoteEvent(stuLinkEvent*) override { return 0; }
  int PreTradeEvent(stuLinkEvent*) override { return 0; }
  int OnQuoteEvent(stuLinkEvent*) override { return 0; }
  int OnTradeEvent(stuLinkEvent*) override { return 0; }
  void OnChartData(int, const void*, int) override {}
  void OnChartReady() override {}
  void OnChartSelect(int64_t) override {}
};
