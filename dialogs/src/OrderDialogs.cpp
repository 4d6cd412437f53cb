/*
 * Opens the order, limit, close and change dialogs. Each opener settles on a session, creates the
 * handler with it, hands over the goods, position or row, and leaves the rest to RunOrderDialog.
 * That call blocks until the dialog ends and then takes the handler apart, so the handler pointer
 * must not be used afterwards.
 */
#include "dialogs/OrderDialogs.h"

#include "dialogs/DuiChangeLimitDlg.h"
#include "dialogs/DuiChangeOrderDlg.h"
#include "dialogs/DuiCloseDlg.h"
#include "dialogs/DuiLimitDlg.h"
#include "dialogs/DuiOrderDlg.h"
#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"

namespace {

// A null session means the shared instance, so the openers can use the result without a further
// test.
CDataProcess* Session(CDataProcess* session) { return session != nullptr ? session : CDataProcess::GetInstance(); }

// Runs the dialog; afterwards it stops following the session before the toolkit frees the handler.
template <class Handler>
void RunOrderDialog(const std::string& layout, Handler* handler, CDataProcess* session) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName(layout, nullptr, "", TRUE, 0, TRUE);
  // Without a window the handler never reaches the toolkit, so it has to be deleted here.
  if (dlg == nullptr) {
    delete handler;
    return;
  }
  handler->SetDialog(dlg);
  DuiSystem::AddHandler(dlg, handler, "", FALSE);
  dlg->DoModal();
  // The order matters: price signals and pending answers are cut off first, then the receiver is
  // released, and both need a live handler. RemoveHandler comes after them and the dialog goes
  // last.
  handler->StopFollowing();
  // This template does not know which slot the handler took, so its receiver is released from each
  // of the five.
  for (CDataProcess::ReceiverSlot slot : {&CDataProcess::m_pOrderRecv, &CDataProcess::m_pLimitRecv,
                                           &CDataProcess::m_pChangeOrderRecv, &CDataProcess::m_pChangeLimitRecv,
                                           &CDataProcess::m_pCloseRecv})
    session->ReleaseReceiver(slot, handler->Receiver());
  DuiSystem::RemoveHandler(handler);
  DuiSystem::RemoveDialog(dlg);
}

}  // namespace

void OpenOrderDlg(const std::string& code, const std::string& mode, CDataProcess* session) {
  session = Session(session);
  // Type "1" gets the plain order layout and other types the member layout; both run the same
  // handler class.
  const std::string type = session->UserCopy().strType;
  auto* handler = new CDuiOrderDlg(session);
  handler->SetCode(code);
  handler->SetMode(mode);
  RunOrderDialog(type == "1" ? "dlg_order" : "dlg_memberorder", handler, session);
}

void OpenLimitDlg(const std::string& code, const std::string& mode, CDataProcess* session) {
  session = Session(session);
  auto* handler = new CDuiLimitDlg(session);
  handler->SetCode(code);
  handler->SetMode(mode);
  RunOrderDialog("dlg_limit", handler, session);
}

void OpenCloseDlg(const std::string& code, const std::string& orderNo, const std::string& quantity,
                  const std::string& direction, CDataProcess* session) {
  session = Session(session);
  auto* handler = new CDuiCloseDlg(session);
  handler->SetPosition(code, orderNo, quantity, direction);
  RunOrderDialog("dlg_close", handler, session);
}

void OpenChangeOrderDlg(const stuChangeRow& row, CDataProcess* session) {
  session = Session(session);
  auto* handler = new CDuiChangeOrderDlg(session);
  handler->SetRow(row);
  RunOrderDialog("dlg_changeorder", handler, session);
}

void OpenChangeLimitDlg(const stuChangeRow& row, CDataProcess* session) {
  session = Session(session);
  auto* handler = new CDuiChangeLimitDlg(session);
  handler->SetRow(row);
  RunOrderDialog("dlg_changelimit", handler, session);
}
