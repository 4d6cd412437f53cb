// The user's spot-market funds, fund flows, bank business rows and bank channels.
// Amounts stay in hundredths of the currency unit, as the messages carry them.
#pragma once

#include <cstdint>
#include <string>

// The amounts every fund record carries: the session's snapshot and the
// customer report's fund section.
struct stuFundAmounts {
  double iBalance = 0;
  double iFreeze = 0;
  double iUsed = 0;
  double iNetWorth = 0;
  double iCharge = 0;
  double iPl = 0;
  double iOutFunds = 0;
  double iInFunds = 0;
  double iOutFundsFreeze = 0;
  double iInOutCharge = 0;
  double iFpl = 0;  // the no-value marker for an ordinary client
  double dbRiskRate = 0;
  double iSwap = 0;
  double iInterest = 0;
  double iOpenBalance = 0;
  double iDeliveryFunds = 0;
  double iDeliveryCharge = 0;
  double iOtherFreezeFee = 0;
  char eUserStatus = 0;
  double iAdjustment = 0;
  double dbCustomerBailCallLevel = 0;  // only the fund answer sets the two levels
  double dbCustomerStopOutLevel = 0;
};

struct stuUserFund : stuFundAmounts {
  int iUid = 0;
  double iOpponentPl = 0;
  double iOpponentFpl = 0;
  double iOpponentSwap = 0;
  double iOpponentCharge = 0;
  double iOpponentDeliveryFunds = 0;
  double iOpponentInOutCharge = 0;
  double iOpponentInterest = 0;
  double dbMemberstopoutlevel = 0;
  double dbMemberStopOutNetPosition = 0;
};

struct stuUserFundFlow {
  int iUid = 0;
  std::string szUserAccount;
  std::string szChangeTime;
  char eFundFlowType = 0;
  double iChangeFund = 0;
  int iChangeSn = 0;
  int iOperatorId = 0;
  double iBalance = 0;
  std::string szRemark;
};

// One bank business row (contract, end of contract, deposit, withdrawal), identified by its serial.
struct stuUserInOutFund {
  std::string szMda;
  int iUid = 0;
  std::string ssUserAccount;
  char eInoutType = 0;   // '1' contract, '2' end of contract, '3' deposit, '4' withdrawal
  char eChannelId = 0;
  int64_t iAmount = 0;
  std::string ssBankId;
  std::string ssBankAccount;
  std::string ssBankAccountName;
  std::string ssIdCode;
  char eExchStatus = 0;  // '0' accepted, '1' audited, '2' paid, '3' void
  std::string ssApplyRemark;
  int iExchSn = 0;
  std::string ssApplyTime;
  std::string ssAuditTime;
  std::string ssAuditResult;  // one character
  int iInOutCharge = 0;
  std::string ssAuditRemark;
  std::string ssBankSn;
  std::string ssBankMsg;
  std::string ssSignNo;
  std::string ssUrlContent;
  std::string ssSpare1;
  std::string ssSpare2;
  std::string ssSpare3;
  std::string ssSpare4;
};

struct stuUserChannel {
  int64_t iUid = 0;
  char eSignStatus = 0;
  std::string ssBankId;
  std::string ssBankAccount;
  std::string ssBankAccountName;
  std::string ssSignNo;
  char eChannelId = 0;
  char eBankDepositType = 0;
  std::string ssChannelName;
  std::string szBankChildAccount;
};

// A fund-flow row in currency units, as the customer report and both market stores show it.
struct stuFundFlow {
  int64_t iUid = 0;
  std::string szUserAccount;
  std::string szChangeTime;
  int eFundFlowType = 0;
  double iChangeFund = 0;
  int64_t iChangeSn = 0;
  int64_t iOperatorId = 0;
  double iBalance = 0;
  std::string szRemark;
  int64_t iId = 0;
};
