/*
 * Supplies the logic of a quick-order panel and fills a member position grid. Price labels follow
 * the session's current order code, the maxima turn funds and margin into whole quantities, and
 * sending builds a ticket from the stored quote and the panel's inputs, asks for confirmation if
 * ticked, then disables both order buttons before placing it. A successful send leaves them
 * disabled, while a failed one clears the order result and enables them again. The grid part is
 * independent and works from the rows passed in.
 */
#include "shell/spot/QuickOrder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "dui/DlgBase.h"
#include "dui/DuiButton.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "session/PriceFunctions.h"
#include "session/commands/Orders.h"
#include "shell/spot/QuoteBoard.h"
#include "shell/spot/SpotTexts.h"
#include "toolkit/UnsentBox.h"

namespace {

std::string Qty(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}
std::string Money(double hundredths) { return FormatTicks("0.00", hundredths, 2); }

// Gives null both for a missing control and for one of another type, because dynamic_cast passes
// null through, so callers need a single test.
CControlBaseFont* Text(CDlgBase* dlg, const char* name) { return dynamic_cast<CControlBaseFont*>(dlg->GetControl(name)); }

// A missing box reads as not ticked. SendQuickOrder therefore checks separately that the box
// exists before it stores a setting.
bool Ticked(CDlgBase* dlg, const char* name) {
  auto* c = dlg->GetControl(name);
  auto* check = dynamic_cast<CDuiCheckButton*>(c);
  return check != nullptr && check->GetCheck();
}

}  // namespace

stuQuickMaxima QuickOrderMaxima(const stuCodeInfo& g, double funds, double heldBuy, double heldSell) {
  const float f = static_cast<float>(funds * 0.01);
  double buy = 0, sell = 0;
  if (g.cBailType == '1') {
    // Here the margin is a percentage of the price. Funds of 1000000 hundredths are 10000; at 5
    // percent, price 2000 and unit 10, one lot needs 1000, so 10 lots are affordable. If the
    // remaining limit is 5.5, the result is cut to 5. Price text that does not parse becomes 0 and
    // yields 0 instead of a division by zero.
    const double r = g.dbInitBail / 100.0;
    const double b = std::strtod(g.strBuy.c_str(), nullptr), s = std::strtod(g.strSell.c_str(), nullptr);
    buy = b * r * g.dbAgreeUnit > 0 ? f / (b * r * g.dbAgreeUnit) : 0;
    sell = s * r * g.dbAgreeUnit > 0 ? f / (s * r * g.dbAgreeUnit) : 0;
  } else if (g.dbInitBail > 0) {
    buy = sell = f / g.dbInitBail;
  }
  // A side already past its cap offers nothing rather than a negative quantity.
  return {std::max(0.0, std::trunc(std::min(buy, g.dbMaxSellPosition - heldBuy))),
          std::max(0.0, std::trunc(std::min(sell, g.dbMaxBuyPosition - heldSell)))};
}

std::string QuickResultText(const std::string& result) {
  std::string text = result;
  const size_t colon = text.rfind(':');
  // Drops everything from the last colon on, but not when that colon is the first character. The
  // prompt markers go afterwards: "提示:余额不足:12" becomes "提示:余额不足" and then "余额不足".
  if (colon != std::string::npos && colon >= 1) text.resize(colon);
  for (size_t at; (at = text.find("提示:")) != std::string::npos;) text.erase(at, std::string("提示:").size());
  return text;
}

void ShowQuickPrices(CDlgBase* dlg, CDataProcess& session, const std::string& code) {
  // Quotes for a code other than the one being ordered must not overwrite the panel's labels.
  if (code != session.OrderCode()) return;
  const std::optional<stuCodeInfo> g = session.GoodsCopy(code);
  if (!g) return;
  const Color color = DirectionColor(g->iTickDir);
  // The sell price goes to the bid labels and the buy price to the ask labels, each split so that
  // its last two characters can have a label of their own.
  const auto [sellBig, sellSmall] = SplitBoardPrice(g->strSell);
  const auto [buyBig, buySmall] = SplitBoardPrice(g->strBuy);
  const std::pair<const char*, std::string> texts[] = {
      {"textbid1", sellBig}, {"textbid2", sellSmall}, {"textask1", buyBig}, {"textask2", buySmall}};
  for (const auto& [name, text] : texts)
    if (CControlBaseFont* c = Text(dlg, name)) {
      c->SetTextColor(color);
      c->SetTitle(text);
    }
}

