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

// Who is logged in, and as what.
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

// The three range texts of an order dialog: take profit, stop loss, price.
struct stuOrderRanges {
  std::string strTakeProfit;
  std::string strStopLoss;
  std::string strPrice;
};
