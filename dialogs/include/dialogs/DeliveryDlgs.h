// The delivery steps of a listing-market trade, one dialog per status of the
// delivery order: the buyer pays ('1'), the seller ships ('2'), the buyer
// confirms receipt ('3'), the seller issues the invoice ('4'), the buyer
// confirms it ('5'). Each step sends one 100048 with the status it saw.
#pragma once

#include <optional>
#include <string>

#include "dialogs/LtDialogHandler.h"
#include "session/LtRecords.h"

// What the payment dialog shows of a delivery order to the user of that id.
struct stuDeliveryPaymentView {
  std::string strGoods, strQuantity, strOpponent, strMine, strPrice, strBail, strAmount, strDue;
};
stuDeliveryPaymentView DeliveryPaymentView(const stuLtDelivery& delivery,
                                           const std::string& userId);

// Shared by every step: the delivery number as the user clicked it.
class CDuiDeliveryStepDlg : public CLtDialogHandler {
 public:
  void SetDeliveryNumber(const std::string& number) { m_strNumber = number; }

 protected:
  // Sends the step for the order's current status; false when the order is gone.
  bool SendStep();
  std::optional<stuLtDelivery> Order() const;

  std::string m_strNumber;
};

class CDuiDeliveryPayment : public CDuiDeliveryStepDlg {
 public:
  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                       LPARAM lParam) override;
  int SubmitPayment();
};

// The four confirmations: one form and one confirm; the receiving ones also
// have a "does not match" button that closes without sending.
class CDuiDeliveryConfirm : public CDuiDeliveryStepDlg {
 public:
  explicit CDuiDeliveryConfirm(bool receiving) : m_bReceiving(receiving) {}
  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                       LPARAM lParam) override;
  int ConfirmStep();

 private:
  bool m_bReceiving;
};

class CDuiDeliverySendConfirm : public CDuiDeliveryConfirm {
 public:
  CDuiDeliverySendConfirm() : CDuiDeliveryConfirm(false) {}
};
class CDuiDeliveryRecvConfirm : public CDuiDeliveryConfirm {
 public:
  CDuiDeliveryRecvConfirm() : CDuiDeliveryConfirm(true) {}
};
class CDuiDeliveryInvoiceSendConfirm : public CDuiDeliveryConfirm {
 public:
  CDuiDeliveryInvoiceSendConfirm() : CDuiDeliveryConfirm(false) {}
};
class CDuiDeliveryInvoiceRecvConfirm : public CDuiDeliveryConfirm {
 public:
  CDuiDeliveryInvoiceRecvConfirm() : CDuiDeliveryConfirm(true) {}
};
