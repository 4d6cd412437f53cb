// Readers of the quote link's issue-market packets and of the spot chart's
// 'a' and 'g': free functions over the received bytes that return the decoded
// packet or the reason it was dropped. Every length is checked against the
// bytes present; a record count is (length - head) / record size, rounded
// down, so bytes that do not fill a whole record are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "qx_quote.pb.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/quote/QuoteRead.h"
#include "session/quote/QuoteRecords.h"

// A whole packet split into its type and its body of exactly L bytes.
struct SQuotePacketView {
  char type = 0;
  QuoteBytes body;
};
QuoteRead<SQuotePacketView> SplitQuotePacket(QuoteBytes packet);

// The body of a compressed packet: stated size U (unsigned 32-bit), then a
// zlib stream. The result is what zlib returned, never more than U bytes.
QuoteRead<std::vector<uint8_t>> UnzipQuoteBody(QuoteBytes body);

// 'i' / 'I': one page of the quote list.
struct SQuoteListPage {
  uint16_t uiFirstRow = 0;
  std::vector<stuQuoteData> rows;
};
QuoteRead<SQuoteListPage> ReadQuoteList(QuoteBytes body);
QuoteRead<SQuoteListPage> ReadQuoteListZip(QuoteBytes body);

// 'm', 'n', 'o', 'r': snapshots without a head.
QuoteRead<std::vector<stuQuoteData>> ReadQuoteRecords(QuoteBytes body);
// One snapshot from the first 218 bytes; nothing when fewer are given.
std::optional<stuQuoteData> ReadQuoteSnapshot(QuoteBytes bytes);
// 'x': depth records.
QuoteRead<std::vector<stuQuoteDepth>> ReadDepthRecords(QuoteBytes body);

// 'p', 'q' / 'z': the market set-up or a goods update. A body that does not
// parse is no error: the caller still runs the steps that follow the parse.
struct SMarketSetup {
  QX::TRADE::OUTSTRUCT_PROTO::SLOutHisQuoteGoods goods;
  bool bParsed = false;
};
QuoteRead<SMarketSetup> ReadMarketSetup(QuoteBytes body);
QuoteRead<SMarketSetup> ReadMarketSetupZip(QuoteBytes body);

// 's' / 'S': deal details after the tick head.
struct SDealDetails {
  stuTickHead head;
  QX::TRADE::QUOTE_PROTO::SL_QuoteDetailRes details;
  bool bParsed = false;
};
QuoteRead<SDealDetails> ReadDealDetails(QuoteBytes body);
QuoteRead<SDealDetails> ReadDealDetailsZip(QuoteBytes body);

// 'h' (157-byte items) / 'H' (37-byte items): ticks after the tick head.
struct STickSeries {
  stuTickHead head;
  std::vector<stuTickItem> ticks;
};
QuoteRead<STickSeries> ReadTicks(QuoteBytes body);
QuoteRead<STickSeries> ReadTicksZip(QuoteBytes body);

// 'l' / 'L': K-line bars after code, decimals and period.
struct SKLineSeries {
  std::string strCode;
  uint8_t cDecimals = 0;
  uint16_t uiPeriod = 0;
  std::vector<stuKLineItem> bars;
};
QuoteRead<SKLineSeries> ReadKLines(QuoteBytes body);
QuoteRead<SKLineSeries> ReadKLinesZip(QuoteBytes body);

// 't', 'u' / 'T': one day's time-share.
struct STrendSeries {
  std::string strCode;
  int64_t iDayTime = 0;
  uint32_t uiBasePrice = 0;  // ticks; 0 = none
  QX::TRADE::QUOTE_PROTO::SL_TDateRes points;
  bool bParsed = false;
};
QuoteRead<STrendSeries> ReadTrend(QuoteBytes body);
QuoteRead<STrendSeries> ReadTrendZip(QuoteBytes body);

// 'v': several days of time-share.
struct SMultiDayTrend {
  std::string strCode;
  QX::TRADE::QUOTE_PROTO::SL_MultTDateRes days;
  bool bParsed = false;
};
QuoteRead<SMultiDayTrend> ReadMultiDayTrend(QuoteBytes body);

// 'w': the server time; read only when its 8 bytes are there.
QuoteRead<int64_t> ReadServerTime(QuoteBytes body);

// Any packet of the types above, whole (head included), by its type.
struct SSubscribeAnswer {};
using SlQuoteContent =
    std::variant<SQuoteListPage, std::vector<stuQuoteData>, std::vector<stuQuoteDepth>, SMarketSetup, SDealDetails,
                 STickSeries, SKLineSeries, SKDataSeries, std::vector<stuStkDataItem>, STrendSeries, SMultiDayTrend,
                 int64_t, SSubscribeAnswer>;
struct SlQuotePacket {
  char type = 0;
  SlQuoteContent content;
};
QuoteRead<SlQuotePacket> ReadQuotePacket(QuoteBytes packet);
