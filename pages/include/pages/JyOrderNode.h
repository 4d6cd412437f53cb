// The buy page 买入 (CJyNode1, "divJyNode1") and the sell page 卖出
// (CJyNode2, "divJyNode2"): an order form with type-ahead, a quote box and the
// user's positions with a totals row. One class serves both sides; the two
// singletons differ in their page number and direction.
//
// m_cs guards the form state (the code last refreshed for and the price
// mode); it is a leaf, held only to copy or set them, so the timer thread,
// the store's threads and the click thread may meet here.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "pages/NodeBase.h"
#include "pages/QuoteBox.h"
#include "session/sl/SlAccountRecords.h"
#include "session/sl/SlRecords.h"

// The totals of one refill of the positions lists.
struct stuHoldTotal {
  double dbHold = 0;       // summed as doubles and formatted once
  double dbFunds = 0;
  double dbAvailable = 0;
  double dbProfit = 0;
  double dbMarketValue = 0;
  void Add(double hold, double available, double funds, double profit, double marketValue) {
    dbHold += hold;
    dbAvailable += available;
    dbFunds += funds;
    dbProfit += profit;
    dbMarketValue += marketValue;
  }
};

class CJyOrderNode : public CNodeBase {
 public:
  CJyOrderNode(int page, char direction);

  void InitCtrls() override;
  // The 200 ms page step: type-ahead of the code box, then the form refresh.
  void OnTimerCode(bool windowActive);
  void RefreshForm(const std::string& code);
  void SetCodePrice(const std::string& code, const std::string& price);
  void OnQuote(const stuSlQuoteRow& row);
  int OnQuoteClick(const std::string& cell);
  int OnRadio(const std::string& radio);
  // -1 when the goods code is unknown; else 0 (sent, or declined by the user).
  int DoSubmit();
  int OnListClick(int row);
  // One position row at the given index; the totals take it when given.
  int FillList(const stuSlHoldDetail& hold, int row, stuHoldTotal* totals);
  int FillTotalRow(int row, const stuHoldTotal& totals);
  static double CalcProfit(double price, double unit, const stuSlHoldDetail& hold);
  // Refills the positions grid under its row lock.
  void FillHolds(const std::vector<stuSlHoldDetail>& holds);
  std::string GetCurCode() const;
  int GetPriceMode() const;

  // The skin names of this page's controls.
  std::string Name(const char* suffix) const;
  std::string CodeBox() const { return Name("d1_edt1"); }
  std::string NameEdit() const { return Name("d1_edt2"); }
  std::string PriceEdit() const { return Name("d1_edt3"); }
  std::string MaxEdit() const { return Name("d1_edt4"); }
  std::string QtyEdit() const { return Name("d1_edt5"); }
  std::string Grid() const { return Name("d3_lst"); }
  std::string SubmitButton() const { return Name("d1_btn1"); }
  const stuQuoteCells& Cells() const { return m_cells; }
  int Page() const { return m_nPage; }

 private:
  void SetPriceMode(int mode);
  void SetQtyPart(double maximum);
  void ClearQtyParts();
  void ShowMaximum(const stuSlGoods& goods);
  // The counter-price cell: best ask for a buy, best bid for a sell.
  std::string CounterCell() const { return m_chDirection == 'b' ? m_cells.ask[0][0] : m_cells.bid[0][0]; }

  const int m_nPage;
  const char m_chDirection;
  const stuQuoteCells m_cells;
  mutable std::mutex m_cs;
  std::string m_strLastCode;
  int m_nPriceMode = 1;  // 1 limit price, 0 market price
};

class CJyNode1 : public CJyOrderNode {
 public:
  static CJyNode1* GetInstance();

 private:
  CJyNode1() : CJyOrderNode(1, 'b') {}
};

class CJyNode2 : public CJyOrderNode {
 public:
  static CJyNode2* GetInstance();

 private:
  CJyNode2() : CJyOrderNode(2, 's') {}
};
