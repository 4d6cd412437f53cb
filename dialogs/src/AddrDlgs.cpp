/*
 * Runs the contact address list and the form that adds or edits one address. The list's row
 * buttons carry the address id at the end of their control name, and that id picks the address to
 * edit, delete or make the default. Adding and editing share one form and one request, told apart
 * only by the id the form was built with, "0" for a new address.
 */
#include "dialogs/AddrDlgs.h"

#include "dialogs/ListingForms.h"
#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "session/IdText.h"
#include "session/LtAreaCommands.h"
#include "session/LtDataStore.h"
#include "session/commands/LtRequests.h"
#include "toolkit/UnsentBox.h"

void CDuiAddrManageDlg::OnInit() {
  m_pStore->FillAddressList();
  if (m_pDlg != nullptr) m_pDlg->SetTopMost(true);
}

LRESULT CDuiAddrManageDlg::OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg,
                                        WPARAM wParam, LPARAM lParam) {
  // A nonzero result from the base handler ends the message here, so the buttons below see only
  // what it left unhandled.
  if (LRESULT r = CDuiHandler::OnDuiMessage(uID, strName, uMsg, wParam, lParam)) return r;
  if (uMsg != MSG_BUTTON_UP) return 0;
  if (strName == "Btn_AddAddr") return AddAddress();
  if (strName == "btn.close") {
    Close();
    return 1;
  }
  // A match at position 0 makes this a prefix test, and the rest of the name is the row's id:
  // "btn_Set12" means address 12.
  if (strName.rfind("btn_Set", 0) == 0) {
    SetDefaultAddress(strName);
    return 1;
  }
  if (strName.rfind("btn_Modify", 0) == 0) {
    ModifyAddress(strName);
    return 1;
  }
  if (strName.rfind("btn_del", 0) == 0) {
    DeleteAddress(strName);
    return 1;
  }
  return 0;
}

int CDuiAddrManageDlg::AddAddress() {
  // RunLtDialog frees the handler even when the dialog can't be created, so it must not be deleted
  // here. The 1 says that the form ran, not that an address was saved.
  return RunLtDialog("dlg_AddAddr", new CDuiAddAddrDlg("0"), false) ? 1 : 0;
}

void CDuiAddrManageDlg::ModifyAddress(const std::string& name) {
  if (const auto id = RowButtonNumber(name, "btn_Modify"))
    RunLtDialog("dlg_AddAddr", new CDuiAddAddrDlg(*id), false);
}

void CDuiAddrManageDlg::SetDefaultAddress(const std::string& name) {
  const auto id = RowButtonNumber(name, "btn_Set");
  if (!id) return;
  if (DuiSystem::MessageBox(nullptr, "确认要设置选中项为默认联系地址吗？", "提示", MB_YESNO, 370,
                            200) != IDYES)
    return;
  m_pStore->Session().SetDefaultAddress(ParseIdText(*id));
}

void CDuiAddrManageDlg::DeleteAddress(const std::string& name) {
  const auto id = RowButtonNumber(name, "btn_del");
  if (!id) return;
  if (DuiSystem::MessageBox(nullptr, "确认要删除选中的联系地址吗？", "删除提示", MB_YESNO, 370,
                            200) != IDYES)
    return;
  stuLtAddressTicket address;
  // For a sender that is not a client this is the member id, despite the field's name.
  address.iUserID = ListingSenderId(SessionSender(*m_pStore));
  address.iID = ParseIdText(*id);
  const E_SendResult sent = CLtRequests(*m_pStore).DeleteAddress(address);
  TellUnsent(sent, m_pDlg);
}

void CDuiAddAddrDlg::OnInit() {
  // When no stored address has this id, the edits are left as the layout made them.
  if (const auto address = m_pStore->FindAddress(ParseIdText(m_strId), false)) {
    SetText("Addr_LXR", address->szContactPerson);
    SetText("Addr_DH", address->szTel);
    SetText("Addr_YB", address->szZipCode);
    SetText("Addr_DZ", address->szAddress);
  }
  if (m_pDlg != nullptr) {
    m_pDlg->SetForegroundWindow();
    m_pDlg->BringWindowToTop();
  }
}

LRESULT CDuiAddAddrDlg::OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                                     LPARAM lParam) {
  if (LRESULT r = CDuiHandler::OnDuiMessage(uID, strName, uMsg, wParam, lParam)) return r;
  if (uMsg != MSG_BUTTON_UP) return 0;
  if (strName == "btn.close") {
    Close();
    return 1;
  }
  if (strName == "btn.Ok") return SubmitAddress();
  return 0;
}

int CDuiAddAddrDlg::SubmitAddress() {
  stuLtAddressTicket address;
  address.iUserID = ListingSenderId(SessionSender(*m_pStore));
  // Every field the layout has must be filled; an empty one sends nothing.
  const char* fields[] = {"Addr_LXR", "Addr_DH", "Addr_YB", "Addr_DZ"};
  std::string texts[4];
  for (int i = 0; i < 4; ++i) {
    if (!HasControl(fields[i])) continue;
    texts[i] = Text(fields[i]);
    // Returning before the request is built keeps the form open with what was typed.
    if (texts[i].empty()) return 0;
  }
  if (HasControl(fields[0])) address.szContactPerson = texts[0];
  if (HasControl(fields[1])) address.szTel = texts[1];
  if (HasControl(fields[2])) address.szZipCode = texts[2];
  if (HasControl(fields[3])) address.szAddress = texts[3];
  // The id from the constructor goes back unchanged, so an edit names the address it was opened
  // for.
  address.iID = ParseIdText(m_strId);
  const E_SendResult sent = CLtRequests(*m_pStore).SubmitAddress(address);
  // An unsent request leaves the form open for another try; it closes once the request is out,
  // without waiting for the answer.
  if (!TellUnsent(sent, m_pDlg)) return 0;
  Close();
  return 1;
}
