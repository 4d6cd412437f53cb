// What the issue-market store needs of the trading panel's pages and of the
// main window's outcome windows. The user interface implements it; tests
// fake it. The store calls it with copies and without holding its locks.
#pragma once

#include <string>
#include <vector>

#include "session/sl/SlAccountRecords.h"
#include "session/sl/SlRecords.h"

class CSlPages {
 public:
  virtual ~CSlPages() = default;
  // A passing notice: caption "提示", five seconds.
  virtual void ShowNote(const std::string& text) = 0;
  // A modal box: with the caption "提示" (titled) or without.
  virtual void ShowBox(const std::string& text, bool titled) = 0;
  // Re-sends the current query of a page without a dialog: "CJyNode7"
  // (orders), "CJyNode8" (trades), "CJyNode9" (positions), "CTgNode3" (listing fees).
  virtual void DoQuery(const std::string& page) = 0;
  // The funds page's fund tab.
  virtual void ShowFund(const stuSlUserFund& fund) = 0;
  // A text of the main window's issue-market status line ("SLFund_txt2" ...);
  // texts the window does not have are skipped.
  virtual void SetPanelText(const std::string& name, const std::string& text) = 0;
  virtual void FillOrderList(const std::vector<stuSlOrder>& orders) = 0;
  virtual void FillTradeList(const std::vector<stuSlTrade>& trades) = 0;
  virtual void FillHoldDetailList(const std::vector<stuSlHoldDetail>& holds) = 0;
  virtual void FillFundFlowList(const std::vector<stuFundFlow>& flows) = 0;
  virtual void FillInOutFundList(const std::vector<stuInOutFund>& rows) = 0;
  virtual void FillNoticeList(const std::vector<stuNoticeTitle>& notices) = 0;
  // The parked-order page: reload its list; drop the parked order just sent alone.
  virtual void LoadPreOrders() = 0;
  virtual void RemoveSentPreOrder() = 0;
};
