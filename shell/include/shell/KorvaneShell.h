// The program's services to the session: the toolkit's tasks, boxes and
// notices, and the quote-only switch of the market stores until the stores
// themselves are installed.
#pragma once

#include <atomic>

#include "toolkit/DuiSessionShell.h"
#include "session/MarketStores.h"

class CKorvaneShell : public CDuiSessionShell {
 public:
  void AddActionTask(unsigned int uID, int message, int wParam, int lParam, const std::string& actionName,
                     const std::string& controlName, CTaskReceiver* receiver) override;
  // A box "提示"-style over the main window when one is open.
  int MessageBox(const std::string& text, const std::string& caption, unsigned int type, int width,
                 int height) override;
  void AddNotifyMsgTask(const std::string& text, unsigned int type, const std::string& caption, int delay, int width,
                        int height) override;
};

// What the session asks of the market stores while the program has none.
class CShellStores : public CMarketStores {
 public:
  void OnListingTradeMessage(const uint8_t*, std::size_t) override {}
  void OnIssueTradeMessage(const uint8_t*, std::size_t) override {}
  bool IsQuoteMode() override { return m_quoteMode; }
  void SetQuoteMode(bool on) override { m_quoteMode = on; }
  void RequestBoard() override {}
  void ShowReport(const stuHisReport&) override {}

 private:
  std::atomic<bool> m_quoteMode{false};
};
