// The query pages of the 交易 tree that list the user's business, now or for
// a date range: 委托查询 (CJyNode7), 成交查询 (CJyNode8), 持仓汇总 (CJyNode9)
// and 持仓明细 (CJyNode11). Each has the radios 当前 / 历史, a start and an end
// date picker, a 查询 button the main window routes, and one grid that the
// store refills.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pages/JyOrderNode.h"
#include "pages/NodeBase.h"
#include "session/commands/SlRequests.h"
#include "session/sl/SlAccountRecords.h"
#include "session/sl/SlListRecords.h"

class CJyQueryNode : public CNodeBase {
 public:
  explicit CJyQueryNode(int page) : m_nPage(page) {}
  // Radios, date edits, the grid and the pickers; the pickers start disabled.
  void InitCtrls() override;
  // Enables the pickers exactly when 当前 is not selected; sends nothing.
  int OnRadioChange(const std::string& name);
  // 1 when 历史 exists and is selected.
  int IsHistory() const;
  // Sends the current query, or the history query of the pickers' dates;
  // 0 when the dates are refused. The refresh flag always asks for current
  // data. A query that could not go out is told when tell is set (the query
  // button); a page that shows, or a refresh, asks without a box.
  int DoQuery(bool refresh = false, bool tell = true);

  std::string Name(const char* block, const char* kind) const;  // "Jy_d1_n7_rbtn1" ...
  std::string Grid() const { return Name("d2", "lst"); }
  std::string QueryButton() const { return Name("d1", "btn1"); }
  int Page() const { return m_nPage; }

 protected:
  // The record list the page asks for.
  virtual E_SlRecordList List() const = 0;

 private:
  const int m_nPage;
};

// The totals of the trade grid, summed in double and shown once.
struct stuTradeTotal {
  double dbAmount = 0;
  double dbProfit = 0;
  double dbCharge = 0;
};

class CJyNode7 : public CJyQueryNode {
 public:
  static CJyNode7* GetInstance();
  int FillList(const stuSlOrder& order, int row);
  // The whole grid, under its row lock.
  void FillOrders(const std::vector<stuSlOrder>& orders);

 private:
  CJyNode7() : CJyQueryNode(7) {}
  E_SlRecordList List() const override { return SL_LIST_ORDERS; }
};

class CJyNode8 : public CJyQueryNode {
 public:
  static CJyNode8* GetInstance();
  int FillList(int row, stuTradeTotal* totals, const stuSlTrade& trade);
  int FillTotalRow(int row, const stuTradeTotal& totals);
  void FillTrades(const std::vector<stuSlTrade>& trades);

 private:
  CJyNode8() : CJyQueryNode(8) {}
  E_SlRecordList List() const override { return SL_LIST_TRADES; }
};

class CJyNode9 : public CJyQueryNode {
 public:
  static CJyNode9* GetInstance();
  int FillList(const stuSlHoldDetail& hold, int row, stuHoldTotal* totals);
  int FillTotalRow(int row, const stuHoldTotal& totals);
  // Current positions are shown only while 当前 is selected; a history
  // answer always is.
  void FillHolds(const std::vector<stuSlHoldDetail>& holds, bool history);

 private:
  CJyNode9() : CJyQueryNode(9) {}
  E_SlRecordList List() const override { return SL_LIST_HOLDS; }
};

class CJyNode11 : public CJyQueryNode {
 public:
  static CJyNode11* GetInstance();
  int FillList(const stuSlHold& hold, int row, stuHoldTotal* totals);
  // Fills the grid when the answer is of the kind the page shows.
  void FillHolds(const std::vector<stuSlHold>& holds, bool history);

 private:
  CJyNode11() : CJyQueryNode(11) {}
  E_SlRecordList List() const override { return SL_LIST_HOLD_DETAILS; }
};
