/*
 * Turns the numeric codes of server records into the Chinese texts shown to the user. Each table
 * is a static built on first use and then only read through Lookup. Most keys are character codes,
 * so '1' means 49, not 1. An unknown code gives "---" or an empty text, depending on the function.
 */
#include "session/sl/SlCodeTexts.h"

#include <map>

namespace {
using Table = std::map<int, const char*>;

// The fallback must not be null, because it is turned into a std::string.
std::string Lookup(const Table& table, int code, const char* otherwise) {
  auto it = table.find(code);
  return it != table.end() ? it->second : otherwise;
}

// The states both order tables share beyond '3'.
Table StatusTable(const char* open, const char* filled, const char* cancelled) {
  // Callers word only '1' to '3': '2' reads "配售成功" for placements and "已成交" for orders. A change
  // to another row affects both.
  return {{'0', "所有"},       {'1', open},         {'2', filled},       {'3', cancelled},    {'4', "部分平仓"},
          {'5', "全部平仓"},   {'6', "部分撤单"},   {'7', "部分成交"},   {'A', "待卖方确认"}, {'B', "待买方确认"},
          {'C', "买方已确认"}, {'D', "交易所撤销"}, {'E', "卖方撤销"},   {'F', "买方撤销"},   {'G', "配售成功"},
          {'H', "配售失败"},   {'I', "配售中"}};
}
}  // namespace

std::string GetBusinessTypeText(int code) {
  static const Table t{{'1', "交易"}, {'2', "申购"},     {'3', "承销"},       {'4', "配售"},      {'5', "比例配售"},
                       {'6', "增发"}, {'7', "转持仓"},   {'8', "持仓过户"},   {'9', "提货单注册"}, {'a', "提货单注销"}};
  return Lookup(t, code, "");
}

std::string GetBillStatusText(int code) {
  static const Table t{{'1', "已注册"},   {'2', "已注销"},   {'3', "已打印"}, {'4', "已申请配送"}, {'5', "确认配送"},
                       {'6', "取消配送"}, {'7', "已发货"},   {'8', "已收货"}, {'9', "废除"}};
  return Lookup(t, code, "---");
}

std::string GetPlacementStatusText(int code) {
  static const Table t = StatusTable("配售中", "配售成功", "配售失败");
  return Lookup(t, code, "---");
}

std::string GetSlOrderStatusText(int code) {
  static const Table t = StatusTable("未成交", "已成交", "已撤销");
  return Lookup(t, code, "---");
}

std::string GetDirectionText(int code) {
  // Only lowercase letters are known; 'B' would give "---".
  static const Table t{{'b', "买"}, {'s', "卖"}};
  return Lookup(t, code, "---");
}

std::string GetSlFundFlowTypeText(int code) {
  // Case matters: 'A' is a delivery fee and 'a' an insurance fee. The first key is the number 0,
  // so the character '0' (48) finds nothing and gives an empty text.
  static const Table t{
      {0, "其他"},           {'1', "入金"},           {'2', "出金"},           {'3', "盈亏"},
      {'4', "支付递延费"},   {'5', "收取递延费"},     {'6', "支付手续费"},     {'7', "收取手续费"},
      {'8', "支付交割款"},   {'9', "收取交割款"},     {'A', "支付交割费"},     {'B', "收取交割费"},
      {'C', "支付出金手续费"}, {'D', "收取出金手续费"}, {'E', "收取利息"},     {'F', "支付利息"},
      {'G', "红冲"},         {'H', "蓝补"},           {'I', "银行对账调账入金"}, {'J', "银行对账调账出金"},
      {'K', "强平冲正"},     {'L', "无负债结算盈亏"}, {'M', "冲正处理(出金)"}, {'N', "盈亏结转"},
      {'O', "无负债结算盈亏结转"}, {'P', "支取银行手续费"}, {'Q', "支付入金手续费"}, {'R', "转账入金"},
      {'S', "转账出金"},     {'T', "支付发行手续费"}, {'U', "收取发行手续费"}, {'V', "支付货款"},
      {'W', "收货款"},       {'X', "预扣申购货款"},   {'Y', "返还申购货款"},   {'Z', "支付托管费"},
      {'a', "支付保险费"},   {'b', "支付仓储费"},     {'c', "返还托管费"},     {'d', "返还保险费"},
      {'e', "返还仓储费"},   {'f', "支付提货单注册费"}, {'g', "支付提货单注销费"}, {'h', "支付提货单过户费"},
      {'i', "收取提货单注册费"}, {'j', "收取提货单注销费"}, {'k', "支付提货单配送费"}, {'l', "支付挂牌费"},
      {'m', "支付滞纳金"},   {'n', "其他"},           {'o', "其他"},           {'p', "其他"}};
  return Lookup(t, code, "");
}

std::string GetAuditStatusText(int code) {
  // The key ':' (58) directly follows '9' (57), so it serves as the tenth state in the run that
  // starts at '1'.
  static const Table t{{0, "其他"},       {'1', "申请"},     {'2', "撤销"},     {'3', "初审驳回"},
                       {'4', "初审通过"}, {'5', "终审驳回"}, {'6', "终审通过"}, {'7', "已支付挂牌费"},
                       {'8', "转持仓"},   {'9', "预减持"},   {':', "已设置减持"}};
  return Lookup(t, code, "");
}

std::string GetPlacementKindText(int code) {
  static const Table t{{'1', "定向配售"}, {'2', "协议配售"}};
  return Lookup(t, code, "---");
}

// There is no unknown case: every code except '1' counts as ordinary.
std::string GetNoticeKindText(int code) { return code == '1' ? "必读" : "普通"; }
