// The member window's quick-order panel: its goods, prices and quantity
// list, the two order buttons and the acknowledgement of the answer, and the
// member position grid's double-click that picks a goods for it.
#include "shell/MainQuickOrder.h"

#include <algorithm>
#include <mutex>

#include "base/TickCount.h"
#include "base/Trim.h"
#include "dialogs/OrderMath.h"
#include "dialogs/QuantitySeries.h"
#include "dui/DlgBase.h"
#include "dui/DuiButton.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiGridCtrl.h"
#include "session/DataProcess.h"
#include "session/PriceFunctions.h"
#include "shell/MainHandler.h"
#include "shell/spot/QuickOrder.h"

namespace {

// The order form's controls; the answer view shows "结果" and "btn.ok" instead.
constexpr const char* kFormControls[] = {"textbid1", "textbid2",    "textask1",
                                         "textask2", "checkbutton", "checkbutton1",
                                         "偏离",     "btn.ask",     "btn.bid"};

// Time in milliseconds from a sent order until OnMemberTick treats the answer as missing; at
// exactly 10000 it still waits.
constexpr uint32_t kQuickOrderTimeoutMs = 10000;

}  // namespace

// Rows for the panel's own controls. The double-click on the member position grid is routed by
// CMainSpotArea::Rows instead, together with the other grids.
void CMainQuickOrder::Rows(std::vector<stuRouteRow<CDuiHandlerMain>>& out) {
  out.insert(
      out.end(),
      {
          {ROUTE_EXACT, "btn.bid", MSG_BUTTON_UP, RouteTo<&CMainQuickOrder::OnQuickBid>, true},
          {ROUTE_EXACT, "btn.ask", MSG_BUTTON_UP, RouteTo<&CMainQuickOrder::OnQuickAsk>, true},
          {ROUTE_EXACT, "symbol", MSG_COMBO_SELECT, RouteTo<&CMainQuickOrder::OnSymbolChange>},
          {ROUTE_EXACT, "btn.ok", MSG_BUTTON_UP, RouteTo<&CMainQuickOrder::OnQuickOrderOk>},
      });
}

// Sets the panel up from the session's goods and switches and selects the first goods. The
// position grid is filled before the test for an empty goods list, so it shows even when there is
// nothing to order.
void CMainQuickOrder::InitQuickOrderPanel() {
  CDataProcess& session = *m_main.m_pSession;
  // In the quote list's order.
  const std::vector<stuCodeInfo> goods = session.GoodsCopies();
  const stuSessionSwitches switches = session.SwitchesCopy();
  // Clears the state of any earlier order result, so the panel does not begin with an old answer.
  session.SetOrderResultState(ORDER_RESULT_NONE);
  RefreshMemberPositions();
  if (goods.empty()) return;
  if (auto* c = dynamic_cast<CDuiCheckButton*>(m_main.GetControl("checkbutton1")))
    c->SetCheck(switches.iOrderConfirm != 0);
  if (auto* c = dynamic_cast<CDuiCheckButton*>(m_main.GetControl("checkbutton")))
    c->SetCheck(switches.iDeviation != 0);
  if (auto* symbol = dynamic_cast<CDuiComboBox*>(m_main.GetControl("symbol"))) {
    symbol->ClearItems();
    for (const stuCodeInfo& g : goods)
      symbol->AddItem(g.strName, g.strCode, "", Color::Argb(0xFF, 0x00, 0x14, 0x23));
    // Sets only the text shown in the box; the goods is really chosen by the SelectQuickSymbol
    // call below, which takes the code.
    symbol->SetTitle(goods.front().strName);
  }
  m_dwQuickOrderTick = 0;
  SelectQuickSymbol(goods.front().strCode);
}

void CMainQuickOrder::RefreshMemberPositions() {
  FillMemberPositions(dynamic_cast<CDuiGridCtrl*>(m_main.GetControl("gridctrl_memberposition")),
                      m_main.m_pSession->MemberPositionsCopy());
}

