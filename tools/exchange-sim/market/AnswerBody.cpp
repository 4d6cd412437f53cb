/*
 * Turns a protobuf message into an answer body and wraps it as one trade frame carrying the
 * request's user id; the message form of Reply goes through AnswerBody into the string form.
 */
#include "exchange_sim/AnswerBody.h"

#include <google/protobuf/message.h>

#include "RequiredFields.h"

namespace exsim {

std::string AnswerBody(google::protobuf::Message& msg) {
  FillRequired(msg);
  return msg.SerializeAsString();
}

std::vector<std::string> Reply(int32_t id, const TradeFrame& request,
                               google::protobuf::Message& msg) {
  return Reply(id, request, AnswerBody(msg));
}

std::vector<std::string> Reply(int32_t id, const TradeFrame& request, const std::string& body) {
  return {MakeTradeFrame(id, request.userId, 0, body)};
}

}  // namespace exsim
