/*
 * Changes the stops of an open position on top of CChangeDlgBase. The ranges are worked out from
 * the direction and price shown in the form, and two copy buttons put a range limit into the stop
 * edit beside it.
 */
#include "dialogs/DuiChangeOrderDlg.h"

#include <cstdlib>

#include "dui/DuiSystem.h"
#include "session/DataProcess.h"

namespace {
// Removes each "<=" and ">=" so that the limit can serve as a plain price: "<=1.25" becomes
// "1.25". The search goes on from the same index, because the rest of the text has moved up into
// the gap.
std::string WithoutOperators(std::string text) {
  for (const char* op : {"<=", ">="})
    for (size_t at = text.find(op); at != std::string::npos; at = text.find(op, at)) text.erase(at, 2);
  return text;
}
}  // namespace

CDuiChangeOrderDlg::CDuiChangeOrderDlg(CDataProcess* session) : CChangeDlgBase(session) {}

CDuiChangeOrderDlg::~CDuiChangeOrderDlg() { StopFollowing(); }

CDataProcess::ReceiverSlot CDuiChangeOrderDlg::Slot() const { return &CDataProcess::m_pChangeOrderRecv; }

void CDuiChangeOrderDlg::OnInit() {
  DuiSystem::WriteLog(1, "CDuiChangeOrderDlg::OnInit()===>>>>>>>>>>> BG\r\n");
  // The last argument is empty because this form has no edit for the price; it shows the price as
  // text in textprice3.
  InitChange("textdirection", "textprice3", "");
  DuiSystem::WriteLog(1, "CDuiChangeOrderDlg::OnInit()===>>>>>>>>>>> END\r\n");
}

void CDuiChangeOrderDlg::ShowPrices() {
  ShowPriceTexts(false);
  const double hold = std::strtod(Text("textprice3").c_str(), nullptr);
  FormatRanges("", "修改订单", 0, Text("textdirection"), hold);
  SetText("text_slprompt", Range(kSlRange));
  SetText("text_tpprompt", Range(kTpRange));
}

LRESULT CDuiChangeOrderDlg::OnClick(const std::string& name) {
  if (name == "btn.change") return OnChange(), 1;
  if (name == "button_copy1") return SetText("止损价", WithoutOperators(Range(kSlRange))), 1;
  if (name == "button_copy2") return SetText("止盈价", WithoutOperators(Range(kTpRange))), 1;
  return StepStops(name) ? 1 : 0;
}