// Makes code the goods that the order buttons use and refills the quantities and prices for it. If
// the session does not know the code, the previous goods, list and prices all stay, so the buttons
// still match what is shown.
void CMainQuickOrder::SelectQuickSymbol(const std::string& code) {
  const std::optional<stuCodeInfo> followed = m_main.m_pSession->FollowOrderGoods(code);
  if (!followed) return;
  const stuCodeInfo& goods = *followed;
  const stuUserFund account = m_main.m_pSession->FundCopy();
  // A member's balance and profit are both held in hundredths.
  const double funds = static_cast<double>(account.iBalance) + account.iFpl;
  m_strQuickCode = code;
  const stuQuickMaxima max = QuickOrderMaxima(goods, funds, goods.dbSpare1, goods.dbSpare2);
  // QuickOrderMaxima takes the funds in hundredths, the list takes them in whole units: a balance
  // of 1000000 and a profit of -50000 become 9500. The larger maximum is passed because one list
  // serves both the buy and the sell button.
  FillQuickQuantityList(goods, funds * 0.01, static_cast<float>(std::max(max.buy, max.sell)));
  // No prices are drawn once the window has begun to close.
  if (!m_main.m_bStop) ShowQuickPrices(m_main.m_pDlg, *m_main.m_pSession, code);
}

// Offers the quantities that the goods' limits, the funds and maxQuantity allow, then picks the
// one shown in the box.
void CMainQuickOrder::FillQuickQuantityList(const stuCodeInfo& g, double funds, float maxQuantity) {
  auto* box = dynamic_cast<CDuiComboBox*>(m_main.GetControl("comboboxnum"));
  if (box == nullptr) return;
  // The position limit lowers the upper bound only if it is at least the smallest order. With a
  // minimum of 1 and 50 per order, a position limit of 20 gives 20, while a limit of 0 is ignored
  // and leaves 50.
  double upper = g.dbMaxPerAmount;
  if (g.dbMaxBuyPosition >= g.dbMinPerAmount)
    upper = std::min(g.dbMaxPerAmount, g.dbMaxBuyPosition);
  const double price = std::min(g.dbSell, g.dbBuy);
  const float fundsF = static_cast<float>(funds);
  // The test accepts a quantity while its margin is within the funds and it is not above
  // maxQuantity; equality passes in both comparisons.
  const stuQuantitySeries series = QuantitySeries(
      g.dbMinPerAmount, g.dbStepAmount, upper,
      [&](double q) { return !(fundsF < MarginOf(g, q, price) || maxQuantity < q); });
  box->ClearItems();
  for (double q : series.values) {
    const std::string text = FormatDecimal(true, q, 2);
    box->AddItem(text, text);
  }
  std::string quantity;
  if (g.dbPendingMinPerAmount >= series.stoppedAt && g.dbPendingMinPerAmount <= upper)
    quantity = FormatDecimal(true, g.dbPendingMinPerAmount, 2);
  // This assignment comes second on purpose of precedence: when any quantity is listed, the
  // smallest order replaces the pending minimum chosen above. If neither applies, the box shows
  // "1".
  if (!series.values.empty()) quantity = FormatDecimal(true, g.dbMinPerAmount, 2);
  box->SetTitle(quantity.empty() ? "1" : quantity);
}

LRESULT CMainQuickOrder::OnSymbolChange(const stuRouteEvent&) {
  auto* symbol = dynamic_cast<CDuiComboBox*>(m_main.GetControl("symbol"));
  SelectQuickSymbol(symbol != nullptr ? symbol->GetComboValue() : std::string());
  return 1;
}

// The timeout clock starts only when the order was really sent. A tick of 0 means that no order is
// waiting, so a clock reading of 0 is stored as 1.
LRESULT CMainQuickOrder::OnQuickBid(const stuRouteEvent&) {
  if (SendQuickOrder(m_main.m_pDlg, *m_main.m_pSession, m_strQuickCode, true))
    m_dwQuickOrderTick = std::max(base::GetTickCount(), 1u);
  return 1;
}

