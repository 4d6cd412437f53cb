#include <cmath>

#include "account/AccountDlgControls.h"
#include "account/ShowHisTDateDlg.h"
#include "charts/DuiTradeChart.h"
#include "dui/DlgBase.h"

void CDuiShowHisTDateDlg::OnInit() {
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
