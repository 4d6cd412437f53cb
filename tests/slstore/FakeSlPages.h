// Stands in for the issue-market pages and the outcome windows: records
// every call.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "session/sl/SlPages.h"

// Calls become short text lines in calls, so a test can compare a whole sequence, order included.
// Methods that also keep data call Log first and lock afterwards, because Log takes the same
// non-recursive mutex itself.
class FakeSlPages : public CSlPages {
 public:
  void ShowNote(const std::string& text) override { Log("note " + text); }
  // A titled box is logged as "box", an untitled one as "plain".
  void ShowBox(const std::string& text, bool titled) override { Log(std::string(titled ? "box " : "plain ") + text); }
  void DoQuery(const std::string& page) override { Log("query " + page); }
  void ShowFund(const stuSlUserFund& f) override {
    Log("fund");
    std::lock_guard<std::mutex> lock(mutex);
    fund = f;
  }
  // Stored by panel name without a line in calls, so panel texts do not show up in the sequences
  // tests compare.
  void SetPanelText(const std::string& name, const std::string& text) override {
    std::lock_guard<std::mutex> lock(mutex);
    texts[name] = text;
  }
  // The cancellable part appears only when there are such orders: with three orders and none
  // cancellable the line is "orders 3".
  void FillOrderLists(const std::vector<stuSlOrder>& c, const std::vector<stuSlOrder>& o) override {
    Log("orders " + std::to_string(o.size()) + (c.empty() ? "" : " cancellable " + std::to_string(c.size())));
  }
  void FillTradeList(const std::vector<stuSlTrade>& t) override { Log("trades " + std::to_string(t.size())); }
  void FillHoldDetailList(const std::vector<stuSlHoldDetail>& h) override {
    Log("holds " + std::to_string(h.size()));
  }
  void FillFundFlowList(const std::vector<stuFundFlow>& f) override { Log("flows " + std::to_string(f.size())); }
  void FillInOutFundList(const std::vector<stuInOutFund>& r) override { Log("transfers " + std::to_string(r.size())); }
  void FillNoticeList(const std::vector<stuNoticeTitle>& n) override { Log("notices " + std::to_string(n.size())); }
  void FillList(ESlList list, const std::vector<stuEntrustPlan>& r) override { Listed(list, r.size()); }
  void FillList(ESlList list, const std::vector<stuEntrustApply>& r) override { Listed(list, r.size()); }
  void FillList(ESlList list, const std::vector<stuSlGoods>& r) override { Listed(list, r.size()); }
  void FillList(ESlList list, const std::vector<stuWareHouse>& r) override { Listed(list, r.size()); }
  void FillList(ESlList list, const std::vector<stuSlPurchase>& r) override { Listed(list, r.size()); }
  void FillList(ESlList list, const std::vector<stuSlDelivery>& r) override { Listed(list, r.size()); }
  // Also keeps the rows, because the prices filled into them are checked, not just their number.
  void FillList(ESlList list, const std::vector<stuSlHold>& r) override {
    Listed(list, r.size());
    std::lock_guard<std::mutex> lock(mutex);
    holds = r;
  }
  void FillList(ESlList list, const std::vector<stuSlHoldDetail>& r) override { Listed(list, r.size()); }
  void ClearForm(const std::string& page) override { Log("clear " + page); }
  // An empty list still logs the bare "remove pre-orders", which shows that the call was made.
  void RemovePreOrders(const std::vector<int64_t>& ids) override {
    std::string text = "remove pre-orders";
    for (int64_t id : ids) text += " " + std::to_string(id);
    Log(text);
  }
  void LoadPreOrders() override { Log("load pre-orders"); }
  void RemoveSentPreOrder() override { Log("remove sent pre-order"); }

  // Returns a copy, so the result stays unchanged while further calls are logged.
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(mutex);
    return calls;
  }
  // Empties the call log alone; fund, texts and holds keep what the last calls left in them.
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex);
    calls.clear();
  }

  std::mutex mutex;
  std::vector<std::string> calls;
  stuSlUserFund fund;
  std::map<std::string, std::string> texts;
  std::vector<stuSlHold> holds;

 private:
  // Writes the list's enum value and row count. Tests build the same text on their side, so the
  // wording must change in both places.
  void Listed(ESlList list, size_t n) { Log("list " + std::to_string(static_cast<int>(list)) + " " + std::to_string(n)); }
  void Log(const std::string& call) {
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back(call);
  }
};
