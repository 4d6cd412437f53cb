/*
 * Builds a quote market from configuration text and makes up its price data. ParseSlQuoteMarket
 * passes the entries of the [issue] section to ParseLine, which fills one SlQuoteMarket; entries
 * that refine a goods look it up by code, so they must follow the entry that adds it. Snapshot,
 * Deals, Bars and Trend compute their figures from the goods' fields, dayStart and their
 * arguments, with no clock or random numbers, so equal input gives equal answers.
 */
#include "exchange_sim/SlQuoteMarket.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "exchange_sim/SimText.h"

namespace exsim {
namespace {

std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  std::string part;
  while (std::getline(in, part, ','))
    if (!TrimText(part).empty()) parts.push_back(TrimText(part));
  return parts;
}

bool ValidCode(const std::string& code) { return !code.empty() && code.size() <= 9; }

bool ParseLine(SlQuoteMarket& m, const std::string& key, const std::string& value) {
  std::istringstream in(value);
  if (key == "day") return static_cast<bool>(in >> m.dayStart);
  if (key == "trend_days") return static_cast<bool>(in >> m.trendDays) && m.trendDays >= 0 && m.trendDays <= 30;
  if (key == "generate") {
    int count = 0;
    std::string prefix;
    if (!(in >> count >> prefix) || count < 0 || count > 9999 || prefix.size() > 5) return false;
    // Numbers start at 1 and are padded to four digits: prefix "SL" and count 2 give SL0001 and
    // SL0002. A prefix of at most 5 characters plus four digits stays within the 9 that ValidCode
    // allows and fits the buffer.
    for (int i = 1; i <= count; ++i) {
      SlGoods g;
      char code[16];
      std::snprintf(code, sizeof code, "%s%04d", prefix.c_str(), i);
      g.code = code;
      g.name = "商品" + std::to_string(i);
      g.showOrder = i;
      g.last = 1000 + static_cast<uint32_t>(i);
      m.goods.push_back(g);
    }
    return true;
  }
  if (key.rfind("goods.", 0) == 0) {
    SlGoods g;
    g.code = key.substr(6);
    if (!(in >> g.decimals >> g.showOrder >> g.issueStatus >> g.goodType >> g.last)) return false;
    // The name is whatever follows the five fields, so it may contain spaces.
    std::getline(in, g.name);
    g.name = TrimText(g.name);
    m.goods.push_back(g);
    return ValidCode(g.code) && g.decimals >= 0 && g.decimals <= 8;
  }
  if (key.rfind("label.", 0) == 0) {
    SlLabel label;
    std::string codes;
    const std::string id = key.substr(6);
    if (std::from_chars(id.data(), id.data() + id.size(), label.id).ec != std::errc()) return false;
    // Name and code list are read as single words, so neither may contain a space. The codes are
    // not checked against the goods.
    if (!(in >> label.showOrder >> label.name >> codes)) return false;
    label.codes = SplitCommas(codes);
    m.labels.push_back(label);
    return true;
  }
  if (key.rfind("delivery.", 0) == 0) {
    // delivery.<code> = <quantity per piece> <unit>
    for (SlGoods& g : m.goods) {
      if (g.code != key.substr(9)) continue;
      return static_cast<bool>(in >> g.deliveryConversion >> g.deliveryUnit) && g.deliveryConversion > 0;
    }
    return false;
  }
  if (key.rfind("stock.", 0) == 0) {
    // stock.<code> = <amount held in stock>
    for (SlGoods& g : m.goods) {
      if (g.code != key.substr(6)) continue;
      return static_cast<bool>(in >> g.balance) && g.balance >= 0;
    }
    return false;
  }
  if (key.rfind("sessions.", 0) == 0) {
    for (SlGoods& g : m.goods) {
      if (g.code != key.substr(9)) continue;
      // The new ranges replace earlier ones. They count minutes from dayStart, and Trend leaves
      // out the end minute: 570-690 gives 120 points, the first 9.5 hours into the day.
      g.sessions.clear();
      for (const std::string& pair : SplitCommas(value)) {
        long long b = 0, e = 0;
        if (std::sscanf(pair.c_str(), "%lld-%lld", &b, &e) != 2) return false;
        g.sessions.emplace_back(b, e);
      }
      return true;
    }
    return false;
  }
  return false;
}

uint32_t Step(uint32_t last) { return std::max<uint32_t>(1, last / 100); }
// Prices are unsigned, so a plain subtraction could wrap to a huge value; this stops at 0.
uint32_t Below(uint32_t v, uint32_t by) { return v > by ? v - by : 0; }

}  // namespace

