/*
 * Builds the byte bodies of the chart's data requests. Each function chains calls on a temporary
 * Writer, which appends fields in call order, so that order is the wire layout. Numbers go out low
 * byte first, and the code always fills nine bytes, which keeps each request's length fixed.
 */
#include "charts/ChartRequests.h"

#include <algorithm>
#include <cstddef>

namespace {

struct Writer {
  std::vector<uint8_t> bytes;
  Writer& U8(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  // n of at most 8 bytes.
  Writer& Le(uint64_t v, int n) {
    // Only the low n bytes are sent, so a count of 70000 cast to 16 bits goes out as 4464.
    for (int i = 0; i < n; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  Writer& Zero(int n) {
    bytes.insert(bytes.end(), size_t(n), 0);
    return *this;
  }
  // The 9-byte code field, cut and zero-padded.
  Writer& Code(const std::string& wire) {
    // A six-byte code gets three zeros; one of nine or more bytes fills the field with no
    // terminator.
    size_t n = std::min<size_t>(wire.size(), 9);
    bytes.insert(bytes.end(), wire.begin(), wire.begin() + std::ptrdiff_t(n));
    return Zero(int(9 - n));
  }
};

}  // namespace

namespace ChartRequest {

std::vector<uint8_t> Packet(const std::string& wireCode, char type, int period, int count, int flag) {
  // Only the low byte of the period survives, sign-extended: 200 is sent as C8 FF here, but as C8
  // 00 by KLines.
  int16_t p = int16_t(int8_t(period));
  return Writer{}
      .Le(15, 4)
      .U8(uint8_t(type))
      .Code(wireCode)
      .Le(uint16_t(p), 2)
      .Le(uint16_t(flag), 2)
      .Le(uint16_t(count), 2)
      .bytes;
}

std::vector<uint8_t> Ticks(const std::string& wireCode, int count) {
  return Writer{}.Code(wireCode).Zero(2).Zero(2).Le(uint16_t(count), 2).bytes;
}

std::vector<uint8_t> KLines(const std::string& wireCode, int period, int held, int count) {
  return Writer{}.Code(wireCode).Le(uint16_t(int16_t(period)), 2).Le(uint16_t(held), 2).Le(uint16_t(count), 2).bytes;
}

std::vector<uint8_t> TimeShare(const std::string& wireCode) { return Writer{}.Code(wireCode).Zero(12).bytes; }

std::vector<uint8_t> MultiDay(const std::string& wireCode, int days) {
  return Writer{}.Code(wireCode).Le(uint32_t(days), 4).Zero(4).bytes;
}

std::vector<uint8_t> DayTicks(const std::string& wireCode) { return Writer{}.Zero(3).Code(wireCode).bytes; }

// Same 21-byte length as TimeShare, and identical to it when seconds is 0.
std::vector<uint8_t> HistoryTimeShare(const std::string& wireCode, int64_t seconds) {
  return Writer{}.Code(wireCode).Le(uint64_t(seconds), 8).Zero(4).bytes;
}

std::vector<uint8_t> DealList(const std::string& wireCode, uint8_t decimals) {
  return Writer{}.U8(decimals).Zero(2).Code(wireCode).bytes;
}

}  // namespace ChartRequest
