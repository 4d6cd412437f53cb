// The chart requests, byte for byte.
#include <gtest/gtest.h>

#include "base/Gbk.h"
#include "charts/ChartRequests.h"

using Bytes = std::vector<uint8_t>;

TEST(ChartRequests, TheTwentyBytePacket) {
  Bytes p = ChartRequest::Packet("AG01", 'g', 5, 1440, 0);
  // The leading 15 equals the number of bytes after the type byte, 20 - 5. The code fills nine
  // bytes from offset 5, padded with zeros, and the numbers behind it go low byte first: 1440 is
  // 0x05A0, so A0 comes before 05.
  EXPECT_EQ(p, (Bytes{15, 0, 0, 0, 'g', 'A', 'G', '0', '1', 0, 0, 0, 0, 0, 5, 0, 0, 0, 0xA0, 0x05}));
  // A code longer than its field is cut; the period is a signed byte widened.
  Bytes q = ChartRequest::Packet("ABCDEFGHIJKL", 'a', 200, 100, 3);
  ASSERT_EQ(q.size(), 20u);
  EXPECT_EQ(std::string(q.begin() + 5, q.begin() + 14), "ABCDEFGHI");
  // As a signed byte 200 reads as -56, which widens to 0xFFC8, so the high byte is FF and not 0.
  EXPECT_EQ(q[14], 0xC8);
  EXPECT_EQ(q[15], 0xFF);
  EXPECT_EQ(q[16], 3);
}

TEST(ChartRequests, Payloads) {
  std::string code = base::Utf8ToGbk("普洱1");  // 5 bytes in the wire's code page
  struct {
    const char* name;
    Bytes bytes;
    size_t size;
    size_t codeAt;
  } cases[] = {
      {"ticks", ChartRequest::Ticks(code, 100), 15, 0},
      {"K-lines", ChartRequest::KLines(code, 101, 800, 800), 15, 0},
      {"time-share", ChartRequest::TimeShare(code), 21, 0},
      {"several days", ChartRequest::MultiDay(code, 5), 17, 0},
      {"day ticks", ChartRequest::DayTicks(code), 12, 3},
      {"history time-share", ChartRequest::HistoryTimeShare(code, 1765417800), 21, 0},
      {"deal list", ChartRequest::DealList(code, 2), 12, 3},
  };
  for (auto& c : cases) {
    ASSERT_EQ(c.bytes.size(), c.size) << c.name;
    EXPECT_EQ(std::string(c.bytes.begin() + ptrdiff_t(c.codeAt), c.bytes.begin() + ptrdiff_t(c.codeAt + code.size())), code)
        << c.name;
    // The code takes five bytes, so this offset is the first byte of the padding.
    EXPECT_EQ(c.bytes[c.codeAt + 5], 0) << c.name;  // zero-padded
  }
  EXPECT_EQ(cases[0].bytes[13], 100);
  // Both 800s are 0x0320, sent low byte first.
  EXPECT_EQ((Bytes{cases[1].bytes.begin() + 9, cases[1].bytes.end()}), (Bytes{101, 0, 0x20, 0x03, 0x20, 0x03}));
  EXPECT_EQ(cases[3].bytes[9], 5);
  EXPECT_EQ(cases[6].bytes[0], 2);
}
