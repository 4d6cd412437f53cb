/*
 * Decodes quote packets from the server into typed records. ReadQuotePacket splits off the head,
 * picks a reader by the type character and wraps the result in one variant, so a caller handles a
 * single return type. The readers check the length of a fixed head, then load fixed-size records
 * at byte offsets or parse a protobuf message. Compressed forms are unzipped first and then go
 * through a reader of plain bodies. Failures come back as EQuoteError values, but a protobuf part
 * that does not parse shows only as bParsed false.
 */
#include "session/quote/QuoteReaders.h"

#include <zlib.h>

#include <algorithm>

#include "session/quote/QuoteLoad.h"

namespace {

// The count comes from the packet and may exceed the depth array; the clamp keeps loops over
// iDepthLevels inside it.
int ClampLevels(uint8_t levels) { return std::min<int>(levels, kMaxDepthLevels); }

void LoadDepth(const uint8_t* p, DepthBlock& depth) {
  // Fills every level of the array, 12 bytes each (4 of price, 8 of volume), whatever level count
  // the record states. The record must therefore hold room for all of them.
  for (auto& level : depth) {
    level.uiPrice = LoadU32(p);
    level.dbVolume = LoadF64(p + 4);
    p += 12;
  }
}

// Reads without a length check, so the caller must supply kQuoteDataSize bytes. The offsets are
// packed with no alignment: the one-byte tick kind at 52 puts the next field at 53. Bytes 4 to 10
// are skipped.
stuQuoteData LoadQuoteData(const uint8_t* p) {
  stuQuoteData q;
  q.iTime = LoadI32(p);
  q.strCode = LoadCodeText(p + 11);
  q.uiPreClose = LoadU32(p + 20);
  q.uiPreSettle = LoadU32(p + 24);
  q.uiOpen = LoadU32(p + 28);
  q.uiHigh = LoadU32(p + 32);
  q.uiLow = LoadU32(p + 36);
  q.uiLast = LoadU32(p + 40);
  q.dbCurVolume = LoadF64(p + 44);
  q.cTickKind = p[52];
  q.uiVolRatio = LoadU32(p + 53);
  q.dbVolume = LoadF64(p + 57);
  q.iAmount = LoadI64(p + 65);
  q.dbOuterVolume = LoadF64(p + 73);
  q.dbInnerVolume = LoadF64(p + 81);
  q.iDepthLevels = ClampLevels(p[89]);
  LoadDepth(p + 90, q.depth);
  return q;
}

// Needs kQuoteDepthSize bytes at p. The level count is at 17, directly before the levels.
stuQuoteDepth LoadQuoteDepth(const uint8_t* p) {
  stuQuoteDepth d;
  d.strCode = LoadCodeText(p);
  d.iDepthLevels = ClampLevels(p[17]);
  LoadDepth(p + 18, d.depth);
  return d;
}

// The same layout that TickHeadBody writes in the request: decimals at 0, code at 3.
stuTickHead LoadTickHead(const uint8_t* p) { return {p[0], LoadCodeText(p + 3)}; }

// Reads every whole record of `size` bytes from `body` after `head` bytes.
template <class T, class Load>
std::vector<T> LoadRecords(QuoteBytes body, size_t head, size_t size, Load load) {
  std::vector<T> out;
  // The body must be at least `head` bytes long, or the unsigned subtraction wraps; callers check
  // this or pass 0. A partial record at the end is dropped: with head 10 and size 20, a 75-byte
  // body gives 65 / 20 = 3 records and 5 bytes are ignored.
  const size_t n = (body.size() - head) / size;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) out.push_back(load(body.data() + head + i * size));
  return out;
}

// Required fields are checked here rather than by the library, which would
// log every malformed message from the server.
template <class Msg>
bool Parse(Msg& msg, QuoteBytes bytes) {
  return msg.ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size())) && msg.IsInitialized();
}

// The compressed form: unzip, then the reader of the plain body.
template <class T>
QuoteRead<T> Unzipped(QuoteBytes body, QuoteRead<T> (*read)(QuoteBytes)) {
  auto plain = UnzipQuoteBody(body);
  if (!plain) return QuoteFailure<T>(plain.error);
  // The reader sees a view of plain.value, which is freed on return, so what it gives back must
  // own its data.
  return read(plain.value);
}

template <class T>
QuoteRead<SlQuoteContent> Widen(QuoteRead<T> read) {
  // Keeps the reader's own error code, so the reason for a failure survives the change of type.
  if (!read) return QuoteFailure<SlQuoteContent>(read.error);
  return {EQuoteError::None, SlQuoteContent(std::move(read.value))};
}

}  // namespace

