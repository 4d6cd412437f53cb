// The member window's quick-order panel: its goods, prices and quantity
// list, the two order buttons and the acknowledgement of the answer, and the
// member position grid's double-click that picks a goods for it.
#include <algorithm>
#include <mutex>

#include "base/TickCount.h"
#include "base/Trim.h"
#include "dialogs/OrderMath.h"
#include "dialogs/QuantitySeries.h"
#include "dui/DlgBase.h"
#include "dui/DuiButton.h"
#include "dui/DuiComboBox.h"
#include "session/DataProcess.h"
#include "session/PriceFunctions.h"
#include "shell/MainHandler.h"
#include "shell/spot/QuickOrder.h"
#include "shell/spot/QuoteList.h"

namespace {

// The order form's controls; the answer view shows "结果" and "btn.ok" instead.
constexpr const char* kFormControls[] = {"textbid1", "textbid2",     "textask1", "textask2", "checkbutton",
                                         "checkbutton1", "偏离", "btn.ask", "btn.bid"};

}  // namespace

void CDuiHandlerMain::InitQuickOrderPanel() {
  std::vector<std::pair<std::string, std::string>> goods;  // code, name
  int confirm, deviation;
  {
    std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
    for (const stuCodeInfo* g : GoodsInDisplayOrder(*m_pSession)) goods.emplace_back(g->strCode, g->strName);
    confirm = m_pSession->m_iOrderConfirm;
    deviation = m_pSession->m_iDeviation;
    m_pSession->m_iOrderResult = ORDER_RESULT_NONE;
  }
  RefreshMemberPositions();
  if (goods.empty()) return;
  // In the quote list's order.
  if (auto* c = dynamic_cast<CDuiCheckButton*>(GetControl("checkbutton1"))) c->SetCheck(confirm != 0);
  if (auto* c = dynamic_cast<CDuiCheckButton*>(GetControl("checkbutton"))) c->SetCheck(deviation != 0);
  if (auto* symbol = dynamic_cast<CDuiComboBox*>(GetControl("symbol"))) {
    symbol->ClearItems();
    for (const auto& [code, name] : goods) symbol->AddItem(name, code, "", Color::Argb(0xFF, 0x00, 0x14, 0x23));
    symbol->SetTitle(goods.front().second);
  }
  m_dwQuickOrderTick = 0;
  SelectQuickSymbol(goods.front().first);
}

void CDuiHandlerMain::RefreshMemberPositions() {
  std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
  FillMemberPositions(dynamic_cast<CDuiGridCtrl*>(GetControl("gridctrl_memberposition")), *m_pSession);
}

void CDuiHandlerMain::SelectQuickSymbol(const std::string& code) {
  stuCodeInfo goods;
  double funds;
  {
    std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
    const stuCodeInfo* g = m_pSession->FindCodeInfo(code);
    if (g == nullptr) return;
    m_pSession->m_strOrderCode = code;
    goods = *g;
    // A member's balance and profit are both held in hundredths.
    funds = static_cast<double>(m_pSession->m_stUserFund.iBalance) + m_pSession->m_stUserFund.iFpl;
  }
  m_strQuickCode = code;
  const stuQuickMaxima max = QuickOrderMaxima(goods, funds, goods.dbSpare1, goods.dbSpare2);
  FillQuickQuantityList(static_cast<float>(std::max(max.buy, max.sell)));
  if (!m_bStop) ShowQuickPrices(m_pDlg, *m_pSession, code);
}

void CDuiHandlerMain::FillQuickQuantityList(float maxQuantity) {
  auto* box = dynamic_cast<CDuiComboBox*>(GetControl("comboboxnum"));
  if (box == nullptr) return;
  stuCodeInfo g;
  double funds;
  {
    std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
    const stuCodeInfo* found = m_pSession->FindCodeInfo(m_strQuickCode);
    if (found == nullptr) return;
    g = *found;
    funds = (static_cast<double>(m_pSession->m_stUserFund.iBalance) + m_pSession->m_stUserFund.iFpl) * 0.01;
  }
  double upper = g.dbMaxPerAmount;
  if (g.dbMaxBuyPosition >= g.dbMinPerAmount) upper = std::min(g.dbMaxPerAmount, g.dbMaxBuyPosition);
  const double price = std::min(g.dbSell, g.dbBuy);
  const float fundsF = static_cast<float>(funds);
  const stuQuantitySeries series = QuantitySeries(g.dbMinPerAmount, g.dbStepAmount, upper, [&](double q) {
    return !(fundsF < MarginOf(g, q, price) || maxQuantity < q);
  });
  box->ClearItems();
  for (double q : series.values) {
    const std::string text = FormatDecimal(true, q, 2);
    box->AddItem(text, text);
  }
  std::string quantity;
  if (g.dbPendingMinPerAmount >= series.stoppedAt && g.dbPendingMinPerAmount <= upper)
    quantity = FormatDecimal(true, g.dbPendingMinPerAmount, 2);
  if (!series.values.empty()) quantity = FormatDecimal(true, g.dbMinPerAmount, 2);
  box->SetTitle(quantity.empty() ? "1" : quantity);
}

LRESULT CDuiHandlerMain::OnSymbolChange(const stuRouteEvent&) {
  auto* symbol = dynamic_cast<CDuiComboBox*>(GetControl("symbol"));
  SelectQuickSymbol(symbol != nullptr ? symbol->GetComboValue() : std::string());
  return 1;
}

LRESULT CDuiHandlerMain::OnQuickBid(const stuRouteEvent&) {
  if (SendQuickOrder(m_pDlg, *m_pSession, m_strQuickCode, true)) m_dwQuickOrderTick = std::max(base::GetTickCount(), 1u);
  return 1;
}

LRESULT CDuiHandlerMain::OnQuickAsk(const stuRouteEvent&) {
  if (SendQuickOrder(m_pDlg, *m_pSession, m_strQuickCode, false)) m_dwQuickOrderTick = std::max(base::GetTickCount(), 1u);
  return 1;
}

LRESULT CDuiHandlerMain::OnQuickOrderOk(const stuRouteEvent&) {
  m_pSession->SetOrderResult(ORDER_RESULT_NONE, "");
  m_dwQuickOrderTick = 0;
  // Enabled before they show, so the form never appears with dead buttons.
  for (const char* name : {"btn.ask", "btn.bid"})
    if (auto* c = GetControl(name)) c->SetDisable(FALSE);
  for (const char* name : kFormControls)
    if (auto* c = GetControl(name)) c->SetVisible(TRUE);
  for (const char* name : {"结果", "btn.ok"})
    if (auto* c = GetControl(name)) c->SetVisible(FALSE);
  return 1;
}

LRESULT CDuiHandlerMain::OnMemberPositionDblClk(const stuRouteEvent& ev) {
  auto* grid = dynamic_cast<CDuiGridCtrl*>(GetControl(ev.name));
  const int row = static_cast<int>(ev.wParam);
  if (grid == nullptr || row < 0 || row >= grid->GetRowCount()) return 1;
  const std::string code(base::Trim(grid->GetSubItemText(row, 0)));
  std::string name;
  {
    std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
    const stuCodeInfo* g = m_pSession->FindCodeInfo(code);
    if (g == nullptr) return 1;
    name = g->strName;
  }
  if (auto* symbol = dynamic_cast<CControlBaseFont*>(GetControl("symbol"))) symbol->SetTitle(name);
  SelectQuickSymbol(code);
  return 1;
}
