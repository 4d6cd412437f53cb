/*
 * Opens the account dialogs, each with a newly made handler. The funds, signing and transfer
 * openers first ask RefuseProxyClient and stop if it has shown its box; sign-up, history, report
 * and delivery order skip that check. The first four run through RunAccountDialog on the given
 * session, or the singleton when it is null, while the others go through RunLtDialog. The two page
 * dialogs also need their controls registered beforehand.
 */
#include "account/AccountOpeners.h"

#include <memory>
#include <string>

#include "account/AccountSupport.h"
#include "account/DuiHistoryDlg.h"
#include "account/DuiPrintDorderDlg.h"
#include "account/DuiReportControls.h"
#include "account/DuiReportShowDlg.h"
#include "account/MoneyInOutDlg.h"
#include "account/MoneyInTurnDlg.h"
#include "account/RegistDlg.h"
#include "account/SigningDlg.h"
#include "base/CriticalSection.h"
#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "dui/ModalHandler.h"
#include "session/DataProcess.h"

namespace {

// The handler is removed before the dialog: its destructor joins its poll
// thread, which writes the dialog's controls.
template <class Handler, class Setup>
int RunAccountDialog(const std::string& layout, Handler* handler, Setup setup) {
  return RunModalHandler(layout, nullptr, handler, setup, [](Handler&) {}) ? 1 : 0;
}

CDataProcess& SessionOf(CDataProcess* session) { return session != nullptr ? *session : *CDataProcess::GetInstance(); }


// The page controls join the toolkit's factory the first time a page dialog opens.
void EnsureReportControls() {
  // A throwaway control tests whether the factory already knows the tag; registration runs only
  // when none comes back, and the probe is freed on return.
  std::unique_ptr<CControlBase> probe(DuiSystem::CreateControlByName(CDuiReportShow::GetTag(), nullptr, nullptr));
  if (!probe) RegisterReportControls();
}

}  // namespace

int RefuseProxyClient(CDataProcess* session) {
  CDataProcess& s = SessionOf(session);
  const stuSessionUser user = s.UserCopy();
  // Both fields must match: type "1" with "0" is refused, while "1" with any other second value
  // passes.
  if (user.strType != "1" || user.strTypeD != "0") return 0;
  ShowAccountBox(DuiSystem::GetString("DTips"));
  return 1;
}

int OpenMoneyInOutDlg(int direction, CDataProcess* session) {
  // A refusal returns 0, which callers cannot tell from the 0 of RunAccountDialog.
  if (RefuseProxyClient(session) != 0) return 0;
  return RunAccountDialog("dlg_moneyinout", new CDuiMoneyInOutDlg(&SessionOf(session)),
                          [direction](CDuiMoneyInOutDlg& h) { h.SetDirection(direction); });
}

int OpenSigningDlg(int mode, CDataProcess* session) {
  if (RefuseProxyClient(session) != 0) return 0;
  return RunAccountDialog("dlg_signing", new CDuiSigningDlg(&SessionOf(session)),
                          [mode](CDuiSigningDlg& h) { h.SetMode(mode); });
}

int OpenMoneyInTurnDlg(CDataProcess* session) {
  if (RefuseProxyClient(session) != 0) return 0;
  return RunAccountDialog("dlg_MoneyInTurn", new CDuiMoneyInTurnDlg(&SessionOf(session)),
                          [](CDuiMoneyInTurnDlg& h) { h.SetMode(0); });
}

int OpenRegistDlg(CDataProcess* session) {
  return RunAccountDialog("dlg_Regist", new CDuiRegistDlg(&SessionOf(session)), [](CDuiRegistDlg&) {});
}

bool ShowHistoryDlg() { return RunLtDialog("dlg_history", new CDuiHistoryDlg(), false); }

bool ShowReportShowDlg() {
  // This must come before the dialog is built, because its layout can only create controls the
  // factory knows.
  EnsureReportControls();
  return RunLtDialog("dlg_ReportShow", new CDuiReportShowDlg(), true);
}

bool ShowPrintDorderDlg(int64_t deliveryId, PrintOrderLookup lookup, PrintOrderSender sender) {
  EnsureReportControls();
  return RunLtDialog("dlg_PrintDOrder", new CDuiPrintDorderDlg(deliveryId, std::move(lookup), std::move(sender)),
                     false);
}
