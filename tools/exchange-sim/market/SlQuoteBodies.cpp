/*
 * Encodes chart data as quote packet bodies and supplies the little-endian and goods-code helpers
 * they are built from. K-line bodies are purely fixed-width binary, while trend bodies put a short
 * binary head before a protobuf message. Framing and compression are left to the caller.
 */
#include "exchange_sim/SlQuoteBodies.h"

#include <algorithm>
#include <cstring>

#include "exchange_sim/AnswerBody.h"
#include "exchange_sim/SimPackets.h"
#include "qx_quote.pb.h"

namespace exsim {
namespace qproto = QX::TRADE::QUOTE_PROTO;

// Low byte first: 0x1234 goes out as 34 12.
void PutLe16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v));
  out.push_back(static_cast<char>(v >> 8));
}
void PutF64(std::string& out, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  PutLe64(out, bits);
}
// The field is always 9 bytes, zero-padded. A code of 9 or more characters fills it with no
// terminator.
void PutCode(std::string& out, const std::string& code) {
  char field[9] = {};
  std::memcpy(field, code.data(), std::min<size_t>(code.size(), 9));
  out.append(field, 9);
}
// Returns an empty string when fewer than 9 bytes remain, so callers need no length check of their
// own.
std::string CodeAt(const std::string& body, size_t offset) {
  if (body.size() < offset + 9) return {};
  const std::string field = body.substr(offset, 9);
  return field.substr(0, field.find('\0'));
}

namespace {

void FillPoints(qproto::SL_TDateRes& res, const std::vector<SlBar>& points, int64_t day) {
  res.set_uitime(day);
  for (const SlBar& p : points) {
    auto* item = res.add_sltdate();
    item->set_uitime(p.time);
    item->set_uiopen(static_cast<int32_t>(p.open));
    item->set_uiclose(static_cast<int32_t>(p.close));
    item->set_uihigh(static_cast<int32_t>(p.high));
    item->set_uilow(static_cast<int32_t>(p.low));
    item->set_uiturnoverfunds(p.amount);
    item->set_dbtrunoverqty(p.volume);
  }
}

}  // namespace

// Bars run open, high, low, close, time, unlike SlQuoteEngine::KLines, which puts close second and
// time first.
std::string SlKDataBody(const std::string& code, int decimals, uint16_t period,
                        const std::vector<SlBar>& bars) {
  std::string body;
  PutCode(body, code);
  body.push_back(static_cast<char>(decimals));
  PutLe16(body, period);
  for (const SlBar& b : bars) {
    PutLe32(body, b.open);
    PutLe32(body, b.high);
    PutLe32(body, b.low);
    PutLe32(body, b.close);
    PutLe32(body, static_cast<uint32_t>(b.time));
  }
  return body;
}

std::string SlTrendBody(const std::string& code, int64_t day, uint32_t base,
                        const std::vector<SlBar>& points) {
  std::string body;
  PutCode(body, code);
  PutLe64(body, static_cast<uint64_t>(day));
  PutLe32(body, base);
  qproto::SL_TDateRes res;
  FillPoints(res, points, day);
  return body + AnswerBody(res);
}

// Days are written in the order given.
std::string SlMultiDayTrendBody(const std::string& code, const std::vector<SlTrendDay>& days) {
  std::string body;
  PutCode(body, code);
  body.append(8, '\0');
  qproto::SL_MultTDateRes res;
  for (const SlTrendDay& day : days) FillPoints(*res.add_slmulttdate(), day.points, day.start);
  return body + AnswerBody(res);
}

}  // namespace exsim
