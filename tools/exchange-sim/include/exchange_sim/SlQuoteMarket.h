// The quote side of the simulated issue market, read from the market text:
// goods with show order, status, type and prices; quote labels; and the
// series every goods derives from its prices (snapshot with five-level
// depth, deals, K-line bars per period, a day's time-share and several days
// of it). Derived values are plain functions of the text, so tests know them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace exsim {

struct SlGoods {
  std::string code;
  std::string name;  // UTF-8; GBK on the wire
  int decimals = 2;
  int64_t showOrder = 0;
  char issueStatus = '5';
  char goodType = '1';
  uint32_t last = 0;  // ticks
  int64_t balance = 1000;
  double agreeUnit = 1.0;
  double deliveryConversion = 0;  // quantity per delivered piece; 0 = not set
  std::string deliveryUnit;       // UTF-8
  std::vector<std::pair<int64_t, int64_t>> sessions{{570, 690}, {780, 900}};  // minutes of the day
};

struct SlLabel {
  int64_t id = 0;
  int64_t showOrder = 0;
  std::string name;  // UTF-8
  std::vector<std::string> codes;
};

// The wire fields of a snapshot, as the simulator fills them.
struct SlLevel {
  uint32_t price = 0;
  double volume = 0;
};
struct SlSnapshot {
  int32_t time = 0;
  std::string code;
  uint32_t preClose = 0, open = 0, high = 0, low = 0, last = 0;
  double curVolume = 0;
  uint8_t tickKind = 0;
  uint32_t volRatio = 0;
  double volume = 0;
  int64_t amount = 0;
  uint8_t levels = 5;
  SlLevel depth[10];  // bid 1, ask 1, ..., bid 5, ask 5
};

struct SlTick {
  int64_t time = 0;
  uint8_t kind = 0;
  uint32_t price = 0;
  double volume = 0;
};

struct SlBar {
  int64_t time = 0;
  uint32_t open = 0, close = 0, high = 0, low = 0;
  int64_t amount = 0;
  double volume = 0;
};

struct SlQuoteMarket {
  std::vector<SlGoods> goods;  // in the order of the text
  std::vector<SlLabel> labels;
  int64_t dayStart = 1700000000;  // the trading day, seconds since 1970
  int trendDays = 3;

  const SlGoods* Find(std::string_view code) const;
  // Goods in show order (equal orders keep the order of the text).
  std::vector<const SlGoods*> InShowOrder() const;

  SlSnapshot Snapshot(const SlGoods& g) const;
  std::vector<SlTick> Deals(const SlGoods& g) const;        // five deals of the day
  std::vector<SlBar> Bars(const SlGoods& g, uint16_t period) const;  // ten bars
  std::vector<SlBar> Trend(const SlGoods& g, int day) const;         // one point a trading minute; day 0 is today
};

// Section [issue]:
//   goods.<code> = <decimals> <show order> <status char> <type char> <last ticks> <name>
//   generate = <count> <code prefix>   (goods <prefix>0001.., show orders 1.., last 1000 + i)
//   label.<id> = <show order> <name> <code>[,<code>...]
//   day = <seconds since 1970>, trend_days = <n>
//   sessions.<code> = <begin minute>-<end minute>[,...]
//   stock.<code> = <amount in stock>
// Other sections are skipped. An empty market when the section is absent.
std::optional<SlQuoteMarket> ParseSlQuoteMarket(std::string_view text, std::string* error);

}  // namespace exsim
