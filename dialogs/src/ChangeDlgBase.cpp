/*
 * Holds the shared part of the dialogs that change an existing position or pending order. SetRow()
 * has to come first, because InitChange() fills the form from the stored row and then begins to
 * follow prices. StepStops() moves the two stop edits, and OnChange() builds and sends the ticket.
 * Derived dialogs supply ShowPrices() for their own ranges and may add ticket fields in
 * FillChange().
 */
#include "dialogs/ChangeDlgBase.h"

#include <cstdlib>

#include "dui/DlgBase.h"
#include "session/DataProcess.h"
#include "session/PriceFunctions.h"

void CChangeDlgBase::SetRow(const stuChangeRow& row) {
  m_row = row;
  m_strCode = row.code;
}

void CChangeDlgBase::InitChange(const std::string& detailName, const std::string& priceName,
                                const std::string& priceEdit) {
  SetText("symbol", m_row.code);
  SetText("textnum", m_row.quantity);
  SetText(detailName, m_row.detail);
  SetText("textprice1", m_row.slPrice);
  SetText("止损价", m_row.slPrice);
  SetText("textprice2", m_row.tpPrice);
  SetText("止盈价", m_row.tpPrice);
  SetText(priceName, m_row.price);
  if (!priceEdit.empty()) SetText(priceEdit, m_row.price);
  SetText("btn.change", "修改      单号:" + m_row.orderNo);
  const std::optional<stuCodeInfo> goods = m_pSession->FollowOrderGoods(m_strCode);
  const bool known = goods.has_value();
  if (known) {
    // The texts above must be in place by now: ShowPrices() in the derived dialogs reads the price
    // and the type or direction back from the controls.
    std::lock_guard<base::CriticalSection> view(m_csView);
    TakePrices(*goods);
    ShowPrices();
  }
  // The change carries a serial of its own, so that its answer is told from
  // the answers to other dialogs' requests.
  TakeSerial();
  // Without goods there is no quote to follow, so the dialog is asked to end through a posted
  // message instead.
  if (known)
    StartFollowing();
  else if (m_pDlg != nullptr)
    m_pDlg->PostMessage(kEndDialog, 2);
}

// Returns false for a name that is not a stop button, which lets OnClick() report the click as
// unhandled.
bool CChangeDlgBase::StepStops(const std::string& name) {
  std::lock_guard<base::CriticalSection> view(m_csView);
  const int d = m_goods.iMinDecimal;
  if (name == "btn.up1") StepEdit("止损价", Range(kSlRange), 1, d);
  else if (name == "btn.down1") StepEdit("止损价", Range(kSlRange), -1, d);
  else if (name == "btn.up2") StepEdit("止盈价", Range(kTpRange), 1, d);
  else if (name == "btn.down2") StepEdit("止盈价", Range(kTpRange), -1, d);
  else return false;
  return true;
}

void CChangeDlgBase::ShowResultView(bool back, const std::string& text) {
  Show("Div_M", back);
  Show("btn.change", back);
  Show("结果", !back);
  Show("btn.ok", !back);
  if (!back) SetText("结果", text);
  if (back) Enable("btn.change", true);
}

void CChangeDlgBase::OnChange() {
  // Disabled before anything is sent, so that a second click cannot send the change again;
  // ShowResultView(true) enables it.
  Enable("btn.change", false);
  std::string sellText;
  int decimals;
  {
    // Held just for the copy, since FillChange() in CDuiChangeLimitDlg takes this lock itself.
    std::lock_guard<base::CriticalSection> view(m_csView);
    sellText = m_goods.strSell;
    decimals = m_goods.iMinDecimal;
  }
  const int64_t userId = UserId();
  stuOrderTicket ticket;
  ticket.iUid = userId;
  ticket.szGoodsCode = m_strCode;
  // The exchange finds the position or order by its number, whatever its direction.
  ticket.eDirection = kOrderSell;
  ticket.eTradeType = kTradeOpen;
  ticket.iClientPrice = ParsePriceTicks(sellText, decimals);
  ticket.iOrdersn = std::strtoll(m_row.orderNo.c_str(), nullptr, 10);
  ticket.iSlPrice = ParsePriceTicks(Text("止损价"), decimals);
  ticket.iTpPrice = ParsePriceTicks(Text("止盈价"), decimals);
  ticket.eFillPollcy = kFillAllOrNone;
  ticket.eValidType = kValidForever;
  ticket.eOperatorType = kOperatorPc;
  ticket.iOperatorId = userId;
  // Runs last, so a derived dialog can add to or replace the common fields set above.
  FillChange(ticket);
  SendTicket(E_OrderSend::Change, ticket);
}
