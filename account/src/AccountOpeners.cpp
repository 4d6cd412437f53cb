#include "account/AccountOpeners.h"

#include <memory>

#include "account/DuiHistoryDlg.h"
#include "account/DuiPrintDorderDlg.h"
#include "account/DuiReportControls.h"
#include "account/DuiReportShowDlg.h"
#include "dui/DuiSystem.h"

namespace {

// The page controls join the toolkit's factory the first time a page dialog opens.
void EnsureReportControls() {
  std::unique_ptr<CControlBase> probe(DuiSystem::CreateControlByName(CDuiReportShow::GetTag(), nullptr, nullptr));
  if (!probe) RegisterReportControls();
}

}  // namespace

bool ShowHistoryDlg() { return RunLtDialog("dlg_history", new CDuiHistoryDlg(), false); }

bool ShowReportShowDlg() {
  EnsureReportControls();
  return RunLtDialog("dlg_ReportShow", new CDuiReportShowDlg(), true);
}

bool ShowPrintDorderDlg(int64_t deliveryId, PrintOrderLookup lookup) {
  EnsureReportControls();
  return RunLtDialog("dlg_PrintDOrder", new CDuiPrintDorderDlg(deliveryId, std::move(lookup)), false);
}
