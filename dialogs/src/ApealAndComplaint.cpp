/*
 * Runs a complaint form that is filled from the session but not sent: OnInit() puts in the user's
 * account and name and presets both choices, and btn.Ok answers with the fixed notice in place of
 * a request.
 */
#include "dialogs/ApealAndComplaint.h"

#include "dui/DuiComboBox.h"
#include "session/DataProcess.h"
#include "session/LtDataStore.h"

const char* const kComplaintNotSentText =
    "投诉和申诉暂不能在客户端提交，本表单未发送。请致电交易所客服，或以书面材料提交。";

void CDuiApealAndComplaint::OnInit() {
  const stuSessionUser user = m_pStore->Session().UserCopy();
  SetText("UserCode", user.strAccount);
  SetText("UserName", user.strUserName);
  // Opened from the listing area: its market, and the first reason.
  if (auto* market = dynamic_cast<CDuiComboBox*>(GetControl("Combox_Market")))
    market->SetComboValue("1");
  if (auto* reason = dynamic_cast<CDuiComboBox*>(GetControl("Reason_Sel")))
    reason->SetComboValue("0");
  RaiseTopmost();
}

LRESULT CDuiApealAndComplaint::OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg,
                                            WPARAM wParam, LPARAM lParam) {
  // The base handler goes first; a nonzero result from it means the message is used up.
  if (LRESULT r = CDuiHandler::OnDuiMessage(uID, strName, uMsg, wParam, lParam)) return r;
  if (uMsg != MSG_BUTTON_UP) return 0;
  if (strName == "btn.close") {
    Close();
    return 1;
  }
  if (strName == "btn.Ok") {
    Refuse(kComplaintNotSentText);
    return 1;
  }
  return 0;
}