const char* QuoteErrorName(EQuoteError error) {
  switch (error) {
    case EQuoteError::None: return "none";
    case EQuoteError::Truncated: return "truncated";
    case EQuoteError::ShortBody: return "short body";
    case EQuoteError::ZipTooShort: return "compressed body too short";
    case EQuoteError::ZipSize: return "stated size out of range";
    case EQuoteError::ZipData: return "bad zlib data";
    case EQuoteError::NotRead: return "not read";
  }
  // Only a value outside the enum gets here.
  return "?";
}

QuoteRead<SQuotePacketView> SplitQuotePacket(QuoteBytes packet) {
  if (packet.size() < kPkgHeadSize) return QuoteFailure<SQuotePacketView>(EQuoteError::Truncated);
  const uint32_t length = LoadU32(packet.data());
  // The length counts the body without the head. A value with the top bit set is refused as
  // negative, and the subtraction cannot wrap because of the check above. Bytes after the stated
  // length are left out of the view.
  if (static_cast<int32_t>(length) < 0 || length > packet.size() - kPkgHeadSize)
    return QuoteFailure<SQuotePacketView>(EQuoteError::Truncated);
  return {EQuoteError::None, {static_cast<char>(packet[4]), packet.subspan(kPkgHeadSize, length)}};
}

QuoteRead<std::vector<uint8_t>> UnzipQuoteBody(QuoteBytes body) {
  using Result = std::vector<uint8_t>;
  // Four bytes of stated size and at least one byte of zlib data.
  if (body.size() < 5) return QuoteFailure<Result>(EQuoteError::ZipTooShort);
  const uint32_t stated = LoadU32(body.data());
  if (stated == 0 || stated > kQuoteUnzipCeiling) return QuoteFailure<Result>(EQuoteError::ZipSize);
  // Deflate never shrinks data by more than about 1032 to 1, so a short
  // stream that states a huge size gets no more room than it could fill.
  const uint64_t reachable = uint64_t{body.size() - 4} * 1032 + 64;
  // A 14-byte body that states 50000, if the ceiling permits that, has 10 bytes of stream, so
  // reachable is 10 * 1032 + 64 = 10384 and that much is allocated.
  Result out(static_cast<size_t>(std::min<uint64_t>(stated, reachable)));
  uLongf produced = out.size();
  // The stated size acts as an upper bound: a stream that unpacks to more than the buffer fails
  // here as ZipData.
  if (uncompress(out.data(), &produced, body.data() + 4, body.size() - 4) != Z_OK)
    return QuoteFailure<Result>(EQuoteError::ZipData);
  // A stream that holds nothing carries no records, whatever size it states.
  if (produced == 0) return QuoteFailure<Result>(EQuoteError::ZipData);
  // A stream may yield less than it states; trimming keeps the unused zero bytes from being read
  // as records.
  out.resize(produced);
  return {EQuoteError::None, std::move(out)};
}

QuoteRead<SQuoteListPage> ReadQuoteList(QuoteBytes body) {
  if (body.size() < kListHeadSize) return QuoteFailure<SQuoteListPage>(EQuoteError::ShortBody);
  SQuoteListPage page;
  // Offset 4 is also where QuoteListRequestBody puts the first row.
  page.uiFirstRow = LoadU16(body.data() + 4);
  page.rows = LoadRecords<stuQuoteData>(body, kListHeadSize, kQuoteDataSize, LoadQuoteData);
  return {EQuoteError::None, std::move(page)};
}
QuoteRead<SQuoteListPage> ReadQuoteListZip(QuoteBytes body) { return Unzipped(body, ReadQuoteList); }

std::optional<stuQuoteData> ReadQuoteSnapshot(QuoteBytes bytes) {
  // Reads one record from the front; further bytes are ignored.
  if (bytes.size() < kQuoteDataSize) return std::nullopt;
  return LoadQuoteData(bytes.data());
}

QuoteRead<std::vector<stuQuoteData>> ReadQuoteRecords(QuoteBytes body) {
  // Has no failure case: a body shorter than one record gives an empty vector with error None.
  return {EQuoteError::None, LoadRecords<stuQuoteData>(body, 0, kQuoteDataSize, LoadQuoteData)};
}

QuoteRead<std::vector<stuQuoteDepth>> ReadDepthRecords(QuoteBytes body) {
  return {EQuoteError::None, LoadRecords<stuQuoteDepth>(body, 0, kQuoteDepthSize, LoadQuoteDepth)};
}

