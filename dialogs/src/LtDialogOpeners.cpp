/*
 * Opens the trading dialogs, each as a modal run through RunLtDialog. Functions given a record
 * number look the record up first and return false, with no handler created, when it is missing.
 * Handlers that need data receive it before the run, because the delist and detail dialogs read
 * theirs in OnInit.
 */
#include "dialogs/LtDialogOpeners.h"

#include "dialogs/AddrDlgs.h"
#include "dialogs/ApealAndComplaint.h"
#include "dialogs/DeliveryDlgs.h"
#include "dialogs/HistoryGpDlg.h"
#include "dialogs/OrderDelistDlg.h"
#include "dialogs/OrderDetailDlg.h"
#include "dialogs/OrderGpDlg.h"
#include "dialogs/SymbolGpDlg.h"
#include "session/LtAreaCommands.h"
#include "session/LtDataStore.h"

bool ShowOrderGpReqDlg() { return RunLtDialog("dlg_OrderGpReq", new CDuiOrderGpDlg(), true); }

bool ShowOrderDelistDlg(const std::string& number, int side) {
  // The store hands out a copy of the listing, so the dialog starts from the figures as they stood
  // at this moment.
  const std::optional<stuLtListOrder> listing =
      CLtDataStore::GetInstance()->FindListingOrder(number, side);
  if (!listing) return false;
  auto* handler = new CDuiOrderDelistDlg();
  handler->SetListing(*listing);
  return RunLtDialog("dlg_OrderDelistReq", handler, true);
}

bool ShowOrderGpDetailDlg(const stuGpOrderDetail& detail, int viewMode) {
  auto* handler = new CDuiOrderDetailDlg();
  handler->SetDetail(detail, viewMode);
  return RunLtDialog("dlg_OrderGpDetail", handler, true);
}

bool ShowListingDetailDlg(const std::string& number, int side) {
  const std::optional<stuLtListOrder> listing =
      CLtDataStore::GetInstance()->FindListingOrder(number, side);
  if (!listing) return false;
  stuGpOrderDetail detail;
  ListingOrderToDetail(detail, *listing);
  // View mode 1 marks a detail opened from a listing, while ShowOwnOrderDetailDlg passes 2; the
  // dialog reports the mode back through ShownListing.
  return ShowOrderGpDetailDlg(detail, 1);
}

bool ShowOwnOrderDetailDlg(const std::string& number, int kind) {
  const std::optional<stuLtOrder> order = CLtDataStore::GetInstance()->FindOrder(number, kind);
  if (!order) return false;
  stuGpOrderDetail detail;
  ListingRecordToDetail(*order, detail);
  return ShowOrderGpDetailDlg(detail, 2);
}

bool ShowSymbolGpReqDlg() { return RunLtDialog("dlg_SymbolGpReq", new CDuiSymbolGpDlg(), true); }

// Passing false keeps this dialog out of the store's registry.
bool ShowHistoryGpDlg() { return RunLtDialog("dlg_HistoryGp", new CDuiHistoryGpDlg(), false); }

bool ShowDeliveryDlg(const std::string& number) {
  const std::optional<stuLtDelivery> order = CLtDataStore::GetInstance()->FindDeliveryOrder(number);
  if (!order) return false;
  // The status chooses both layout and handler. A status without a layout ends here, so the
  // default branch below is reached just by those that have one and are not '1' to '4'.
  const std::optional<std::string> layout = DeliveryStepDialog(order->chDeliveryStauts);
  if (!layout) return false;
  CDuiDeliveryStepDlg* handler = nullptr;
  switch (order->chDeliveryStauts) {
    case '1':
      handler = new CDuiDeliveryPayment();
      break;
    case '2':
      handler = new CDuiDeliverySendConfirm();
      break;
    case '3':
      handler = new CDuiDeliveryRecvConfirm();
      break;
    case '4':
      handler = new CDuiDeliveryInvoiceSendConfirm();
      break;
    default:
      handler = new CDuiDeliveryInvoiceRecvConfirm();
      break;
  }
  // The step handlers share a base, so one call gives the number to whichever was created, before
  // its dialog starts.
  handler->SetDeliveryNumber(number);
  return RunLtDialog(*layout, handler, true);
}

bool ShowAddrManageDlg() { return RunLtDialog("dlg_AddrManage", new CDuiAddrManageDlg(), true); }

bool ShowComplaintAppealDlg() {
  return RunLtDialog("dlg_ComplaintAppeal", new CDuiApealAndComplaint(), false);
}
