// The delivery pages of the 交收 tree: 提货申请 (CJsNode1, "divJsNode1")
// registers a delivery bill; 自提打印 (CJsNode2, "divJsNode2") lists the
// registered bills with a print button per row; 撤销提货 (CJsNode3,
// "divJsNode3") lists the open bills with a cancel button per row; 提货查询
// (CJsNode4, "divJsNode4") lists every bill, current or of a date range,
// with its charges. The store fills the grids from its bill lists.
//
// CJsNode1's m_cs guards the code the form was last refreshed for; it is a
// leaf, held only to copy or set it.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "pages/NodeBase.h"
#include "session/commands/SlTickets.h"
#include "session/sl/SlListRecords.h"

class CDuiGridCtrl;

// Whether a bill is still open: registered, printed or on its way (status
// below '8' and not cancelled '2').
bool IsOpenBill(const stuSlDelivery& bill);
// The ten cells every delivery grid starts with: bill number, goods code,
// goods name (the store's when it knows the goods), warehouse, pieces,
// quantity, delivery unit, pickup date, registration date and status.
std::vector<std::string> BillCells(const stuSlDelivery& bill, CSlDataStore* store);

class CJsNode1 : public CNodeBase {
 public:
  static CJsNode1* GetInstance();
  static constexpr const char* kGrid = "Js_n1_d3_lst";
  static constexpr const char* kCodeBox = "Js_n1_d1_comb1";
  static constexpr const char* kWareHouseBox = "Js_n1_d1_comb2";
  static constexpr const char* kNameEdit = "Js_n1_d1_edt1";
  static constexpr const char* kPiecesEdit = "Js_n1_d1_edt2";
  static constexpr const char* kAmountEdit = "Js_n1_d1_edt3";
  static constexpr const char* kDeliverable = "Js_n1_d1_t8";
  static constexpr const char* kDatePicker = "Js_n1_d1_nw1";
  static constexpr const char* kSubmit = "Js_n1_d1_btn1";

  void InitCtrls() override;
  // The 200 ms page step: type-ahead of the code box, then the form refresh.
  void OnTimerCode(bool windowActive);
  void RefreshForm(const std::string& code);
  // Sends the registration (200077); false when nothing went out (the goods
  // code is unknown).
  bool DoSubmit();
  // After an accepted registration: the code box shows nothing.
  void ClearForm();
  void FillWareHouseComb(const stuWareHouse& wareHouse);
  // Empties the warehouse box (its skin item too) and lists the warehouses.
  void FillWareHouses(const std::vector<stuWareHouse>& wareHouses);
  // One row, at the top, for an open bill; always 0.
  int FillList(const stuSlDelivery& bill);
  // Refills the grid under its row lock.
  void FillBills(const std::vector<stuSlDelivery>& bills);
  std::string GetLastCode() const;

 private:
  CJsNode1() = default;
  mutable std::mutex m_cs;
  std::string m_strLastCode;
};

// The print and cancel pages: the same grid, a button per row.
class CJsBillNode : public CNodeBase {
 public:
  void InitCtrls() override;
  // One row, at the top, for a bill this page lists; always 0.
  int FillList(const stuSlDelivery& bill);
  // Refills the grid under its row lock.
  void FillBills(const std::vector<stuSlDelivery>& bills);
  std::string Grid() const { return m_strTree + "_d2_lst"; }
  const std::string& ButtonPrefix() const { return m_strPrefix; }

 protected:
  CJsBillNode(std::string tree, std::string prefix, std::string title)
      : m_strTree(std::move(tree)), m_strPrefix(std::move(prefix)), m_strTitle(std::move(title)) {}
  virtual bool Lists(const stuSlDelivery& bill) const = 0;
  // The bill of a print or cancel request; nothing for an id of 0 or below.
  std::optional<stuSlDeliveryBill> Bill(int64_t id) const;

 private:
  const std::string m_strTree, m_strPrefix, m_strTitle;
};

class CJsNode2 : public CJsBillNode {
 public:
  static CJsNode2* GetInstance();
  // Tells the exchange that the bill was printed (200081).
  int PrintDelivery(int64_t id);

 private:
  CJsNode2() : CJsBillNode("Js_n2", "JsPrint", "自提打印") {}
  bool Lists(const stuSlDelivery& bill) const override;
};

class CJsNode3 : public CJsBillNode {
 public:
  static CJsNode3* GetInstance();
  // Cancels the bill (200079).
  int CancelDelivery(int64_t id);

 private:
  CJsNode3() : CJsBillNode("Js_n3", "Jsn3LC", "注销") {}
  bool Lists(const stuSlDelivery& bill) const override;
};

class CJsNode4 : public CNodeBase {
 public:
  static CJsNode4* GetInstance();
  static constexpr const char* kGrid = "Js_n4_d2_lst";
  static constexpr const char* kQuery = "Js_n4_d1_btn1";
  static constexpr const char* kCurrent = "Js_n4_d1_rbtn1";
  static constexpr const char* kHistory = "Js_n4_d1_rbtn2";
  static constexpr const char* kStart = "Js_n4_d1_nw1";
  static constexpr const char* kEnd = "Js_n4_d1_nw2";

  void InitCtrls() override;
  bool IsHistory() const;
  // A click on one of the radios: the pickers follow it.
  int OnRadioChange(const std::string& name);
  // The current list (200083) or a date range (500017); 0 when refused.
  int DoQuery();
  // One row, at the top, for every bill; always 0.
  int FillList(const stuSlDelivery& bill);
  void FillBills(const std::vector<stuSlDelivery>& bills);

 private:
  CJsNode4() = default;
};
