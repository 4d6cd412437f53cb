#include "shell/PlacementAgreement.h"

#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "shell/RiskPrompt.h"

bool ReadPlacementAgreement(CDlgBase* parent) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_riskprompt", parent, "", TRUE, 0, TRUE);
  if (dlg == nullptr) return false;
  auto* prompt = new CDuiRiskPrompt();
  prompt->SetTextMode(1);
  prompt->SetDialog(dlg);
  DuiSystem::AddHandler(dlg, prompt, "", FALSE);
  dlg->DoModal();
  const bool agreed = prompt->GetResult() == 1;
  DuiSystem::RemoveHandler(prompt);
  DuiSystem::RemoveDialog(dlg);
  return agreed;
}
