// The issue market's delivery bills on the main window: the questions of the
// delivery pages' buttons and the print dialog of a confirmed bill.
#include "account/AccountOpeners.h"
#include "account/DuiPrintDorderDlg.h"
#include "pages/JsNodes.h"
#include "pages/PanelPages.h"
#include "session/SlDataStore.h"
#include "shell/MainHandler.h"
#include "shell/MainIssueArea.h"

namespace {

// The bill as the print dialog shows it, with its goods; copies from the store.
std::optional<stuPrintOrder> PrintOrderOf(CSlDataStore* store, int64_t deliveryId) {
  if (store == nullptr) return std::nullopt;
  std::optional<stuSlDelivery> bill = store->FindDelivery(deliveryId);
  if (!bill) return std::nullopt;
  std::optional<stuSlGoods> goods = store->FindGoods(bill->szGoodsCode);
  if (!goods) return std::nullopt;
  stuPrintOrder order;
  stuPrintDelivery& d = order.delivery;
  d.iDeliveryID = bill->iDeliveryID;
  d.szApplyDate = bill->szApplyDate;
  d.szGoodsCode = bill->szGoodsCode;
  d.dbDeliveryAmount = bill->dbDeliveryAmount;
  d.szIdCode = bill->szIdCode;
  d.szExpiredDate = bill->szExpiredDate;
  d.szLinkTel = bill->szLinkTel;
  d.szWareHouseName = bill->szWareHouseName;
  d.szGoodsName = bill->szGoodsName;
  d.iRegisterPrice = bill->iRegisterPrice;
  d.iMinDecimal = static_cast<int>(bill->iMinDecimal);
  d.iDeliveryFund = bill->iDeliveryFund;
  order.goods = std::move(*goods);
  return order;
}

}  // namespace

// The pages ask their own questions before they send.
LRESULT CMainIssueArea::ConfirmDeliveryRegister(const stuRouteEvent& ev) {
  return OnPageControl(ev);
}
LRESULT CMainIssueArea::ConfirmDeliveryCancel(const stuRouteEvent& ev) { return OnPageControl(ev); }
LRESULT CMainIssueArea::ConfirmDeliveryPrint(const stuRouteEvent& ev) { return OnPageControl(ev); }

void CMainIssueArea::OpenPrintDOrderDlg() {
  auto pages = SlPages();
  if (!pages || pages->SelectedDelivery() <= 0) return;
  CSlDataStore* store = m_main.m_pSlStore;
  // The print is recorded in the page's name, which knows the member's identity rule.
  ShowPrintDorderDlg(
      pages->SelectedDelivery(), [store](int64_t id) { return PrintOrderOf(store, id); },
      [](int64_t id) { CJsNode2::GetInstance()->PrintDelivery(id); });
}
