#include "session/SendResult.h"

namespace {

// link: "交易" or "行情"; the box shows the cause on the first line and what
// to do on the second.
std::string FailureText(E_SendResult result, const std::string& link) {
  switch (result) {
    case E_SendResult::Sent: return {};
    case E_SendResult::NoLink: return "尚未连接" + link + "服务器，请求未发出。\r\n请先登录后再试!";
    case E_SendResult::LinkDown: return link + "连接已断开，请求未发出。\r\n请检查网络连接，恢复后再试!";
    case E_SendResult::NotQueued: return link + "连接未能收下请求，未发出。\r\n请稍后再试，仍不行请检查网络连接!";
    case E_SendResult::NotBuilt: return "请求内容无法组成报文，未发出。\r\n请检查填写的内容后再试!";
  }
  return {};
}

}  // namespace

std::string SendFailureText(E_SendResult result) { return FailureText(result, "交易"); }

std::string QuoteSendFailureText(E_SendResult result) { return FailureText(result, "行情"); }
