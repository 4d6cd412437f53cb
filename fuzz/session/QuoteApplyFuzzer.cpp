// Quote packets from the server into the goods records: the first byte picks
// board snapshot or real-time packet, the rest is the payload as received.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "session/DataProcess.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  CDataProcess session;
  for (const char* code : {"AG", "CU", "ABCDEFGHI", ""}) {
    auto g = std::make_unique<stuCodeInfo>();
    g->strCode = code;
    g->iBuyPt = -7;
    g->iSellPt = 3;
    session.AddCodeInfo(std::move(g));
  }
  session.m_strOrderCode = "AG";
  const uint8_t* body = data + 1;
  const int len = static_cast<int>(size - 1);
  if (data[0] & 1) {
    session.OnLastData(len, body);
  } else {
    session.ApplyRealQuote(body, len);
  }
  session.ApplyBoardData();
  session.TakeQuotedGoods();
  return 0;
}