// Returns a pointer into goods, valid until that vector is changed. The first of duplicate codes
// wins; an unknown code gives null.
const SlGoods* SlQuoteMarket::Find(std::string_view code) const {
  for (const SlGoods& g : goods)
    if (g.code == code) return &g;
  return nullptr;
}

std::vector<const SlGoods*> SlQuoteMarket::InShowOrder() const {
  std::vector<const SlGoods*> out;
  for (const SlGoods& g : goods) out.push_back(&g);
  std::stable_sort(out.begin(), out.end(),
                   [](const SlGoods* a, const SlGoods* b) { return a->showOrder < b->showOrder; });
  return out;
}

SlSnapshot SlQuoteMarket::Snapshot(const SlGoods& g) const {
  SlSnapshot s;
  // With a last price of 1000 the step is 10, so preClose and open are 990, high is 1010 and low
  // is 980.
  const uint32_t step = Step(g.last);
  s.time = static_cast<int32_t>(dayStart + 36000);
  s.code = g.code;
  s.preClose = Below(g.last, step);
  s.open = s.preClose;
  s.high = g.last + step;
  s.low = Below(g.last, 2 * step);
  s.last = g.last;
  s.curVolume = 10;
  s.tickKind = 1;
  s.volRatio = 12345;
  s.volume = 1000.5 + static_cast<double>(g.showOrder);
  s.amount = static_cast<int64_t>(g.last) * 1000 + 7;
  // Even slots go down from the last price and odd slots go up: with last 1000, depth[0] is 999,
  // depth[1] is 1001, depth[8] is 995 and depth[9] is 1005.
  for (int k = 0; k < 5; ++k) {
    s.depth[2 * k] = {Below(g.last, k + 1), 10.0 * (k + 1)};
    s.depth[2 * k + 1] = {g.last + k + 1, 20.0 * (k + 1) + 0.5};
  }
  return s;
}

std::vector<SlTick> SlQuoteMarket::Deals(const SlGoods& g) const {
  std::vector<SlTick> ticks;
  for (int k = 0; k < 5; ++k)
    ticks.push_back({dayStart + 34200 + 60 * k, static_cast<uint8_t>(k % 2), g.last + k, 1.5 * (k + 1)});
  return ticks;
}

std::vector<SlBar> SlQuoteMarket::Bars(const SlGoods& g, uint16_t period) const {
  // Period 100 means a day; other values are minutes, with 0 raised to 1 so that the bars do not
  // all share one time. Period 5 gives 300 seconds and bars from dayStart - 3000 to dayStart -
  // 300, oldest first.
  const int64_t seconds = period == 100 ? 86400 : int64_t{std::max<uint16_t>(period, 1)} * 60;
  std::vector<SlBar> bars;
  for (int k = 0; k < 10; ++k) {
    const uint32_t base = g.last + k;
    // The first bar has no volume, as a day bar of a goods not yet traded.
    bars.push_back({dayStart - (10 - k) * seconds, base, base + 1, base + 3, Below(base, 2), 100 * (k + 1),
                    static_cast<double>(k)});
  }
  return bars;
}

std::vector<SlBar> SlQuoteMarket::Trend(const SlGoods& g, int day) const {
  std::vector<SlBar> points;
  const int64_t start = dayStart - int64_t{day} * 86400;
  // The counter runs on across sessions, so volumes keep growing after a break while the price
  // cycles from last to last + 6. A goods without sessions yields no points.
  int i = 0;
  for (const auto& [begin, end] : g.sessions)
    for (int64_t minute = begin; minute < end; ++minute, ++i) {
      const uint32_t price = g.last + i % 7;
      points.push_back({start + minute * 60, price, price, price, price, 10 * i, static_cast<double>(i)});
    }
  return points;
}

std::optional<SlQuoteMarket> ParseSlQuoteMarket(std::string_view text, std::string* error) {
  SlQuoteMarket m;
  if (!ParseSection(text, "[issue]", [&](const std::string& key, const std::string& value) {
        return ParseLine(m, key, value);
      }, error))
    return std::nullopt;
  return m;
}

}  // namespace exsim
