/*
 * Changes the price and the stops of a pending order on top of CChangeDlgBase. The stop ranges
 * depend on the order price, so each step of that price runs ShowPrices() again. Clicks on the
 * stop buttons go on to StepStops().
 */
#include "dialogs/DuiChangeLimitDlg.h"

#include <cstdlib>

#include "session/DataProcess.h"
#include "session/PriceFunctions.h"

CDuiChangeLimitDlg::CDuiChangeLimitDlg(CDataProcess* session) : CChangeDlgBase(session) {}

// Following ends here, while this class's overrides still exist; from a base destructor, virtual
// calls no longer reach them.
CDuiChangeLimitDlg::~CDuiChangeLimitDlg() { StopFollowing(); }

CDataProcess::ReceiverSlot CDuiChangeLimitDlg::Slot() const { return &CDataProcess::m_pChangeLimitRecv; }

void CDuiChangeLimitDlg::OnInit() { InitChange("texttype", "textprice3", "委托价格"); }

void CDuiChangeLimitDlg::ShowPrices() {
  ShowPriceTexts(false);
  // strtod gives 0 for an empty or non-numeric edit, and the ranges are then formatted for a price
  // of 0.
  const double price = std::strtod(Text("委托价格").c_str(), nullptr);
  FormatRanges(Text("texttype"), "修改订单", 1, "", price);
  SetText("text_pprompt", Range(kPriceRange));
  SetText("text_slprompt", Range(kSlRange));
  SetText("text_tpprompt", Range(kTpRange));
}

LRESULT CDuiChangeLimitDlg::OnClick(const std::string& name) {
  // Handled before the lock below, because OnChange() and FillChange() take m_csView themselves.
  if (name == "btn.change") return OnChange(), 1;
  if (name == "btn.up" || name == "btn.down") {
    std::lock_guard<base::CriticalSection> view(m_csView);
    StepEdit("委托价格", Range(kPriceRange), name == "btn.up" ? 1 : -1, m_goods.iMinDecimal);
    // The stop-loss and take-profit ranges follow the order price.
    ShowPrices();
    return 1;
  }
  return StepStops(name) ? 1 : 0;
}

void CDuiChangeLimitDlg::FillChange(stuOrderTicket& ticket) {
  int decimals;
  {
    std::lock_guard<base::CriticalSection> view(m_csView);
    decimals = m_goods.iMinDecimal;
  }
  // The layout has no kind buttons: a change always goes as a stop sell.
  ticket.eOrderMode = kModeSellStop;
  ticket.iOrderPrice = ParsePriceTicks(Text("委托价格"), decimals);
}
