/*
 * Turns the listing market's type and status codes into the words shown to the user. The codes are
 * characters passed as int, so '1' and the number 1 are different inputs. Some words are fixed
 * here and others are fetched from the shell by key. For transfers there are two sets, one for
 * grid cells and one for messages, which treat unknown codes differently.
 */
#include "session/LtCodeTexts.h"

#include "session/ShellServices.h"

namespace {
// Without a shell the word is empty, so a joined text keeps only its fixed part.
std::string SkinString(CSessionShell* shell, const char* key) { return shell != nullptr ? shell->GetString(key) : ""; }
}  // namespace

std::string GetListingOperationText(int listingType) {
  switch (listingType) {
    case '1': return "挂牌";
    case '2': return "摘牌";
    case '3': return "撤单";
    case '4': return "还价";
    case '5': return "成交";
    case '6': return "改单";
    default: return "未知";
  }
}

// Direction 'b' with type '1' gives "买方挂牌". Each half falls back to "未知" on its own, so one
// unknown code does not hide the other.
std::string GetListingSideText(int direction, int listingType) {
  const char* side = direction == 'b' ? "买方" : direction == 's' ? "卖方" : "未知";
  return side + GetListingOperationText(listingType);
}

std::string GetLtOrderStatusText(int status) {
  switch (status) {
    // The number zero, as in a field never filled, is kept apart from the character '0' below.
    case 0: return "其它";
    case '0': return "所有";
    case '1': return "未成交";
    case '2': return "已成交";
    case '3': return "已撤销";
    case '4': return "部分平仓";
    case '5': return "全部平仓";
    case '6': return "部分撤销";
    case '7': return "部分成交";
    default: return "未知";
  }
}

std::string GetLtDeliveryStatusText(int status) {
  switch (status) {
    // '0' is the end of the delivery, not its start; the steps run from '1' to '5', and '6' to '8'
    // are cancellations for breach.
    case '0': return "交收结束";
    case '1': return "买方交收付款";
    case '2': return "卖方发货确认";
    case '3': return "买方收货确认";
    case '4': return "卖方发票开票";
    case '5': return "买方发票确认";
    case '6': return "买方交收违约撤销";
    case '7': return "卖方交收违约撤销";
    case '8': return "双方违约撤销";
    default: return "未知";
  }
}

// An unknown type gives an empty text here, not "未知" as in the order and delivery texts.
std::string GetLtFundFlowTypeText(int type, CSessionShell* shell) {
  switch (type) {
    case 0: return "其它";
    case '1': return SkinString(shell, "MONEYIN");
    case '2': return SkinString(shell, "MONEYOUT");
    case '3': return "盈亏";
    // Paying and receiving share one shell word and differ only in the fixed word before it.
    case '4': return "支付" + SkinString(shell, "SUMSWAP");
    case '5': return "收取" + SkinString(shell, "SUMSWAP");
    case '6': return "支付" + SkinString(shell, "CHARGE");
    case '7': return "收取" + SkinString(shell, "CHARGE");
    case '8': return "支付交割款";
    case '9': return "收取交割款";
    case 'A': return "支付交割费";
    case 'B': return "收取交割费";
    case 'C': return "支付出金手续费";
    case 'D': return "收取出金手续费";
    case 'E': return "收取利息";
    case 'F': return "支付利息";
    case 'G': return SkinString(shell, "FundsType1");
    case 'H': return SkinString(shell, "FundsType2");
    case 'I': return "银行对账调账入金";
    case 'J': return "银行对账调账出金";
    case 'K': return "强平冲正";
    case 'L': return "无负债结算盈亏";
    case 'M': return "冲正处理(出金)";
    case 'N': return "盈亏结转";
    case 'O': return "无负债结算盈亏结转";
    case 'P': return "支取银行手续费";
    default: return "";
  }
}

std::string GetLtInOutTypeCell(int type, CSessionShell* shell) {
  switch (type) {
    case '5': return SkinString(shell, "FundsType2");
    case '6': return SkinString(shell, "FundsType1");
    // Taken from the message function so that grid and message use the same words for these four.
    case '1': case '2': case '3': case '4': return GetLtInOutTypeMessage(type, shell);
    default: return "其它";
  }
}

// The test keeps unknown codes away from the message function's default: '9' gives "其它" here but
// "已受理" there, while '0' relies on that default for its text.
std::string GetLtInOutStatusCell(int status) {
  return status == '0' || status == '1' || status == '2' || status == '3' ? GetLtInOutStatusMessage(status) : "其它";
}

std::string GetLtInOutTypeMessage(int type, CSessionShell* shell) {
  switch (type) {
    case '1': return "签约";
    case '2': return "解约";
    case '3': return SkinString(shell, "MONEYIN");
    case '4': return SkinString(shell, "MONEYOUT");
    // Types '5' and '6' also end here, although the grid cell has words of its own for them.
    default: return "银行";
  }
}

std::string GetLtInOutStatusMessage(int status) {
  switch (status) {
    case '1': return "已审核";
    case '2': return "支付完成";
    case '3': return "作废";
    // Covers '0' as well as any code not listed above.
    default: return "已受理";
  }
}