// Returns true only if the order went out. An unknown code, a declined prompt and a failed send
// all give false.
bool SendQuickOrder(CDlgBase* dlg, CDataProcess& session, const std::string& code, bool sell) {
  const std::optional<stuCodeInfo> found = session.GoodsCopy(code);
  if (!found) return false;
  const stuCodeInfo& goods = *found;
  const int64_t member = session.UserCopy().iMemberId;
  const int64_t user = session.SessionUserId();
  // The same text feeds the ticket and the prompt, so the user confirms the price that is sent
  // even if the quote moves while the box is open.
  const std::string& priceText = sell ? goods.strSell : goods.strBuy;
  stuOrderTicket ticket;
  ticket.iUid = member;
  ticket.szGoodsCode = code;
  ticket.eDirection = sell ? kOrderSell : kOrderBuy;
  ticket.eTradeType = kTradeOpen;
  ticket.eOrderMode = sell ? kModeSell : kModeBuy;
  ticket.iClientPrice = ParsePriceTicks(priceText, goods.iMinDecimal);
  std::string quantity;
  // Without this control the ticket keeps its default amount and the prompt shows an empty
  // quantity.
  if (CControlBaseFont* q = Text(dlg, "comboboxnum")) {
    quantity = q->GetTitle();
    ticket.dbOrderAmount = std::strtod(quantity.c_str(), nullptr);
  }
  const bool deviation = Ticked(dlg, "checkbutton");
  // An unticked box sends -1. A ticked one sends the number in the field, where atoi turns text
  // without a leading number into 0.
  if (!deviation)
    ticket.iDifferpt = -1;
  else if (CControlBaseFont* d = Text(dlg, "偏离"))
    ticket.iDifferpt = std::atoi(d->GetTitle().c_str());
  ticket.eFillPollcy = kFillAllOrNone;
  ticket.eValidType = kValidForever;
  ticket.eOperatorType = kOperatorPc;
  ticket.iOperatorId = user;
  if (dlg->GetControl("checkbutton") != nullptr) session.SetDeviation(deviation ? 1 : 0);

  if (CControlBase* confirm = dlg->GetControl("checkbutton1")) {
    (void)confirm;
    // The choice is stored only after a Yes or when no question was asked. A No returns before the
    // order result and the buttons are touched, so there is nothing to undo.
    const bool ask = Ticked(dlg, "checkbutton1");
    // Skin and server texts are joined as plain text, never used as formats.
    const std::string text = DuiSystem::ExpandStringRefs("[OrderPrompt]") + "\n\r商品：" + goods.strName +
                             "\n\r价格：" + priceText + "\n\r数量：" + quantity + "\n\r方向：" +
                             DuiSystem::ExpandStringRefs(sell ? "[SELL]" : "[BUY]");
    if (ask && DuiSystem::MessageBox(dlg, text, "", MB_YESNO) != IDYES) return false;
    session.SetOrderConfirmation(ask ? 1 : 0);
  }
  // The sent state and the disabled buttons, both of them whichever side is ordered, are set
  // before placing, so the panel is already blocked while the order goes out.
  session.SetOrderResult(ORDER_RESULT_SENT, "");
  for (const char* b : {"btn.ask", "btn.bid"})
    if (CControlBase* c = dlg->GetControl(b)) c->SetAttribute("disable", "1");
  const E_SendResult sent = COrders(session).PlaceForClient(ticket);
  if (IsSent(sent)) return true;
  // Nothing awaits an answer: the panel is usable again at once.
  session.SetOrderResult(ORDER_RESULT_NONE, "");
  for (const char* b : {"btn.ask", "btn.bid"})
    if (CControlBase* c = dlg->GetControl(b)) c->SetAttribute("disable", "0");
  TellUnsent(sent, dlg);
  return false;
}

void FillMemberPositions(CDuiGridCtrl* grid, const std::vector<stuMemberPositionRow>& rows) {
  if (grid == nullptr) return;
  std::lock_guard lock(grid->RowLock());
  grid->ClearItems();
  // The first five entries map to columns 1 to 5 and the last two to columns 14 and 15, so the
  // loops below stop at 5 and those two are written separately.
  double amounts[7] = {};  // columns 1-5, 14, 15
  int64_t money[4] = {};   // columns 6-9
  for (const auto& [p, d] : rows) {
    const int64_t a = p.iCurBuyFPl + p.iCurSellFPl + p.iPl;
    const int64_t b = p.iCounterPartyCurBuyFPl + p.iCounterPartyCurSellFPl + p.iCounterPartyPl;
    const double q[7] = {p.dbBuyAmount, p.dbSellAmount, p.dbCounterPartyBuyAmount, p.dbCounterPartySellAmount,
                         p.dbNetPosition, p.dbCloseAmount, p.dbCounterPartyCloseAmount};
    // The third value is the difference of the first two: 500 and 200 hundredths give 300. Sums
    // stay in integers and become double only for display, so adding rows brings no rounding.
    const int64_t m[4] = {a, b, a - b, p.iUsed};
    for (int i = 0; i < 7; ++i) amounts[i] += q[i];
    for (int i = 0; i < 4; ++i) money[i] += m[i];
    const int row = grid->InsertRow(-1, p.szGoodsCode);
    grid->SetSubItem(row, 0, p.szGoodsCode);
    for (int i = 0; i < 5; ++i) grid->SetSubItem(row, 1 + i, Qty(q[i]));
    // The first three amounts are coloured by value; the fourth gets the zero Color.
    for (int i = 0; i < 4; ++i) grid->SetSubItem(row, 6 + i, Money(double(m[i])), i < 3 ? ValueColor(double(m[i])) : Color{0, 0, 0, 0});
    grid->SetSubItem(row, 10, FormatTicks("", double(p.iBuyAvgPrice), d));
    grid->SetSubItem(row, 11, FormatTicks("", double(p.iSellAvgPrice), d));
    grid->SetSubItem(row, 12, FormatTicks("", double(p.iCounterPartyBuyAvgPrice), d));
    grid->SetSubItem(row, 13, FormatTicks("", double(p.iCounterPartySellAvgPrice), d));
    grid->SetSubItem(row, 14, Qty(q[5]));
    grid->SetSubItem(row, 15, Qty(q[6]));
  }
  // Average prices cannot be added up, so columns 10 to 13 stay unset in this row.
  const int row = grid->InsertRow(-1, "合计：");
  grid->SetSubItem(row, 0, "合计：");
  for (int i = 0; i < 5; ++i) grid->SetSubItem(row, 1 + i, Qty(amounts[i]));
  for (int i = 0; i < 4; ++i)
    grid->SetSubItem(row, 6 + i, Money(double(money[i])), i < 3 ? ValueColor(double(money[i])) : Color{0, 0, 0, 0});
  grid->SetSubItem(row, 14, Qty(amounts[5]));
  grid->SetSubItem(row, 15, Qty(amounts[6]));
  grid->UpdateControl();
}
