/*
 * Shows orders in a grid and sends cancel requests. FillOrders walks the list and FillOrderRow,
 * which is usable with other grids too, turns each order into cells. Cancelling works from the
 * order number alone and does not touch the grid.
 */
#include "pages/JyNode4.h"

#include "dui/DuiGridCtrl.h"
#include "session/SlDataStore.h"
#include "session/commands/SlRequests.h"
#include "session/sl/SlCodeTexts.h"
#include "session/sl/SlNumbers.h"

CJyNode4* CJyNode4::GetInstance() {
  static CJyNode4* instance = new CJyNode4();
  return instance;
}

void CJyNode4::InitCtrls() { AddCtrl(kGrid); }

void FillOrderRow(CDuiGridCtrl& grid, int row, const stuSlOrder& order, CSlDataStore* store) {
  std::string name = order.szGoodsName;
  int d = static_cast<int>(order.iMinDecimal);
  // The goods table is asked only when the order carries no name, and then it supplies the price
  // decimals as well. If the lookup fails, the order's own values stay.
  if (name.empty() && store != nullptr) {
    if (const auto goods = store->FindGoods(order.szGoodsCode)) {
      name = goods->ssGoodsName;
      d = goods->iMinDecimal;
    }
  }
  // The seventh cell is the amount still open: 10 ordered and 4 traded show 6.
  const std::string cells[] = {
      std::to_string(order.iOrdersn),
      order.szGoodsCode,
      name,
      GetDirectionText(order.eDirection),
      FormatPrice(order.iOrderPrice, "0", d),
      FormatPrice(order.dbOrderAmount, "0", 0),
      FormatPrice(order.dbOrderAmount - order.dbTradeAmount, "0", 0),
      GetSlOrderStatusText(order.iOrderStatus),
      order.szOrderTime,
  };
  InsertGridRow(grid, row, cells);
}

int CJyNode4::FillList(const stuSlOrder& order, int row) {
  auto* grid = Ctrl<CDuiGridCtrl>(kGrid);
  if (grid == nullptr) return 0;
  FillOrderRow(*grid, row, order, m_pStore);
  return 1;
}

void CJyNode4::FillOrders(const std::vector<stuSlOrder>& orders) {
  RefillGrid(kGrid, [&] {
    int row = 0;
    for (const stuSlOrder& order : orders) row += FillList(order, row);
  });
}

void CJyNode4::CancelOrder(int64_t orderSn) {
  // Negative numbers are refused, but 0 goes through and has the special meaning given below, so
  // callers must not use it for "no selection".
  if (m_pStore == nullptr || orderSn < 0) return;
  stuSlOrderTicket ticket;
  Identity(ticket.iUid, ticket.iOperatorId);
  ticket.eOperatorType = kOperatorPc;
  // Without an order number every order is cancelled.
  if (orderSn > 0) ticket.iOrdersn = orderSn;
  Sent(CSlRequests(*m_pStore).CancelOrder(ticket));
}
