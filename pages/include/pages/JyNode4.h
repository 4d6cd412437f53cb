// The cancel page 撤单 (CJyNode4, "divJyNode4"): the orders that can still be
// cancelled, and the cancel requests of one order or of all of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pages/NodeBase.h"
#include "session/sl/SlAccountRecords.h"

class CDuiGridCtrl;

// One order row of the nine order columns the cancel page and the order
// query page share, inserted at the given index.
void FillOrderRow(CDuiGridCtrl& grid, int row, const stuSlOrder& order, CSlDataStore* store);

class CJyNode4 : public CNodeBase {
 public:
  static CJyNode4* GetInstance();
  static constexpr const char* kGrid = "Jy_n4_d1_lst";

  void InitCtrls() override;
  // One order row at the given index; 0 when the page has no grid.
  int FillList(const stuSlOrder& order, int row);
  // Refills the grid under its row lock.
  void FillOrders(const std::vector<stuSlOrder>& orders);
  // A positive number cancels that order (200042), 0 every order (200068);
  // a negative number is no order and sends nothing.
  void CancelOrder(int64_t orderSn);

 private:
  CJyNode4() = default;
};
