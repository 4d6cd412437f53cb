// The body of an answer: the message with every unset required field given
// its default, so that the client's parse takes it, serialized; and the one
// trade frame that answers a request with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exchange_sim/SimPackets.h"

namespace google::protobuf {
class Message;
}

namespace exsim {

std::string AnswerBody(google::protobuf::Message& msg);
std::vector<std::string> Reply(int32_t id, const TradeFrame& request,
                               google::protobuf::Message& msg);
// The same for a body already made (empty for a head-only answer).
std::vector<std::string> Reply(int32_t id, const TradeFrame& request, const std::string& body);

}  // namespace exsim
