// What the issue-market store needs of the trading panel's pages and of the
// main window's outcome windows. The user interface implements it; tests
// fake it. The store calls it with copies and without holding its locks.
#pragma once

#include <string>
#include <vector>

#include "session/sl/SlAccountRecords.h"
#include "session/sl/SlListRecords.h"
#include "session/sl/SlRecords.h"

// The page lists that show one record type each.
enum class ESlList {
  EntrustPlans,      // custody plans ("Tg_Node1")
  EntrustApplies,    // custody applications ("Tg_Node2_lst")
  ListingFees,       // applications whose listing fee is due ("Tg_Node3_lst")
  IssueGoods,        // goods open for subscription ("Fx_Node1_lst" and its combobox)
  EntrustGoods,      // goods that can go into custody (the custody pages' comboboxes)
  WareHouses,        // the warehouse comboboxes
  Purchases,         // subscriptions ("Fx_Node3_lst")
  TradedPurchases,   // filled subscriptions ("Fx_Node4_lst")
  Placements,        // placements ("Fx_Node5_lst")
  PlaceConfirms,     // placements waiting for this user ("Fx_Node2_lst")
  Deliveries,        // current delivery bills
  HisDeliveries,     // delivery bills of a history query
  Holds,             // position details of page 11
  HisHolds,          // position details of a history query
  HisHoldDetails,    // positions of a history query ("Jy_d2_n9_lst")
};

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
  // The cancel page's orders (not yet or partly filled) and the order query page's (all).
  virtual void FillOrderLists(const std::vector<stuSlOrder>& cancellable, const std::vector<stuSlOrder>& orders) = 0;
  virtual void FillTradeList(const std::vector<stuSlTrade>& trades) = 0;
  virtual void FillHoldDetailList(const std::vector<stuSlHoldDetail>& holds) = 0;
  virtual void FillFundFlowList(const std::vector<stuFundFlow>& flows) = 0;
  virtual void FillInOutFundList(const std::vector<stuInOutFund>& rows) = 0;
  virtual void FillNoticeList(const std::vector<stuNoticeTitle>& notices) = 0;
  virtual void FillList(ESlList list, const std::vector<stuEntrustPlan>& rows) = 0;
  virtual void FillList(ESlList list, const std::vector<stuEntrustApply>& rows) = 0;
  virtual void FillList(ESlList list, const std::vector<stuSlGoods>& rows) = 0;
  virtual void FillList(ESlList list, const std::vector<stuWareHouse>& rows) = 0;
  virtual void FillList(ESlList list, const std::vector<stuSlPurchase>& rows) = 0;
  virtual void FillList(ESlList list, const std::vector<stuSlDelivery>& rows) = 0;
  virtual void FillList(ESlList list, const std::vector<stuSlHold>& rows) = 0;
  virtual void FillList(ESlList list, const std::vector<stuSlHoldDetail>& rows) = 0;
  // Empties the order form of a page after its request was answered
  // ("CTgNode1", "CFxNode1", "CJsNode1", "CFxNode2").
  virtual void ClearForm(const std::string& page) = 0;
  // Takes the parked orders that the exchange accepted off their list.
  virtual void RemovePreOrders(const std::vector<int64_t>& ids) = 0;
  // The parked-order page: reload its list; drop the parked order just sent alone.
  virtual void LoadPreOrders() = 0;
  virtual void RemoveSentPreOrder() = 0;
};