LRESULT CMainQuickOrder::OnQuickAsk(const stuRouteEvent&) {
  if (SendQuickOrder(m_main.m_pDlg, *m_main.m_pSession, m_strQuickCode, false))
    m_dwQuickOrderTick = std::max(base::GetTickCount(), 1u);
  return 1;
}

// Ends the answer view that OnMemberTick opened: the stored result is cleared, the timeout is
// stopped and the order form comes back.
LRESULT CMainQuickOrder::OnQuickOrderOk(const stuRouteEvent&) {
  m_main.m_pSession->SetOrderResult(ORDER_RESULT_NONE, "");
  m_dwQuickOrderTick = 0;
  // Enabled before they show, so the form never appears with dead buttons.
  for (const char* name : {"btn.ask", "btn.bid"})
    if (auto* c = m_main.GetControl(name)) c->SetDisable(FALSE);
  for (const char* name : kFormControls)
    if (auto* c = m_main.GetControl(name)) c->SetVisible(TRUE);
  for (const char* name : {"结果", "btn.ok"})
    if (auto* c = m_main.GetControl(name)) c->SetVisible(FALSE);
  return 1;
}

// Takes the goods code from the first column of the row. A row outside the grid or an unknown code
// changes nothing, and the event still counts as handled.
LRESULT CMainQuickOrder::OnMemberPositionDblClk(const stuRouteEvent& ev) {
  auto* grid = dynamic_cast<CDuiGridCtrl*>(m_main.GetControl(ev.name));
  const int row = static_cast<int>(ev.wParam);
  if (grid == nullptr || row < 0 || row >= grid->GetRowCount()) return 1;
  const std::string code(base::Trim(grid->GetSubItemText(row, 0)));
  const std::optional<stuCodeInfo> goods = m_main.m_pSession->GoodsCopy(code);
  if (!goods) return 1;
  if (auto* symbol = dynamic_cast<CControlBaseFont*>(m_main.GetControl("symbol")))
    symbol->SetTitle(goods->strName);
  SelectQuickSymbol(code);
  return 1;
}

// Regular work of the member window: asks for positions again and watches for the answer to a
// quick order, showing it in place of the form.
void CMainQuickOrder::OnMemberTick() {
  CDataProcess& session = *m_main.m_pSession;
  // The count is reset to 0 here and raised to 1 at the end of the same call, so the next request
  // follows on the fourth call after this one.
  if (m_iMemberTicks >= 4) {
    session.RequestMemberPositions();
    m_iMemberTicks = 0;
  }
  const uint32_t sent = m_dwQuickOrderTick.load();
  // The test for 0 comes first, because without a waiting order the difference would be taken from
  // tick 0 and soon look like a timeout.
  const bool timedOut =
      sent > 0 && base::TickDiff(base::GetTickCount(), sent) > kQuickOrderTimeoutMs;
  const std::optional<stuQuickOrderAnswer> answer =
      session.TakeQuickOrderAnswer(timedOut, "超时,重登录确定订单是否成功!");
  // Stopped for every answer, also for one not shown here, so that an answered order cannot time
  // out later.
  if (answer) m_dwQuickOrderTick = 0;
  // A close-position dialog that is open takes the answer itself.
  if (answer && answer->bShow) {
    const std::string shown = QuickOrderResultText(answer->strText);
    for (const char* name : kFormControls)
      if (auto* c = m_main.GetControl(name)) c->SetVisible(FALSE);
    if (auto* c = dynamic_cast<CControlBaseFont*>(m_main.GetControl("结果"))) {
      c->SetTitle(shown);
      c->SetVisible(TRUE);
    }
    if (auto* c = m_main.GetControl("btn.ok")) c->SetVisible(TRUE);
  }
  ++m_iMemberTicks;
}
