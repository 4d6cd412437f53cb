// The two-way page 双向委托 (CJyNode3, "divJyNode3"): a buy half and a sell
// half around one quote box, each with its own goods-code box. m_cs guards
// the code last refreshed and the side that had the focus; it is a leaf.
#pragma once

#include <mutex>
#include <string>

#include "pages/NodeBase.h"
#include "pages/QuoteBox.h"
#include "session/sl/SlRecords.h"

class CJyNode3 : public CNodeBase {
 public:
  static CJyNode3* GetInstance();

  void InitCtrls() override;
  void OnTimerCode(bool windowActive);
  void OnQuote(const stuSlQuoteRow& row);
  int OnQuoteClick(const std::string& cell);
  // -1 when the goods code is unknown; else 0. Neither clears its half.
  int SubmitBuy();
  int SubmitSell();
  std::string GetCurCode() const;
  int ActiveSide() const;
  // Both halves take the goods (a click on the quote list); an empty price
  // leaves the prices as they are.
  void SetCodePrice(const std::string& code, const std::string& price);

  struct Half {
    const char* box;
    const char* name;
    const char* price;
    const char* maximum;
    const char* quantity;
    char direction;
  };
  static const Half kBuy, kSell;

 private:
  CJyNode3() : m_cells(TwoWayQuoteCells()) {}
  void RefreshHalf(const Half& half);
  bool Focused(const char* box) const;

  const stuQuoteCells m_cells;
  mutable std::mutex m_cs;
  std::string m_strLastCode;
  int m_nActiveSide = 1;  // 1 buy, 0 sell
};
