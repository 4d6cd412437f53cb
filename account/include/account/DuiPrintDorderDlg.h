// The pickup order print ("dlg_PrintDOrder"): the order of one issue-market
// delivery drawn in "PrintDorder", saved as a picture, then reported to the
// exchange as printed (200081).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "dialogs/LtDialogHandler.h"
#include "session/sl/SlRecords.h"

// The delivery as the self-pickup page holds it: money in currency units,
// the register price as a decimal price.
struct stuPrintDelivery {
  int64_t iDeliveryID = 0;
  std::string szApplyDate;
  std::string szGoodsCode;
  double dbDeliveryAmount = 0;
  std::string szIdCode;
  std::string szExpiredDate;
  std::string szLinkTel;
  std::string szWareHouseName;
  std::string szGoodsName;
  double iRegisterPrice = 0;
  int iMinDecimal = 0;
  double iDeliveryFund = 0;
};

struct stuPrintOrder {
  stuPrintDelivery delivery;
  stuSlGoods goods;
};

// The delivery and its goods by delivery id; nothing for an id the caller
// does not know.
using PrintOrderLookup = std::function<std::optional<stuPrintOrder>(int64_t)>;
// Records at the exchange that the bill was printed; without one the dialog
// sends the print request itself in the user's own name.
using PrintOrderSender = std::function<void(int64_t)>;

class CDuiPrintDorderDlg : public CLtDialogHandler {
 public:
  CDuiPrintDorderDlg(int64_t deliveryId, PrintOrderLookup lookup, PrintOrderSender sender = nullptr)
      : m_iDeliveryId(deliveryId), m_lookup(std::move(lookup)), m_sender(std::move(sender)) {}
  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                       LPARAM lParam) override;
  // False when the delivery or its goods is unknown: the page stays empty.
  bool FillPage();
  // 1 when a path was chosen, 0 when cancelled or without an extension.
  int SaveAsPicture();

 private:
  int64_t m_iDeliveryId;
  PrintOrderLookup m_lookup;
  PrintOrderSender m_sender;
};

// "%.f" with the pieces divisor: the conversion cut to a whole number, 1 when that is 0.
std::string DeliveryPieces(double amount, double conversion);
