// Malformed packets are dropped with their reason, never read past their
// bytes; counts come from the bytes present, decompressed sizes from what
// zlib returned.
#include <zlib.h>

#include <cstring>
#include <functional>
#include <string>

#include "QuoteEngineFixture.h"

namespace {

using exsim::SlQuoteFault;

// Feeds each fault form the engine builds through the reader. A row with an error must fail with
// exactly that reason; a row with None must decode, and its check then looks at what was kept.
TEST_F(QuoteEngineTest, EveryFaultFormIsDroppedOrBounded) {
  const struct {
    SlQuoteFault fault;
    EQuoteError error;  // None: the packet reads, and check() holds
    // Left empty in the error rows. The loop tests it before the call, since calling an empty
    // std::function throws.
    std::function<void(const SlQuotePacket&)> check;
  } cases[] = {
      {SlQuoteFault::ShortList, EQuoteError::ShortBody, {}},
      {SlQuoteFault::ShortTicks, EQuoteError::ShortBody, {}},
      {SlQuoteFault::ShortDeals, EQuoteError::ShortBody, {}},
      {SlQuoteFault::ShortKLines, EQuoteError::ShortBody, {}},
      {SlQuoteFault::ShortKData, EQuoteError::ShortBody, {}},
      {SlQuoteFault::ShortTrend, EQuoteError::ShortBody, {}},
      {SlQuoteFault::ShortMultiDay, EQuoteError::ShortBody, {}},
      {SlQuoteFault::ShortServerTime, EQuoteError::ShortBody, {}},
      {SlQuoteFault::ZipLength1, EQuoteError::ZipTooShort, {}},
      {SlQuoteFault::ZipLength2, EQuoteError::ZipTooShort, {}},
      {SlQuoteFault::ZipLength3, EQuoteError::ZipTooShort, {}},
      {SlQuoteFault::ZipStatedZero, EQuoteError::ZipSize, {}},
      {SlQuoteFault::ZipAboveCeiling, EQuoteError::ZipSize, {}},
      {SlQuoteFault::ZipStatedLess, EQuoteError::ZipData, {}},
      {SlQuoteFault::ZipCorrupt, EQuoteError::ZipData, {}},
      {SlQuoteFault::ZipStatedMore, EQuoteError::None,
       [](const SlQuotePacket& p) { EXPECT_EQ(std::get<SQuoteListPage>(p.content).rows.size(), 2u); }},
      {SlQuoteFault::PartialRecords, EQuoteError::None,
       [](const SlQuotePacket& p) { EXPECT_EQ(std::get<SQuoteListPage>(p.content).rows.size(), 3u); }},
      {SlQuoteFault::DepthAboveFive, EQuoteError::None,
       [](const SlQuotePacket& p) {
         // Too high a level count does not cost the packet: the record is kept and its count reads
         // as kMaxDepthLevels.
         EXPECT_EQ(std::get<std::vector<stuQuoteDepth>>(p.content).at(0).iDepthLevels, kMaxDepthLevels);
       }},
      {SlQuoteFault::TooManyPeriods, EQuoteError::None,
       [](const SlQuotePacket& p) {
         EXPECT_EQ(std::get<SMarketSetup>(p.content).goods.outslgoods(0).outtradenodes_size(), 12);
       }},
  };
  // A fault form added to the engine without a row here stops the test before the loop.
  ASSERT_EQ(std::size(cases), static_cast<size_t>(exsim::kSlQuoteFaultCount));
  for (const auto& c : cases) {
    // Kept in a named string because Bytes() only points into it and owns nothing.
    const std::string packet = engine.Fault(c.fault);
    auto read = ReadQuotePacket(Bytes(packet));
    EXPECT_EQ(read.error, c.error) << static_cast<int>(c.fault) << ": " << QuoteErrorName(read.error);
    // A failed read is already reported above; skipping the check then keeps std::get from
    // throwing on content that was not decoded.
    if (read && c.check) c.check(read.value);
  }
}

// The length goes out low byte first, the cast keeping the lowest eight bits of each shift: 218
// becomes DA 00 00 00, followed by the type.
std::string Head(uint32_t length, char type) {
  std::string h(5, '\0');
  for (int i = 0; i < 4; ++i) h[i] = static_cast<char>(length >> (8 * i));
  h[4] = type;
  return h;
}
// The length counts the body alone, not the five bytes of the head.
std::string Packet(char type, const std::string& body) { return Head(static_cast<uint32_t>(body.size()), type) + body; }

// The stated size is the caller's and is not compared with the data, so a test can state too much,
// too little or zero.
std::string Zipped(uint32_t stated, const std::string& data) {
  // compressBound is the worst case, so compress cannot run out of room; it then overwrites size
  // with the bytes it really wrote.
  uLongf size = compressBound(data.size());
  std::string z(size, '\0');
  EXPECT_EQ(compress(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                     data.size()),
            Z_OK);
  // Without this cut the unused room would trail the stream as zero bytes.
  z.resize(size);
  // Only the four length bytes of a head are wanted here; the type belongs to the outer packet
  // that Packet() puts around this body.
  return Head(stated, 0).substr(0, 4) + z;
}

size_t Rows(const QuoteRead<SlQuotePacket>& r) { return std::get<SQuoteListPage>(r.value.content).rows.size(); }

TEST(QuoteCounts, RecordsAreCountedFromTheBytesAfterTheHead) {
  // An 'i' of 8 + 218 x 3 + 100 bytes: three rows.
  EXPECT_EQ(Rows(ReadQuotePacket(Bytes(Packet('i', std::string(8 + 218 * 3 + 100, '\0'))))), 3u);
  // 'l' and 'g' records start after a 12-byte head.
  auto bars = ReadQuotePacket(Bytes(Packet('l', std::string(12 + 40 * 2 + 39, '\0'))));
  // 131 bytes less the head leave 119, which is two records of 40 and 39 over: one byte short of a
  // third.
  EXPECT_EQ(std::get<SKLineSeries>(bars.value.content).bars.size(), 2u);
  auto kdata = ReadQuotePacket(Bytes(Packet('g', std::string(12 + 20 * 3 + 19, '\0'))));
  // The same edge for records of 20: 79 bytes after the head give three, and the last 19 are
  // ignored.
  EXPECT_EQ(std::get<SKDataSeries>(kdata.value.content).bars.size(), 3u);
  // An empty real-time packet is no error: no records.
  auto none = ReadQuotePacket(Bytes(Packet('m', "")));
  ASSERT_TRUE(none);
  EXPECT_TRUE(std::get<std::vector<stuQuoteData>>(none.value.content).empty());
}

TEST(QuoteCounts, HeadsThatDoNotMatchTheBytesAreDropped) {
  // Three bytes cannot even hold the length field.
  EXPECT_EQ(ReadQuotePacket(Bytes(std::string("\x01\x00\x00", 3))).error, EQuoteError::Truncated);
  // Negative as a signed length, and longer than the bytes present.
  EXPECT_EQ(ReadQuotePacket(Bytes(Head(0x80000010u, 'm') + std::string(16, '\0'))).error, EQuoteError::Truncated);
  // The 218 bytes present would make one whole 'm' record, yet the stated 219 drops the packet:
  // the length is held against the bytes before records count.
  EXPECT_EQ(ReadQuotePacket(Bytes(Head(219, 'm') + std::string(218, '\0'))).error, EQuoteError::Truncated);
  // The framing is right here, so the reason is the type and not the length.
  EXPECT_EQ(ReadQuotePacket(Bytes(Packet('b', "x"))).error, EQuoteError::NotRead);
  // A server time needs its 8 bytes.
  EXPECT_EQ(ReadQuotePacket(Bytes(Packet('w', std::string(7, '\0')))).error, EQuoteError::ShortBody);
}

TEST(QuoteCounts, CodesAreBoundedByTheirNineByteField) {
  std::string record(218, '\0');
  // Twelve letters from offset 11 run past the field, which ends at offset 19, so J, K and L land
  // in what follows and must not show up in the code.
  std::memcpy(&record[11], "ABCDEFGHIJKL", 12);  // no terminator within the field
  auto read = ReadQuotePacket(Bytes(Packet('m', record)));
  EXPECT_EQ(std::get<std::vector<stuQuoteData>>(read.value.content).at(0).strCode, "ABCDEFGHI");
}

TEST(QuoteUnzip, CeilingIsSixteenMebibytes) {
  // A 1000-row page is 218,008 bytes, far above the 65,535 of old.
  const std::string page(8 + 218 * 1000, '\0');
  auto big = ReadQuotePacket(Bytes(Packet('I', Zipped(static_cast<uint32_t>(page.size()), page))));
  ASSERT_TRUE(big) << QuoteErrorName(big.error);
  EXPECT_EQ(Rows(big), 1000u);

  const std::string full(kQuoteUnzipCeiling, '\0');
  EXPECT_TRUE(UnzipQuoteBody(Bytes(Zipped(kQuoteUnzipCeiling, full))));
  // The data itself would fit; the stated size alone is refused, one byte above the ceiling that
  // the line before accepts.
  EXPECT_EQ(UnzipQuoteBody(Bytes(Zipped(kQuoteUnzipCeiling + 1, full))).error, EQuoteError::ZipSize);
  EXPECT_EQ(UnzipQuoteBody(Bytes(Zipped(0, page))).error, EQuoteError::ZipSize);
}

TEST(QuoteUnzip, TheBytesZlibReturnsCountNotTheStatedSize) {
  const std::string data(8 + 218 * 2, '\0');
  // The data is 444 bytes. Stating 5000 does no harm, and the result has 444, not 5000 with a
  // padded tail.
  auto more = UnzipQuoteBody(Bytes(Zipped(5000, data)));
  ASSERT_TRUE(more);
  EXPECT_EQ(more.value.size(), data.size());
  // Stating 443 leaves the output one byte short of room, so the whole body is refused instead of
  // being cut.
  EXPECT_EQ(UnzipQuoteBody(Bytes(Zipped(static_cast<uint32_t>(data.size() - 1), data))).error, EQuoteError::ZipData);
  // Four bytes of stated size and no data at all.
  EXPECT_EQ(UnzipQuoteBody(Bytes(Zipped(10, "x").substr(0, 4))).error, EQuoteError::ZipTooShort);
  // A whole stream that holds nothing is no body, whatever size it states.
  EXPECT_EQ(UnzipQuoteBody(Bytes(Zipped(8197, ""))).error, EQuoteError::ZipData);
}

}  // namespace
