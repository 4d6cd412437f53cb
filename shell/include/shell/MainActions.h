// The action codes the main window's commands store for its action worker,
// each naming the operation the worker runs.
#pragma once

enum E_MainAction : int {
  kActionMoneyIn = 3,
  kActionMoneyOut = 4,
  kActionSign = 5,
  kActionCancelSign = 6,
  kActionRelogin = 8,
  kActionHistory = 9,
  kActionUpdateData = 15,
  kActionMoneyInTurn = 17,
  kActionAddresses = 18,
  kActionComplaint = 19,
  kActionReport = 23,
  kActionCancelSlOrder = 25,
  kActionFormulaEditor = 28,
  kActionCancelAllSlOrders = 29,
  kActionIndicatorParams = 30,
  kActionIndicatorDesc = 31,
  kActionIndicatorFormula = 33,
  kActionQuickBuy = 34,
  kActionQuickSell = 35,
  kActionSymbolPage = 38,
  kActionOrderSettings = 39,
  kActionFullLogin = 46,
  kActionLoginInfo = 47,
};
