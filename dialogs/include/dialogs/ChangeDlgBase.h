// What the two change dialogs share: the read-only row of the position or
// pending order, the stop-loss and take-profit steppers seeded from the
// session's range texts, the change request (80007) and its result view.
#pragma once

#include <string>

#include "dialogs/OrderDlgBase.h"

struct stuChangeRow {
  std::string code;
  std::string orderNo;
  std::string quantity;
  std::string slPrice;
  std::string tpPrice;
  std::string detail;  // the position's direction, or the pending order's kind
  std::string price;   // the holding price, or the pending order's price
};

class CChangeDlgBase : public COrderDlgBase {
 public:
  explicit CChangeDlgBase(CDataProcess* session) : COrderDlgBase(session) {}
  void SetRow(const stuChangeRow& row);
  void OnChange();

 protected:
  // Fills the displays and the edits, takes the goods and starts polling;
  // false (no poll thread, the dialog ends) when the goods is unknown.
  void InitChange(const std::string& detailName, const std::string& priceName, const std::string& priceEdit);
  void ShowResultView(bool back, const std::string& text) override;
  // The stop-loss and take-profit steppers; 1 when the name was one of them.
  bool StepStops(const std::string& name);
  // The request's fields that differ between the two dialogs.
  virtual void FillChange(stuOrderTicket& ticket) = 0;

  stuChangeRow m_row;
};
