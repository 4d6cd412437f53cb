#include "shell/SlQuoteReader.h"

#include <mutex>
#include <string>

#include "base/Trace.h"
#include "session/DataProcess.h"
#include "session/QuoteBytes.h"
#include "session/SlDataStore.h"

namespace {

struct stuIssueType {
  char type;
  int consumed;
  const char* trace;  // the trace line, followed by the packet length
};

// What the reader does with each issue-market type; the session handles
// the goods update and the uncompressed ticks and bars as well.
constexpr stuIssueType kIssueTypes[] = {
    {'y', 1, "订阅消息返回"},   {'n', 1, nullptr},           {'q', 0, "发售更新商品信息"},
    {'z', 1, "发售初始化市场压缩"}, {'p', 1, "发售初始化市场"},     {'u', 1, nullptr},
    {'v', 1, nullptr},          {'T', 1, "发售分时图压缩"},     {'t', 1, "发售分时图"},
    {'S', 1, "发售日分笔"},       {'s', 1, nullptr},           {'o', 1, nullptr},
    {'r', 1, nullptr},          {'I', 1, "发售盘面数据压缩"},   {'i', 1, "发售盘面数据"},
    {'x', 1, nullptr},          {'m', 1, nullptr},           {'L', 1, "发售K线图压缩"},
    {'l', 0, "发售K线图 "},      {'H', 1, "发售分笔小结构"},     {'h', 0, "发售分笔数据 "},
};

const stuIssueType* FindType(char type) {
  for (const stuIssueType& t : kIssueTypes)
    if (t.type == type) return &t;
  return nullptr;
}

}  // namespace

int CSlQuoteReader::OnPacket(const uint8_t* packet, size_t length) {
  if (packet == nullptr || length < kPkgHeadSize) return 0;
  const char type = static_cast<char>(packet[4]);
  const stuIssueType* known = FindType(type);
  if (known == nullptr) return 0;
  if (known->trace != nullptr) base::OutputDebugString(std::string(known->trace) + std::to_string(length) + "\n");
  // The subscription echo carries nothing for the store.
  if (type == 'y') return known->consumed;
  const int trendReady = m_store.OnQuotePacket({packet, length});
  if (type == 'i' || type == 'I' || type == 'o' || type == 'r') m_session.MarkBoardReceived();
  if (type == 'u' && trendReady != 0 && m_onTrendReady) m_onTrendReady();
  return known->consumed;
}
