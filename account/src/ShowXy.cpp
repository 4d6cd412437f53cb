/*
 * Shows the contract text of one held order in a viewer dialog. The order is looked up in the
 * session when the dialog starts, and its values, with the user's and the goods', are filled into
 * texts taken from the skin. If the order is not found or one of the three text controls is
 * missing, none of them is written and the dialog opens all the same.
 */
#include "account/AccountDlgControls.h"
#include "account/ViewerDialogs.h"
#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "session/PriceFunctions.h"

void CDuiShowXy::OnInit() {
  CDataProcess* session = CDataProcess::GetInstance();
  const stuOrder position = session->FindHoldOrder(m_iOrderNumber);
  // The zero test keeps an empty order from matching a requested number of 0.
  const bool found = position.iOpensn != 0 && position.iOpensn == m_iOrderNumber;
  if (DlgHas(m_pDlg, "SECtxt1") && DlgHas(m_pDlg, "SECtxt2") && DlgHas(m_pDlg, "SECtxt3") && found) {
    std::string body = DuiSystem::ExpandStringRefs("[XyC]");
    const stuSessionUser user = session->UserCopy();
    // Without goods data the body stays an unfilled template. The values are passed by position,
    // so their order matters; the fifth is a product, for example a unit of 100 times an amount of
    // 2.5, shown as 250.00.
    if (const std::optional<stuCodeInfo> goods = session->GoodsCopy(position.szGoodsCode)) {
      // The body is a template of the skin; the values go in as plain text.
      body = FillTextTemplate(body, {user.strAccount, user.strUserName, goods->strName, position.szGoodsCode,
                                     FormatDecimal(false, goods->dbAgreeUnit * position.dbOrderAmount, 2),
                                     FormatTicks("", position.iHolderPrice, goods->iMinDecimal)});
    }
    DlgSetText(m_pDlg, "SECtxt1", DuiSystem::ExpandStringRefs("[XyT]"));
    DlgSetText(m_pDlg, "SECtxt2", body);
    DlgSetText(m_pDlg, "SECtxt3", DuiSystem::ExpandStringRefs("[XyE]"));
  }
  DlgRaise(m_pDlg, true);
}

LRESULT CDuiShowXy::OnDuiMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (LRESULT handled = CDuiHandler::OnDuiMessage(uID, name, msg, wParam, lParam)) return handled;
  if (msg == MSG_BUTTON_UP && name == "btn.close") {
    DlgClose(m_pDlg);
    return 1;
  }
  return 0;
}

bool ShowEContractDlg(int64_t orderNumber) {
  auto* handler = new CDuiShowXy();
  // Set before the dialog runs, since OnInit looks the order up by it.
  handler->SetOrderNumber(orderNumber);
  return RunViewerDialog("dlg_ShowEContract", handler);
}