QuoteRead<SMarketSetup> ReadMarketSetup(QuoteBytes body) {
  SMarketSetup setup;
  setup.bParsed = Parse(setup.goods, body);
  // A failed parse can leave the message partly filled, so it is emptied. The read itself still
  // succeeds, and the caller must look at bParsed.
  if (!setup.bParsed) setup.goods.Clear();
  return {EQuoteError::None, std::move(setup)};
}
QuoteRead<SMarketSetup> ReadMarketSetupZip(QuoteBytes body) { return Unzipped(body, ReadMarketSetup); }

QuoteRead<SDealDetails> ReadDealDetails(QuoteBytes body) {
  if (body.size() < kTickHeadSize) return QuoteFailure<SDealDetails>(EQuoteError::ShortBody);
  SDealDetails deals;
  deals.head = LoadTickHead(body.data());
  // The head stays usable even when the details after it do not parse.
  deals.bParsed = Parse(deals.details, body.subspan(kTickHeadSize));
  if (!deals.bParsed) deals.details.Clear();
  return {EQuoteError::None, std::move(deals)};
}
QuoteRead<SDealDetails> ReadDealDetailsZip(QuoteBytes body) { return Unzipped(body, ReadDealDetails); }

namespace {
// Uses 21 bytes (8 + 1 + 4 + 8), so the item size given to ReadTickItems must not be smaller.
stuTickItem LoadTick(const uint8_t* p) { return {LoadI64(p), p[8], LoadU32(p + 9), LoadF64(p + 13)}; }

// itemSize is the stride from one record to the next. Both kinds of item begin with the same tick
// fields, and whatever follows them in a record is skipped.
QuoteRead<STickSeries> ReadTickItems(QuoteBytes body, size_t itemSize) {
  if (body.size() < kTickHeadSize) return QuoteFailure<STickSeries>(EQuoteError::ShortBody);
  STickSeries series;
  series.head = LoadTickHead(body.data());
  series.ticks = LoadRecords<stuTickItem>(body, kTickHeadSize, itemSize, LoadTick);
  return {EQuoteError::None, std::move(series)};
}
// Fixes the item size so that the function has the one-argument form Unzipped takes.
QuoteRead<STickSeries> ReadStkDataTicks(QuoteBytes body) { return ReadTickItems(body, kStkDataSize); }

// code[9], decimals, period: the head of 'l', 'L' and 'g'.
template <class Series>
Series LoadBarHead(const uint8_t* p) {
  Series s;
  s.strCode = LoadCodeText(p);
  s.cDecimals = p[9];
  s.uiPeriod = LoadU16(p + 10);
  return s;
}

// Reads 40 bytes: an 8-byte field, four of 4 bytes and two of 8.
stuKLineItem LoadKLine(const uint8_t* p) {
  return {LoadI64(p), LoadU32(p + 8), LoadU32(p + 12), LoadU32(p + 16), LoadU32(p + 20), LoadI64(p + 24),
          LoadF64(p + 32)};
}
stuKDataItem LoadKData(const uint8_t* p) {
  return {LoadU32(p), LoadU32(p + 4), LoadU32(p + 8), LoadU32(p + 12), LoadI32(p + 16)};
}
}  // namespace

QuoteRead<STickSeries> ReadTicks(QuoteBytes body) { return ReadTickItems(body, kTickDepthItemSize); }
// The compressed ticks use the kStkDataSize stride, unlike the plain ones, so this must not unzip
// into ReadTicks.
QuoteRead<STickSeries> ReadTicksZip(QuoteBytes body) { return Unzipped(body, ReadStkDataTicks); }

QuoteRead<SKLineSeries> ReadKLines(QuoteBytes body) {
  // This check has to come before LoadRecords, which subtracts the head size from the body size.
  if (body.size() < kBarHeadSize) return QuoteFailure<SKLineSeries>(EQuoteError::ShortBody);
  auto series = LoadBarHead<SKLineSeries>(body.data());
  series.bars = LoadRecords<stuKLineItem>(body, kBarHeadSize, kKLineItemSize, LoadKLine);
  return {EQuoteError::None, std::move(series)};
}
QuoteRead<SKLineSeries> ReadKLinesZip(QuoteBytes body) { return Unzipped(body, ReadKLines); }

QuoteRead<SKDataSeries> ReadKData(QuoteBytes body) {
  if (body.size() < kBarHeadSize) return QuoteFailure<SKDataSeries>(EQuoteError::ShortBody);
  auto series = LoadBarHead<SKDataSeries>(body.data());
  series.bars = LoadRecords<stuKDataItem>(body, kBarHeadSize, kKDataItemSize, LoadKData);
  return {EQuoteError::None, std::move(series)};
}

