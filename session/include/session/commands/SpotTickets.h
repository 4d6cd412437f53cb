// What the windows ask of the spot market and of the account services, as
// session records: the session builds the wire messages from them. A field
// left empty (an optional without a value) does not go out at all, which the
// exchange tells apart from a zero. Texts are program texts (UTF-8) unless a
// field says it carries wire bytes; the session converts them to the wire's
// code page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The codes of the order fields, as the wire spells them.
inline constexpr char kOrderBuy = 'b';
inline constexpr char kOrderSell = 's';
inline constexpr char kTradeOther = 0;  // deleting a pending order
inline constexpr char kTradeOpen = '1';
inline constexpr char kTradeClose = '2';
inline constexpr char kTradeDelivery = '3';
inline constexpr char kModeBuy = '1';
inline constexpr char kModeSell = '2';
inline constexpr char kModeBuyLimit = '3';
inline constexpr char kModeBuyStop = '4';
inline constexpr char kModeSellLimit = '5';
inline constexpr char kModeSellStop = '6';
inline constexpr char kFillAllOrNone = '1';
inline constexpr char kValidGtc = '1';
inline constexpr char kValidForever = '3';
inline constexpr char kOperatorPc = '1';

// A spot-market order: new, close, change, delivery or deletion of a pending order.
struct stuOrderTicket {
  int64_t iUid = 0;
  std::optional<std::string> szGoodsCode;
  std::optional<char> eDirection;
  char eTradeType = kTradeOpen;
  std::optional<char> eOrderMode;
  std::optional<int64_t> iOrdersn;
  std::optional<int64_t> iOrderPrice;
  std::optional<int64_t> iClientPrice;
  std::optional<int64_t> iTpPrice;
  std::optional<int64_t> iSlPrice;
  std::optional<double> dbOrderAmount;
  std::optional<int64_t> iDifferpt;  // -1: no deviation allowed
  std::optional<char> eFillPollcy;
  std::optional<char> eValidType;
  char eOperatorType = kOperatorPc;
  int64_t iOperatorId = 0;
  std::optional<double> dbBackhandAmount;  // the reverse order of a close
};

// A history query of orders, fund flow or bank transfers (also the issue market's).
struct stuHistoryQuery {
  int64_t iUid = 0;
  std::optional<std::string> szStartTradingDay;
  std::optional<std::string> szEndTradingDay;
};

// The kinds of the history dialogs' queries.
enum E_HistoryKind { HISTORY_ORDERS = 0, HISTORY_FUND_FLOW = 1, HISTORY_IN_OUT = 2 };

// The customer report of a span of days.
struct stuReportQuery {
  int64_t iUid = 0;
  std::string szBeginDate;
  std::string szEndDate;
  int32_t iShowTerm = 0;
};

// A password change: the digests are wire bytes.
inline constexpr char kPwdLogin = '1';
inline constexpr char kPwdFunds = '2';
inline constexpr char kPwdPhone = '3';
struct stuPasswordChange {
  int64_t iUid = 0;
  std::string szOldLoginPwd;
  std::string szNewLoginPwd;
  std::optional<char> ePwdType;
};

// Bank business: the kinds of an application.
inline constexpr char kFundsContract = '1';
inline constexpr char kFundsStopContract = '2';
inline constexpr char kFundsIn = '3';
inline constexpr char kFundsOut = '4';

// An application to the bank: money in or out, a contract signed or ended.
struct stuFundsApply {
  int64_t iUid = 0;
  char eInOutFundsType = kFundsIn;
  std::optional<int64_t> iAmount;  // hundredths
  std::optional<std::string> szBankAccount;
  std::optional<std::string> szIdCode;
  int64_t iApplyUid = 0;
  std::optional<std::string> szMoneyPwd;  // the fund password's digest (wire bytes)
  std::optional<std::string> szRemark;
  char eChannel = 0;
  std::optional<std::string> szAuthcode;
};

// The balance the bank holds for a channel.
struct stuBankFundsQuery {
  int64_t iUid = 0;
  char eChannel = 0;
};

// The bank's text-message code for an application.
struct stuSmsCodeRequest {
  int64_t iUid = 0;
  char eChannel = 0;
  char eInOutFundsType = kFundsIn;
  std::optional<int64_t> iAmount;  // hundredths
};

// The demo account sign-up.
struct stuPcRegistration {
  std::optional<std::string> szUserAccount;
  std::optional<std::string> szLoginPwd;  // digest (wire bytes)
  std::optional<std::string> szUserName;
  char eIdType = '2';
  std::optional<std::string> szIdCode;
  std::optional<std::string> szSex;  // "1" male, "2" female
  std::optional<std::string> szEmaile;
  std::optional<std::string> szMobile;
  std::optional<std::string> szTel;
};

// The full account opening.
struct stuUserRegistration {
  std::optional<std::string> ssAgent;
  std::optional<std::string> ssUserName;
  std::optional<std::string> ssMobile;
  std::optional<int32_t> iIdType;
  std::optional<std::string> ssIdCode;
  std::optional<int32_t> iSex;
  std::optional<std::string> szEmail;
  std::optional<std::string> szPostcode;
  std::optional<std::string> szAddress;
  std::vector<std::string> answers;  // digits (ASCII)
  std::optional<int32_t> eChannel;   // sent only when the wire knows the channel
  std::optional<std::string> ssBanksCode;
  std::optional<std::string> szBank;
  std::optional<std::string> szBankprovince;
  std::optional<std::string> szBankcityname;
  std::optional<std::string> szBankdeposit;
  std::optional<std::string> szBankAccount;
  std::optional<std::string> szBankaccountname;
  std::optional<int32_t> iBankdeposittype;
  // The names of the uploaded photos, already in the wire's code page.
  std::string ssAvatar;
  std::string ssIdfrontimage;
  std::string ssIdreverseimage;
  std::string ssBankfrontimage;
};
