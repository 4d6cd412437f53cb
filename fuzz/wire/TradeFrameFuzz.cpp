// Received trade frames: the reader, then the parse of the body into the class
// its id names. Ids that name no class pick one of the received classes, so
// every answer class meets arbitrary bytes. A body that parses must serialize
// into a frame that reads and parses back to the same bytes.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/stubs/logging.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TradeFrame.h"
#include "TradeMsgId.h"

namespace {

std::vector<const google::protobuf::Message*> ReceivedClasses() {
  std::set<std::string> seen;
  std::vector<const google::protobuf::Message*> out;
  auto add = [&](int32_t id) {
    const auto* d = TradeBodyDescriptor(id);
    if (d && seen.insert(d->full_name()).second)
      out.push_back(google::protobuf::MessageFactory::generated_factory()->GetPrototype(d));
  };
  for (const auto& p : TradeMsgPairs()) add(p.eResId);
  for (const auto& p : TradePushes()) add(p.eId);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Refused bodies are expected here by the million; keep the runtime quiet.
  static const bool quiet = (google::protobuf::SetLogHandler(nullptr), true);
  static const std::vector<const google::protobuf::Message*> classes = ReceivedClasses();
  (void)quiet;

  const auto frame = ReadTradeFrame(data, size);
  if (!frame) return 0;
  if (frame->nBodySize > size - kTradeFrameHeadSize) __builtin_trap();

  const auto* desc = TradeBodyDescriptor(frame->iMsgId);
  const google::protobuf::Message* proto =
      desc ? google::protobuf::MessageFactory::generated_factory()->GetPrototype(desc)
           : classes[static_cast<uint32_t>(frame->iMsgId) % classes.size()];
  std::unique_ptr<google::protobuf::Message> msg(proto->New());
  if (!ParseTradeBody(*frame, *msg)) return 0;

  const std::vector<uint8_t> again = BuildTradeFrame(frame->iMsgId, 0, msg.get());
  const auto back = ReadTradeFrame(again.data(), again.size());
  if (!back || back->iMsgId != frame->iMsgId) __builtin_trap();
  std::unique_ptr<google::protobuf::Message> reparsed(proto->New());
  if (!ParseTradeBody(*back, *reparsed)) __builtin_trap();
  const std::string bytes = reparsed->SerializePartialAsString();
  if (bytes.size() != back->nBodySize || std::memcmp(bytes.data(), back->pBody, bytes.size()) != 0)
    __builtin_trap();
  return 0;
}