QuoteRead<std::vector<stuStkDataItem>> ReadStkData(QuoteBytes body) {
  // Has no head: each record is two 4-byte values starting at byte 0, and an empty body gives an
  // empty list.
  return {EQuoteError::None, LoadRecords<stuStkDataItem>(body, 0, kStkDataItemSize, [](const uint8_t* p) {
            return stuStkDataItem{LoadU32(p), LoadI32(p + 4)};
          })};
}

QuoteRead<STrendSeries> ReadTrend(QuoteBytes body) {
  if (body.size() < kTrendHeadSize) return QuoteFailure<STrendSeries>(EQuoteError::ShortBody);
  STrendSeries trend;
  trend.strCode = LoadCodeText(body.data());
  trend.iDayTime = LoadI64(body.data() + 9);
  trend.uiBasePrice = LoadU32(body.data() + 17);
  // The points follow the fixed head as one protobuf message; code, time and base price are kept
  // if it does not parse.
  trend.bParsed = Parse(trend.points, body.subspan(kTrendHeadSize));
  if (!trend.bParsed) trend.points.Clear();
  return {EQuoteError::None, std::move(trend)};
}
QuoteRead<STrendSeries> ReadTrendZip(QuoteBytes body) { return Unzipped(body, ReadTrend); }

QuoteRead<SMultiDayTrend> ReadMultiDayTrend(QuoteBytes body) {
  if (body.size() < kMultiTrendHeadSize) return QuoteFailure<SMultiDayTrend>(EQuoteError::ShortBody);
  SMultiDayTrend trend;
  trend.strCode = LoadCodeText(body.data());
  trend.bParsed = Parse(trend.days, body.subspan(kMultiTrendHeadSize));
  if (!trend.bParsed) trend.days.Clear();
  return {EQuoteError::None, std::move(trend)};
}

QuoteRead<int64_t> ReadServerTime(QuoteBytes body) {
  // Only the first 8 bytes are used; a longer body is accepted.
  if (body.size() < 8) return QuoteFailure<int64_t>(EQuoteError::ShortBody);
  return {EQuoteError::None, LoadI64(body.data())};
}

QuoteRead<SlQuotePacket> ReadQuotePacket(QuoteBytes packet) {
  auto split = SplitQuotePacket(packet);
  if (!split) return QuoteFailure<SlQuotePacket>(split.error);
  const QuoteBytes body = split.value.body;
  QuoteRead<SlQuoteContent> content;
  // Case matters: a capital letter is the compressed form of its small letter, while 'z' is the
  // compressed market setup of 'p' and 'q'. Types that share a case share a body layout, and the
  // type returned with the content is what tells them apart.
  switch (split.value.type) {
    case 'i': content = Widen(ReadQuoteList(body)); break;
    case 'I': content = Widen(ReadQuoteListZip(body)); break;
    case 'm': case 'n': case 'o': case 'r': content = Widen(ReadQuoteRecords(body)); break;
    case 'x': content = Widen(ReadDepthRecords(body)); break;
    case 'p': case 'q': content = Widen(ReadMarketSetup(body)); break;
    case 'z': content = Widen(ReadMarketSetupZip(body)); break;
    case 's': content = Widen(ReadDealDetails(body)); break;
    case 'S': content = Widen(ReadDealDetailsZip(body)); break;
    case 'h': content = Widen(ReadTicks(body)); break;
    case 'H': content = Widen(ReadTicksZip(body)); break;
    case 'l': content = Widen(ReadKLines(body)); break;
    case 'L': content = Widen(ReadKLinesZip(body)); break;
    case 'g': content = Widen(ReadKData(body)); break;
    case 'a': content = Widen(ReadStkData(body)); break;
    case 't': case 'u': content = Widen(ReadTrend(body)); break;
    case 'T': content = Widen(ReadTrendZip(body)); break;
    case 'v': content = Widen(ReadMultiDayTrend(body)); break;
    case 'w': content = Widen(ReadServerTime(body)); break;
    // The answer's body is not looked at; its arrival is the whole content.
    case 'y': content = {EQuoteError::None, SSubscribeAnswer{}}; break;
    // An unknown type is reported as NotRead, which differs from a damaged packet.
    default: return QuoteFailure<SlQuotePacket>(EQuoteError::NotRead);
  }
  if (!content) return QuoteFailure<SlQuotePacket>(content.error);
  return {EQuoteError::None, {split.value.type, std::move(content.value)}};
}
