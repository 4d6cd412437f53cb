#include "pages/JyNode4.h"

#include "dui/DuiGridCtrl.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/SlDataStore.h"
#include "session/sl/SlCodeTexts.h"
#include "session/sl/SlNumbers.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {
constexpr int kCancelOrder = 200042;
constexpr int kCancelAll = 200068;
}  // namespace

CJyNode4* CJyNode4::GetInstance() {
  static CJyNode4* instance = new CJyNode4();
  return instance;
}

void CJyNode4::InitCtrls() { AddCtrl(kGrid); }

void FillOrderRow(CDuiGridCtrl& grid, int row, const stuSlOrder& order, CSlDataStore* store) {
  std::string name = order.szGoodsName;
  int d = static_cast<int>(order.iMinDecimal);
  if (name.empty() && store != nullptr) {
    if (const auto goods = store->FindGoods(order.szGoodsCode)) {
      name = goods->ssGoodsName;
      d = goods->iMinDecimal;
    }
  }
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
  if (m_pStore == nullptr || orderSn < 0) return;
  proto::SLOutNewOrderReq req;
  int64_t uid = 0, operatorId = 0;
  Identity(uid, operatorId);
  req.set_iuid(uid);
  req.set_ioperatorid(operatorId);
  req.set_eoperatortype(proto::E_OpType_Pc);
  if (orderSn > 0) {
    req.set_iordersn(orderSn);
    m_pStore->SendTradeRequest(kCancelOrder, &req);
  } else {
    m_pStore->SendTradeRequest(kCancelAll, &req);
  }
}
