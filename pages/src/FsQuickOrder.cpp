/*
 * Runs the quick-order dialog opened from one level of a quote row. OnInit copies the row's code,
 * name and level price into the edits and works out how much can be bought or sold. A click on
 * BtnOk goes through OnDuiMessage and OnSubmit to SendOrder, which reads the edits back as text,
 * so the order carries what they show at that moment. m_bSell decides the captions, the available
 * figure and the direction of the order.
 */
#include "pages/FsQuickOrder.h"

#include <cmath>

#include "dui/ControlBase.h"
#include "dui/DlgBase.h"
#include "pages/NodeBase.h"
#include "session/PriceFunctions.h"
#include "session/SlDataStore.h"
#include "session/commands/SlRequests.h"
#include "session/sl/SlNumbers.h"
#include "toolkit/UnsentBox.h"

namespace {
constexpr int kNewOrder = 200035;
constexpr double kTiny = 0.0001;

// Turns integer ticks into a price: 12345 ticks at 2 decimals give 123.45.
double Scaled(uint32_t ticks, int decimals) { return ticks / std::pow(10.0, decimals); }
}  // namespace

// The asks are numbered in reverse: level 0 reads ask index 2 and level 2 reads ask index 0, while
// levels 3 to 5 read bid indexes 0 to 2. Another level gives 0.
uint32_t QuickLevelTicks(const stuQuoteData& quote, int level) {
  if (level >= 0 && level <= 2) return AskLevel(quote.depth, 2 - level).uiPrice;
  if (level >= 3 && level <= 5) return BidLevel(quote.depth, level - 3).uiPrice;
  return 0;
}

std::string QuickLevelPriceText(const stuSlQuoteRow& row, int level) {
  return FormatPrice(Scaled(QuickLevelTicks(row.quote, level), row.cDecimals), "", row.cDecimals);
}

std::string CDuiFsQuickOrder::Text(const std::string& name) const {
  auto* c = m_pDlg != nullptr ? dynamic_cast<CControlBaseFont*>(m_pDlg->GetControl(name)) : nullptr;
  return c != nullptr ? c->GetTitle() : std::string();
}

void CDuiFsQuickOrder::SetText(const std::string& name, const std::string& text) const {
  if (auto* c = m_pDlg != nullptr ? dynamic_cast<CControlBaseFont*>(m_pDlg->GetControl(name)) : nullptr)
    c->SetTitle(text);
}

void CDuiFsQuickOrder::SetSellCaptions() {
  if (!m_bSell) return;
  SetText("Tex1", "卖出商品");
  SetText("Tex4", "卖出价格");
  SetText("Tex5", "可卖数量");
  SetText("Tex6", "卖出数量");
  // Selling is green throughout the trading pages.
  if (auto* ok = m_pDlg != nullptr ? m_pDlg->GetControl("BtnOk") : nullptr) ok->SetAttribute("crfill", "1E8449");
}

void CDuiFsQuickOrder::OnInit() {
  SetSellCaptions();
  // The available quantity is for display; SendOrder does not read it.
  if (auto* c = m_pDlg != nullptr ? m_pDlg->GetControl("Edt4") : nullptr) c->SetDisable(TRUE);
  if (m_row && m_pStore != nullptr && m_nLevel >= 0 && m_nLevel <= 5) {
    const double price = Scaled(QuickLevelTicks(m_row->quote, m_nLevel), m_row->cDecimals);
    SetText("Edt1", m_row->strCode);
    SetText("Edt2", m_row->strName);
    SetText("Edt3", QuickLevelPriceText(*m_row, m_nLevel));
    // Stays empty for a buy when the level has no price or the store does not find the goods,
    // since no quantity can be worked out then.
    std::string available;
    if (m_bSell) {
      available = FormatPrice(m_pStore->GetHoldAmount(m_row->strCode), "0", 2);
    } else if (m_pStore->Fund().iBalance <= kTiny) {
      available = "0";
    } else if (price > kTiny) {
      // The store keeps the balance in yuan already; a part lot cannot be bought.
      if (auto goods = m_pStore->FindGoods(m_row->strCode))
        available = FormatPrice(std::floor(CalcMaxQuantity(&*goods, m_pStore->Fund().iBalance, price)), "0", 0);
    }
    SetText("Edt4", available);
  }
  SetText("Edt5", "");
  if (m_pDlg != nullptr) {
    m_pDlg->SetForegroundWindow();
    m_pDlg->BringWindowToTop();
  }
}

LRESULT CDuiFsQuickOrder::OnDuiMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (LRESULT handled = CDuiHandler::OnDuiMessage(uID, name, msg, wParam, lParam)) return handled;
  if (msg != MSG_BUTTON_UP) return 0;
  if (name == "btn.close" || name == "button.close") {
    CloseDialog();
    return 1;
  }
  if (name == "BtnOk") {
    OnSubmit();
    return 1;
  }
  return 0;
}

void CDuiFsQuickOrder::OnSubmit() {
  if (SendOrder()) CloseDialog();
}

void CDuiFsQuickOrder::CloseDialog() {
  // The end is posted, not sent, so the button handler can return before the dialog processes it.
  if (m_pDlg != nullptr) m_pDlg->PostMessage(WM_DUI_ENDDIALOG, MSG_BUTTON_UP);
}

bool CDuiFsQuickOrder::SendOrder() {
  if (m_pStore == nullptr) return false;
  const std::string code = Text("Edt1");
  // The goods is looked up by the code in the edit, not taken from m_row; an unknown code sends
  // nothing and leaves the dialog open.
  const auto goods = m_pStore->FindGoods(code);
  if (!goods) return false;
  stuSlOrderTicket ticket;
  SlRequestIdentity(m_pStore, ticket.iUid, ticket.iOperatorId);
  ticket.szGoodsCode = code;
  ticket.eDirection = m_bSell ? kOrderSell : kOrderBuy;
  ticket.eOperatorType = kOperatorPc;
  // Unreadable or non-finite texts go as 0 for the server to refuse.
  double price = 0, quantity = 0;
  if (!ParseTypedNumber(Text("Edt3"), price)) price = 0;
  if (!ParseTypedNumber(Text("Edt5"), quantity)) quantity = 0;
  // The ticket holds ticks, so the decimals must be those of the goods just found.
  ticket.iOrderPrice = RoundToTicks(goods->iMinDecimal, price);
  ticket.dbOrderAmount = quantity;
  const E_SendResult sent = CSlRequests(*m_pStore).SubmitOrder(ticket);
  // The dialog stays for another try.
  return TellUnsent(sent, m_pDlg);
}
