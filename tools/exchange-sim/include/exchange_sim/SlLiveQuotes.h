// The issue market's quotes as the day goes on: every listed goods trades a
// deal at each step, its last price walking around the previous close, its
// high, low, volume and turnover growing, its five-level book following the
// price, and its volume ratio (量比) measured as the pace of the day's volume
// against the goods' average pace of the days before.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "exchange_sim/SlQuoteMarket.h"

namespace exsim {

class SlLiveQuotes {
 public:
  // Starts from the market's snapshots; `now` (seconds since 1970) places
  // the day so far, whose volume the goods are given at their own pace.
  SlLiveQuotes(const SlQuoteMarket& market, int64_t now);

  // One deal of every listed goods at `now`.
  void Step(int64_t now);
  std::optional<SlSnapshot> Snapshot(const std::string& code) const;

  // The volume ratio in hundredths: the day's volume per trading minute so
  // far over the average volume per trading minute of the days before.
  static uint32_t VolumeRatio(double volume, double minutes, double averageMinuteVolume);
  // Trading minutes of the goods' sessions between its day's start and `now`, at least 1.
  static double MinutesTraded(const SlGoods& g, int64_t now);
  // The average volume per trading minute of the days before the market's day.
  static double AverageMinuteVolume(const SlQuoteMarket& market, const SlGoods& g);

 private:
  struct Live {
    SlSnapshot snap;
    double averageMinuteVolume = 1;
    double pace = 1;  // the goods' day against its average
    uint32_t step = 1;
  };
  uint64_t Next();
  void Depth(Live& live);

  const SlQuoteMarket m_market;
  std::map<std::string, Live> m_live;
  uint64_t m_state = 0x2545f4914f6cdd1dULL;
};

}  // namespace exsim
