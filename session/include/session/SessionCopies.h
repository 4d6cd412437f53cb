// What the windows read of the session: copies taken under the session's lock
// by its own operations, so that no window holds that lock or a pointer into
// the records a link thread rewrites.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session/CodeInfo.h"
#include "session/FundRecords.h"
#include "session/OrderRecords.h"

// Who is logged in, where, since when, and as what.
struct stuSessionUser {
  std::string strAccount;
  std::string strUserName;
  std::string strUserId;
  std::string strType;   // "1" a client of the exchange, "0" a member
  std::string strTypeD;  // "0" a member's proxy log-in
  int64_t iMemberId = 0;
  int iUserType = 0;
  int iMarketRight = 0;
  int64_t iDefAddrId = 0;
  int iResetLoginPwd = 0;
  int iResetPhonePwd = 0;
  std::string strRuleGroupName;
  std::string strServerName;
  int64_t iLoginTm = 0;  // the server's log-in time, seconds since 1970
  int iMoneyPower = 0;   // the account's kind, as the title bar's menus read it
};

// The switches that change what a window offers or shows. Plain numbers, as
// the quote path reads one of them per packet.
struct stuSessionSwitches {
  int iOrderConfirm = 0;
  int iDeviation = 0;
  int iLimitStop = 0;
  int iDisplayCharegM = 0;
  int iShowHisTDate = 0;
  int iDispChart = 0;
  int iOrderDlg = 1;  // a member orders in a dialog rather than the quick-order panel
  int iDisplayDelivery = 0;
  int iDeliveryCustom = 0;
  int iDisplayPos = 0;
  int iFundDisplayMode = 0;
  int iShowMultTDate = 0;   // the issue time-share offers its several-day menu
  int iEncryptionMode = 0;  // how the log-in password is digested
};

// The last history answer of the spot market.
struct stuHistoryCopy {
  std::vector<stuOrder> vecOrders;
  std::vector<stuUserFundFlow> vecFundFlows;
  std::vector<stuUserInOutFund> vecInOutFunds;
};

// An order dialog's look at its goods: whether a quote of it came since the
// last look, and the record if the goods is still listed.
struct stuOrderGoodsLook {
  bool bQuoted = false;
  std::optional<stuCodeInfo> goods;
};

// The tabs of the account area whose lists are stale.
struct stuStaleTabs {
  bool bFundFlow = false;
  bool bInOut = false;
  bool bNotices = false;
};

// The pushes that end the session, as one look took them.
struct stuLogoutPushes {
  bool bMustRelogin = false;  // the user must log in again
  bool bForcedOut = false;    // the account logged in elsewhere
};

// The answer to the member's quick order, taken once.
struct stuQuickOrderAnswer {
  std::string strText;
  bool bShow = false;  // false while a close dialog takes the answer itself
};

// The three range texts of an order dialog: take profit, stop loss, price.
struct stuOrderRanges {
  std::string strTakeProfit;
  std::string strStopLoss;
  std::string strPrice;
};
