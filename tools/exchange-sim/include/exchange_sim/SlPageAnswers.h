// The simulated exchange's answers to the issue-market list pages: history
// orders, trades and positions, position details, fund flow, bank
// transfers and notices, each kept with the trading day it belongs to and
// answered for the days a request's range holds. Tests add the records.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "exchange_sim/ExchangeSim.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "qx_tradeserver_out_struct_sl.pb.h"

namespace exsim {

class SlPageAnswers {
 public:
  // Installs the handlers; construct it after SlTradeAnswers, whose empty
  // answers to the transfers and notice titles it replaces.
  explicit SlPageAnswers(ExchangeSim& sim);

  // Days are "YYYY-MM-DD". History queries (500011, 500013, 500015) answer these.
  void AddHistoryOrder(const std::string& day, const QX::TRADE::OUTSTRUCT_PROTO::SLOutOrder& order);
  void AddHistoryTrade(const std::string& day, const QX::TRADE::OUTSTRUCT_PROTO::SLOutTrades& trade);
  void AddHistoryPosition(const std::string& day, const QX::TRADE::OUTSTRUCT_PROTO::SLOutHoldDetail& position);
  // Position details: every one for the current query (200087), those of
  // the range for the history one (500019).
  void AddHoldDetail(const std::string& day, const QX::TRADE::OUTSTRUCT_PROTO::SLOutUserHoldDetail& detail);
  // Fund flow of a range (500007).
  void AddFundFlow(const std::string& day, const QX::TRADE::OUTSTRUCT_PROTO::OutUserFundFlow& flow);
  // Bank transfers: all for the current query (200061), those of the range for 500009.
  void AddTransfer(const std::string& day, const QX::TRADE::OUTSTRUCT_PROTO::OutInOutFund& transfer);
  // Notices: their titles answer 200063, each whole answers its 200065.
  void AddNotice(const QX::TRADE::OUTSTRUCT_PROTO::OutUserNotice& notice);

 private:
  using Day = std::tuple<int, int, int>;
  struct Range {
    bool valid = true;
    bool hasBegin = false, hasEnd = false;
    Day begin, end;
    bool Holds(const Day& day) const;
  };
  // The range of a request's begin and end texts; a text that is no date
  // makes the whole range invalid, and it answers nothing.
  static Range RangeOf(const std::string& begin, const std::string& end);
  static Day DayOf(const std::string& day);

  ExchangeSim& m_sim;
  std::mutex m_mutex;  // the records
  std::vector<std::pair<Day, QX::TRADE::OUTSTRUCT_PROTO::SLOutOrder>> m_orders;
  std::vector<std::pair<Day, QX::TRADE::OUTSTRUCT_PROTO::SLOutTrades>> m_trades;
  std::vector<std::pair<Day, QX::TRADE::OUTSTRUCT_PROTO::SLOutHoldDetail>> m_positions;
  std::vector<std::pair<Day, QX::TRADE::OUTSTRUCT_PROTO::SLOutUserHoldDetail>> m_details;
  std::vector<std::pair<Day, QX::TRADE::OUTSTRUCT_PROTO::OutUserFundFlow>> m_flows;
  std::vector<std::pair<Day, QX::TRADE::OUTSTRUCT_PROTO::OutInOutFund>> m_transfers;
  std::vector<QX::TRADE::OUTSTRUCT_PROTO::OutUserNotice> m_notices;
};

}  // namespace exsim
