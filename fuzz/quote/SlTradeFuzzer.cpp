// The issue-market store's trade answers: byte 0 picks a message id the
// store handles, the rest is its body behind a well-formed trade head.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FakeSlChart.h"
#include "FakeSlPages.h"
#include "TradeFrame.h"
#include "base/Trace.h"
#include "session/SlDataStore.h"

namespace {
constexpr int32_t kIds[] = {50018,  50020,  50022,  200002, 200004, 200006, 200012, 200016, 200018, 200020, 200022, 200024, 200026, 200028,
                            200030, 200032, 200036, 200037, 200039, 200043, 200045, 200047, 200048, 200050, 200052,
                            200054, 200056, 200058, 200062, 200064, 200066, 200069, 200071, 200074, 200076, 200078,
                            200080, 200082, 200084, 200088, 200090, 200092, 200094, 500002, 500004, 500016, 500018};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (base::SetTraceSink([](std::string_view) {}), true);
  (void)quiet;
  if (size == 0) return 0;
  CSlDataStore store;
  auto chart = std::make_shared<FakeSlChart>();
  auto pages = std::make_shared<FakeSlPages>();
  store.SetChart(chart);
  store.SetPages(pages);
  // The remainder maps every byte value onto the 47 ids: 3 picks 200002, and 50 wraps round to the
  // same one. Byte 0 only makes this choice and is not part of the body.
  std::vector<uint8_t> frame = BuildTradeFrame(kIds[data[0] % std::size(kIds)], 7, nullptr);
  frame.insert(frame.end(), data + 1, data + size);
  const uint32_t length = static_cast<uint32_t>(frame.size() - 5);
  // The frame was built without a body, so its length field no longer fits once the input is
  // appended. The length leaves out the 5-byte head and is written low byte first: 300 bytes after
  // the head give 44, 1, 0, 0.
  for (int i = 0; i < 4; ++i) frame[i] = static_cast<uint8_t>(length >> (8 * i));
  store.OnTradeMessage(frame.data(), frame.size());
  store.RefreshDirtyLists(1);
  return 0;
}
