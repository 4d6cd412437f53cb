// The parked-order page 预埋单 (CJyNode5, "divJyNode5"): a buy or sell form
// with type-ahead and a quote box, and the grid of parked orders with the
// menu that deletes them or sends them as one batch (200075). A parked order
// leaves the list only when the user deletes it or the batch answer names it
// among the accepted serial numbers.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "pages/NodeBase.h"
#include "pages/PreOrderBook.h"
#include "pages/QuoteBox.h"
#include "session/sl/SlRecords.h"

class CJyNode5 : public CNodeBase {
 public:
  static CJyNode5* GetInstance();
  static constexpr const char* kGrid = "Jy_n5_d3_lst";
  static constexpr const char* kBuyRadio = "Jy_n5_d1_rbtn1";
  static constexpr const char* kCodeBox = "Jy_n5_d1_edt1";
  static constexpr const char* kNameEdit = "Jy_n5_d1_edt2";
  static constexpr const char* kPriceEdit = "Jy_n5_d1_edt3";
  static constexpr const char* kMaxEdit = "Jy_n5_d1_edt4";
  static constexpr const char* kQtyEdit = "Jy_n5_d1_edt5";
  static constexpr const char* kSubmit = "Jy_n5_d1_btn1";

  void InitCtrls() override;
  void OnTimerCode(bool windowActive);
  void RefreshForm(const std::string& code);
  void SetCodePrice(const std::string& code, const std::string& price);
  void OnQuote(const stuSlQuoteRow& row);
  int OnQuoteClick(const std::string& cell);
  int OnRadio(const std::string& radio);
  void SetDirectionLabels(bool buy);
  int OnListClick(int row);
  std::string GetCurCode() const;

  // Parks the order in the form; 0 when the price or quantity is refused.
  int AddPreOrder();
  // Deletes or sends every parked order, or only the ticked ones.
  void SendPreOrders(bool selected, bool remove);
  // Deletes or sends the parked order of that id.
  void SendPreOrder(int id, bool remove);
  // The list from "Warn.ini" in the session's program folder.
  void LoadPreOrders();
  void RemovePreOrders(const std::vector<int64_t>& ids);
  void RefreshList();
  CPreOrderBook& Book() { return m_book; }

 private:
  CJyNode5();
  int FillList(int row, const SPreOrder& order);
  // The ids of the ticked grid rows.
  std::vector<int> TickedIds() const;
  // One batch of the chosen parked orders whose goods is known; false when none was chosen.
  bool SendBatch(const std::vector<SPreOrder>& chosen);

  const stuQuoteCells m_cells;
  mutable std::mutex m_cs;  // m_strLastCode; a leaf
  std::string m_strLastCode;
  CPreOrderBook m_book;
};
