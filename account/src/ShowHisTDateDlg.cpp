/*
 * Shows the trend chart of one past day in a viewer dialog. ShowHisTDateDlg gives the payload to a
 * new handler before running it, because OnInit draws everything from that payload. The chart gets
 * its goods and trading hours first, then the quotes, the base price and the start time, and is
 * repainted last.
 */
#include <cmath>
#include <cstdio>

#include "account/AccountDlgControls.h"
#include "account/ShowHisTDateDlg.h"
#include "charts/DuiTradeChart.h"
#include "dui/DlgBase.h"

void CDuiShowHisTDateDlg::OnInit() {
  // The day the window shows, which its chart's title does not name.
  const int64_t day = m_payload.iDayStart / 1000000;
  // Dropping the last six digits leaves eight: four for the year, two for the month and two for
  // the day. A day of zero leaves the title as it was.
  if (day > 0) {
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", int(day / 10000), int(day / 100 % 100), int(day % 100));
    DlgSetText(m_pDlg, "title", std::string("历史分时 ") + date);
  }
  // If the control is missing or of another type, the dialog still opens, without chart data.
  if (auto* chart = dynamic_cast<CDuiTradeChart*>(m_pDlg->GetControl("THisChart"))) {
    // The chart draws at its laid-out size.
    m_pDlg->LayoutControls();
    stuChartGoods goods = m_payload.goods;
    chart->SelectGoods(&goods, 1, &m_payload.hours);
    for (const stuChartQuote& quote : m_payload.quotes) chart->AddQuoteRecord(&quote, 0, 0);
    // The previous close is kept as a scaled price.
    chart->SetBasePrice(static_cast<uint32_t>(std::llround(std::max(0.0, goods.prevClose))), goods.decimals);
    chart->RefreshFromTime(m_payload.iDayStart);
    chart->SetChartType(2);
    chart->Invalidate();
  }
  DlgRaise(m_pDlg, false);
}

LRESULT CDuiShowHisTDateDlg::OnDuiMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (LRESULT handled = CDuiHandler::OnDuiMessage(uID, name, msg, wParam, lParam)) return handled;
  if (msg == MSG_BUTTON_UP && (name == "btn.close" || name == "btn.Ok")) {
    DlgClose(m_pDlg);
    return 1;
  }
  return 0;
}

bool ShowHisTDateDlg(const stuHisTrendPayload& payload) {
  auto* handler = new CDuiShowHisTDateDlg();
  handler->SetPayload(payload);
  return RunViewerDialog("dlg_ShowHisTDate", handler);
}
