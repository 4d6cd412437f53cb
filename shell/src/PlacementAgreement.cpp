/*
 * Shows the agreement text modally through the risk prompt; the answer stays false unless the
 * prompt's result is 1.
 */
#include "shell/PlacementAgreement.h"

#include "dui/ModalHandler.h"
#include "shell/RiskPrompt.h"

bool ReadPlacementAgreement(CDlgBase* parent) {
  auto* prompt = new CDuiRiskPrompt();
  prompt->SetTextMode(1);
  bool agreed = false;
  RunModalHandler("dlg_riskprompt", parent, prompt,
                  [&agreed](CDuiRiskPrompt& dlg) { agreed = dlg.GetResult() == 1; });
  return agreed;
}
