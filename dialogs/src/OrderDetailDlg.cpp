/*
 * Shows one order in detail and lets the user accept a counter offer on it. Market listings and
 * the user's own orders are first converted to the same detail structure, so the dialog needs one
 * path for both. OnInit fills the fields and asks the store for the counter offers of that order;
 * a click on a row button then leads to AcceptCounterOffer, which looks the offer up again and
 * sends a ticket for it.
 */
#include "dialogs/OrderDetailDlg.h"

#include <cstdio>

#include "dialogs/ListingForms.h"
#include "dui/DlgBase.h"
#include "dui/DuiEdit.h"
#include "session/IdText.h"
#include "session/LtAreaCommands.h"
#include "session/LtCodeTexts.h"
#include "session/LtDataStore.h"
#include "session/PriceFunctions.h"
#include "session/commands/LtRequests.h"
#include "toolkit/UnsentBox.h"

void ListingOrderToDetail(stuGpOrderDetail& detail, const stuLtListOrder& listing) {
  detail.szGoodsCode = listing.szGoodsCode;
  detail.szAddressInfo = listing.szAddressInfo;
  detail.szIdAttribute = listing.szIdAttribute;
  detail.szOrderTime = listing.szOrderTime;
  detail.szEndDate = listing.szEndDate;
  detail.dbPrice = listing.iOrderPrice;
  detail.iDecimals = static_cast<int>(listing.iMinDecimal);
  detail.dbAmount = listing.dbOrderAmount;
  detail.dbRemain = listing.dbRemainAmount;
  detail.eDirection = listing.eDirection;
  detail.eOrderStatus = listing.eOrderStatus;
  // The type is fixed for a market listing, while an own order brings its own; OnInit needs it
  // with the direction to word the side.
  detail.eListingType = '1';
  detail.iOrderSn = listing.iOrderSn;
}

void ListingRecordToDetail(const stuLtOrder& order, stuGpOrderDetail& detail) {
  detail.szGoodsCode = order.szGoodsCode;
  detail.szAddressInfo = order.szAddressInfo;
  detail.szIdAttribute = order.szIdAttribute;
  detail.szOrderTime = order.szOrderTime;
  detail.szEndDate = order.szEndDate;
  detail.dbPrice = order.iOrderPrice;
  detail.iDecimals = order.iMinDecimal;
  detail.dbAmount = order.dbOrderAmount;
  // The own order records what was traded, so the open part is worked out: 100 ordered and 30
  // traded leave 70.
  detail.dbRemain = order.dbOrderAmount - order.dbTradeAmount;
  detail.eDirection = order.eDirection;
  detail.eOrderStatus = order.eOrderStatus;
  detail.eListingType = order.eListingType;
  detail.iOrderSn = order.iOrdersn;
}

std::string DetailStatusLine(const stuGpOrderDetail& detail) {
  std::string line = detail.eDirection == 'b' ? "(申买)" : detail.eDirection == 's' ? "(申卖)" : "";
  char text[128];
  std::snprintf(text, sizeof text, "委托编号:%llu ",
                static_cast<unsigned long long>(detail.iOrderSn));
  line += text;
  line += "委托状态:" + GetLtOrderStatusText(detail.eOrderStatus) + " ";
  std::snprintf(text, sizeof text, "可成交数量:%.2f ", detail.dbRemain);
  return line + text;
}

void CDuiOrderDetailDlg::OnInit() {
  if (const auto goods = m_pStore->FindGoods(m_detail.szGoodsCode)) {
    SetText("text_31", goods->ssGoodsName);
    if (const auto group = m_pStore->FindGoodsGroup(goods->iGroupId))
      SetText("text_11", group->szGroupName);
  }
  SetText("text_121", GetListingSideText(m_detail.eDirection, m_detail.eListingType));
  SetText("text_21", m_detail.szGoodsCode);
  SetText("text_221", m_detail.szOrderTime);
  SetText("text_321", m_detail.szEndDate);
  SetText("Gp_JG", FormatDecimal(true, m_detail.dbPrice, m_detail.iDecimals));
  SetText("Gp_SL", FormatDecimal(true, m_detail.dbAmount, 2));
  // Price and quantity sit in edit controls but are for display here, so both are locked against
  // typing.
  for (const char* name : {"Gp_JG", "Gp_SL"})
    if (auto* edit = dynamic_cast<CDuiEdit*>(GetControl(name))) edit->SetReadOnly(TRUE);
  SetText("text_5", DetailStatusLine(m_detail));
  if (m_pDlg != nullptr) m_pDlg->SetTopMost(true);
  // The request carries the order number under which AcceptCounterOffer later searches for the
  // offers.
  m_pStore->RequestDicker(m_detail.iOrderSn);
  RaiseTopmost();
}

LRESULT CDuiOrderDetailDlg::OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg,
                                         WPARAM wParam, LPARAM lParam) {
  if (LRESULT r = CDuiHandler::OnDuiMessage(uID, strName, uMsg, wParam, lParam)) return r;
  if (uMsg != MSG_BUTTON_UP) return 0;
  if (strName == "btn.close" || strName == "btn.REQ") {
    Close();
    return 1;
  }
  if (strName == "btn.ZLBZ") {
    ShowQualityStandard();
    return 1;
  }
  // Row buttons share this prefix and carry the offer's number after it. The click counts as
  // handled even if no offer is found.
  if (strName.rfind("BtnCHJ", 0) == 0) {
    AcceptCounterOffer(strName);
    return 1;
  }
  return 0;
}

void CDuiOrderDetailDlg::ShowQualityStandard() {
  m_pStore->ShowQualityDetail(m_detail.szGoodsCode, m_detail.szIdAttribute, 1);
}

// Gives the order number, status and view mode this dialog was opened with, so its caller can tell
// which order is on screen.
std::optional<stuLtShownListing> CDuiOrderDetailDlg::ShownListing() {
  return stuLtShownListing{m_detail.iOrderSn, m_detail.eOrderStatus, m_iViewMode};
}

void CDuiOrderDetailDlg::AcceptCounterOffer(const std::string& name) {
  const std::optional<std::string> number = RowButtonNumber(name, "BtnCHJ");
  if (!number) return;
  // The offer is looked up at the moment of the click. If it is not found, no request is sent.
  const std::optional<stuLtOrder> offer = m_pStore->FindDickerOffer(m_detail.iOrderSn, *number);
  if (!offer) return;
  const stuLtSender sender = SessionSender(*m_pStore);
  stuLtOrderTicket ticket;
  ticket.iUid = ListingSenderId(sender);
  ticket.iOperatorId = ParseIdText(sender.strUserId);
  ticket.eOperatorType = kOperatorPc;
  // The ticket names two orders: iOrdersn is the one on screen and iOpponentOrderSn the offer
  // being accepted, whose goods code and owner are copied from the offer.
  ticket.iOrdersn = m_detail.iOrderSn;
  ticket.szGoodsCode = offer->szGoodsCode;
  ticket.iOpponentOrderSn = ParseIdText(*number);
  ticket.iOpponentId = offer->iUid;
  const E_SendResult sent = CLtRequests(*m_pStore).AcceptCounterOffer(ticket);
  TellUnsent(sent, m_pDlg);
}
