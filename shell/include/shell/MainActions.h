// The action codes the main window's commands store for its action worker,
// each naming the operation the worker runs.
#pragma once

enum E_MainAction : int {
  kActionOrder = 1,
  kActionLimitOrder = 2,
  kActionMoneyIn = 3,
  kActionMoneyOut = 4,
  kActionSign = 5,
  kActionCancelSign = 6,
  kActionRelogin = 8,
  kActionHistory = 9,
  kActionChangeOrder = 10,
  kActionCloseOrder = 11,
  kActionDelivery = 12,
  kActionGoodsClose = 13,
  kActionCloseAll = 14,
  kActionUpdateData = 15,
  kActionChangeLimit = 16,
  kActionMoneyInTurn = 17,
  kActionAddresses = 18,
  kActionComplaint = 19,
  kActionReport = 23,
  kActionFormulaEditor = 28,
  kActionFullLogin = 46,
  kActionLoginInfo = 47,
};
