/*
 * Lets the user take a listing: OnInit fills the form from the stored listing, and SubmitDelist
 * reads the fields back, has BuildDelistRequest check them against that listing and sends the
 * ticket. A refusal or a failed send leaves the form open for another try.
 */
#include "dialogs/OrderDelistDlg.h"

#include "dialogs/ListingForms.h"
#include "dialogs/LtDialogOpeners.h"
#include "session/LtDataStore.h"
#include "session/PriceFunctions.h"
#include "session/commands/LtRequests.h"
#include "toolkit/UnsentBox.h"

void CDuiOrderDelistDlg::OnInit() {
  std::string group;
  if (const auto goods = m_pStore->FindGoods(m_listing.szGoodsCode))
    if (const auto g = m_pStore->FindGoodsGroup(goods->iGroupId)) group = g->szGroupName;
  SetText("Gp_PZ", group);
  SetText("Gp_SP", m_listing.szGoodsCode);
  SetText("Gp_JZZ", m_listing.szEndDate);
  // The taker trades the other side of the listing.
  SetText("Gp_BY", m_listing.eDirection == 'b' ? "卖" : m_listing.eDirection == 's' ? "买" : "");
  SetText("Gp_JG",
          FormatDecimal(true, m_listing.iOrderPrice, static_cast<int>(m_listing.iMinDecimal)));
  // The quantity starts at all that is still open, which is also the upper bound the builder
  // checks.
  SetText("Gp_JYSL", FormatDecimal(true, m_listing.dbRemainAmount, 2));
  SetText("Gp_ZXSL", FormatDecimal(true, m_listing.dbMinTradeAmount, 2));
  FillDefaultAddress();
  RaiseTopmost();
}

LRESULT CDuiOrderDelistDlg::OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg,
                                         WPARAM wParam, LPARAM lParam) {
  // The base class sees each message first, and one it answers is not handled again here.
  if (LRESULT r = CDuiHandler::OnDuiMessage(uID, strName, uMsg, wParam, lParam)) return r;
  if (uMsg != MSG_BUTTON_UP) return 0;
  if (strName == "btn.close" || strName == "btn.Ok") {
    Close();
    return 1;
  }
  if (strName == "btn.REQ") return SubmitDelist();
  if (strName == "btn.ZLBZ") {
    ShowQualityStandard();
    return 1;
  }
  if (strName == "btn.POrder") return ShowOrderGpReqDlg() ? 1 : 0;
  if (strName == "btn.DZ") return OpenAddressManager() ? 1 : 0;
  return 0;
}

void CDuiOrderDelistDlg::ShowQualityStandard() {
  m_pStore->ShowQualityDetail(Text("Gp_SP"), m_listing.szIdAttribute, 1);
}

int CDuiOrderDelistDlg::SubmitDelist() {
  stuDelistForm form;
  form.strGoods = Text("Gp_SP");
  form.strSide = Text("Gp_BY");
  form.strPrice = Text("Gp_JG");
  // A layout without this field leaves the quantity unset, which the builder accepts; passing
  // empty text instead would be refused.
  if (HasControl("Gp_JYSL")) form.strQuantity = Text("Gp_JYSL");
  form.strAddressInfo = AddressInfo();
  const stuFormResult result =
      BuildDelistRequest(*m_pStore, m_listing, form, SessionSender(*m_pStore));
  if (result.Refused()) return Refuse(result.strRefusal);
  const E_SendResult sent = CLtRequests(*m_pStore).SubmitDelist(result.request);
  if (!TellUnsent(sent, m_pDlg)) return 0;
  // The buttons are switched off after the request has gone out, so a second click cannot send it
  // again.
  Enable("btn.REQ", false);
  Enable("btn.POrder", false);
  return 1;
}
