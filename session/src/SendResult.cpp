#include "session/SendResult.h"

namespace {

std::string FailureText(E_SendResult result, const std::string& server) {
  switch (result) {
    case E_SendResult::Sent:
      return {};
    case E_SendResult::NoLink:
      return "尚未连接" + server + "，请求未发出。请先登录后再试!";
    case E_SendResult::LinkDown:
      return "与" + server + "的连接已断开，请求未发出。请检查网络连接，待连接恢复后再试!";
    case E_SendResult::NotQueued:
      return "请求未能交给" + server + "的连接，未发出。请稍后再试，如仍不行请检查网络连接!";
    case E_SendResult::NotBuilt:
      return "请求内容无法组成报文，未发出。请检查填写的内容后再试!";
  }
  return {};
}

}  // namespace

std::string SendFailureText(E_SendResult result) { return FailureText(result, "交易服务器"); }

std::string QuoteSendFailureText(E_SendResult result) { return FailureText(result, "行情服务器"); }
