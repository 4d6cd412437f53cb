/*
 * Shows the payment and confirmation dialogs for one step of a delivery order. Both find the order
 * by m_strNumber, fill their texts from it in OnInit(), and send through the shared SendStep().
 * The request is the same for both: it carries the order number and the order's present status, so
 * the status and not the dialog tells which step is meant. A failed send leaves the dialog open
 * with its buttons enabled.
 */
#include "dialogs/DeliveryDlgs.h"

#include <ctime>

#include "session/DataProcess.h"
#include "session/IdText.h"
#include "session/LtDataStore.h"
#include "session/PriceFunctions.h"
#include "session/commands/LtRequests.h"
#include "toolkit/UnsentBox.h"

namespace {

std::string Plain(double value, int decimals) { return FormatDecimal(false, value, decimals); }

std::string UserIdText(CLtDataStore& store) { return store.Session().UserCopy().strUserId; }
}  // namespace

// Works out the payment as seen by one side; a user who is not the buyer gets the seller's
// figures. The amount due is the full amount less that side's bail: a quantity of 10 at a price of
// 5.5 gives 55.00, and with a bail of 11 there are 44.00 left to pay.
stuDeliveryPaymentView DeliveryPaymentView(const stuLtDelivery& d, const std::string& userId) {
  const bool buyer = ParseIdText(userId) == d.iBuyUid;
  const double bail = buyer ? d.iBuyBail : d.iSellBail;
  const double amount = d.dbDeliveryAmount * d.iDeliveryPrice;
  // The values are matched to the fields by position, so their order must follow the declaration
  // of the struct.
  return stuDeliveryPaymentView{d.szGoodsCode,
                                Plain(d.dbDeliveryAmount, 0),
                                buyer ? d.ssSellUserAccount : d.ssBuyUserAccount,
                                userId,
                                Plain(d.iDeliveryPrice, d.iMinDecimal),
                                Plain(bail, 2),
                                Plain(amount, 2),
                                Plain(amount - bail, 2)};
}

std::optional<stuLtDelivery> CDuiDeliveryStepDlg::Order() const {
  return m_pStore->FindDeliveryOrder(m_strNumber);
}

bool CDuiDeliveryStepDlg::SendStep() {
  // Looked up again at the click, not kept from OnInit(), so the request carries the status the
  // store holds now. If the order is gone, nothing is sent.
  const std::optional<stuLtDelivery> order = Order();
  if (!order) return false;
  const E_SendResult sent = CLtRequests(*m_pStore).ConfirmStep(
      stuLtDeliveryStep{ParseIdText(m_strNumber), order->chDeliveryStauts});
  return TellUnsent(sent, m_pDlg);
}

void CDuiDeliveryPayment::OnInit() {
  // When the order is not found, the texts stay as the layout has them and the dialog still opens.
  if (const std::optional<stuLtDelivery> order = Order()) {
    const stuDeliveryPaymentView v = DeliveryPaymentView(*order, UserIdText(*m_pStore));
    SetText("text_11", v.strGoods);
    SetText("text_121", v.strQuantity);
    SetText("text_21", v.strOpponent);
    SetText("text_221", v.strMine);
    SetText("text_31", v.strPrice);
    SetText("text_321", v.strBail);
    SetText("JG_Z", v.strAmount);
    SetText("JG_X", v.strDue);
  }
  RaiseTopmost();
}

LRESULT CDuiDeliveryPayment::OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg,
                                          WPARAM wParam, LPARAM lParam) {
  if (LRESULT r = CDuiHandler::OnDuiMessage(uID, strName, uMsg, wParam, lParam)) return r;
  if (uMsg != MSG_BUTTON_UP) return 0;
  // In this dialog btn.Ok merely closes; btn.REQ is the button that submits.
  if (strName == "btn.close" || strName == "btn.Cancel" || strName == "btn.Ok") {
    Close();
    return 1;
  }
  if (strName == "btn.REQ") return SubmitPayment();
  return 0;
}

int CDuiDeliveryPayment::SubmitPayment() {
  if (!SendStep()) return 0;
  // Both buttons are disabled after a successful send, so the same step is not submitted twice;
  // btn.close still works.
  Enable("btn.REQ", false);
  Enable("btn.Cancel", false);
  return 1;
}

void CDuiDeliveryConfirm::OnInit() {
  if (const std::optional<stuLtDelivery> order = Order()) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // The stamp takes 19 characters and a terminator for a four-digit year, so 32 bytes leave
    // room.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y:%m:%d %H:%M:%S", &tm);
    SetText("text_11", stamp);
    SetText("text_121", m_strNumber);
    SetText("text_21", order->szGoodsCode);
    SetText("text_221", Plain(order->dbDeliveryAmount, 0));
    SetText("text_31", order->ssBuyUserAccount);
    SetText("text_321", order->ssSellUserAccount);
    SetText("text_41", order->ssBuyAddress);
    SetText("text_421", order->ssSellAddress);
  }
  RaiseTopmost();
}

LRESULT CDuiDeliveryConfirm::OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg,
                                          WPARAM wParam, LPARAM lParam) {
  if (LRESULT r = CDuiHandler::OnDuiMessage(uID, strName, uMsg, wParam, lParam)) return r;
  if (uMsg != MSG_BUTTON_UP) return 0;
  if (strName == "btn.Ok") return ConfirmStep();
  // btn.Cancle closes the dialog just when m_bReceiving is set; otherwise the click is reported as
  // unhandled.
  if (strName == "btn.close" || strName == "btn.No" || (m_bReceiving && strName == "btn.Cancle")) {
    Close();
    return 1;
  }
  return 0;
}

int CDuiDeliveryConfirm::ConfirmStep() {
  // Returning here keeps the dialog open after a failed send, so the user can try again.
  if (!SendStep()) return 0;
  Enable("btn.Ok", false);
  Enable("btn.No", false);
  Close();
  return 1;
}
