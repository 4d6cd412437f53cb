#include "exchange_sim/SimBank.h"

#include <charconv>
#include <sstream>

#include "base/Gbk.h"
#include "exchange_sim/AnswerBody.h"
#include "exchange_sim/ExchangeSim.h"
#include "exchange_sim/SimPackets.h"
#include "qx_tradeserver_out_struct.pb.h"

namespace exsim {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;
namespace {

bool ParseNumber(const std::string& text, int64_t& out) {
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(text.data(), last, out);
  return ec == std::errc() && end == last;
}

}  // namespace

bool ParseBankLine(BankData& bank, const std::string& key, const std::string& value) {
  std::istringstream in(value);
  if (key == "allow_funds") {
    int64_t allow = 0;
    if (!ParseNumber(value, allow)) return false;
    bank.allowFunds = allow;
    return true;
  }
  if (key == "bank_funds") return ParseNumber(value, bank.bankFunds);
  if (key.rfind("bank_error.", 0) == 0) {
    int64_t id = 0, code = 0;
    if (!ParseNumber(key.substr(11), id) || !ParseNumber(value, code)) return false;
    bank.errors[static_cast<int32_t>(id)] = static_cast<int32_t>(code);
    return true;
  }
  if (key.rfind("channel.", 0) == 0) {
    MarketChannel channel;
    if (!(in >> channel.market >> channel.code >> channel.subAccount)) return false;
    if (channel.subAccount == "-") channel.subAccount.clear();
    std::getline(in >> std::ws, channel.name);
    bank.channels.push_back(channel);
    return channel.market >= 0 && channel.market <= 2 && !channel.name.empty();
  }
  return false;
}

void InstallBankHandlers(ExchangeSim& sim, const BankData& bank) {
  // Each request id with the id of its answer and the body of an accepted one.
  auto answer = [&sim, errors = bank.errors](int32_t requestId, int32_t answerId,
                                             std::function<std::string(const TradeFrame&)> body) {
    sim.SetTradeHandler(requestId, [=](const TradeFrame& r) -> std::vector<std::string> {
      if (auto it = errors.find(requestId); it != errors.end())
        return {MakeTradeFrame(answerId, r.userId, it->second, {})};
      return {MakeTradeFrame(answerId, r.userId, 0, body(r))};
    });
  };
  const int64_t allow = bank.allowFunds.value_or(0), funds = bank.bankFunds;
  for (auto [req, res] : {std::pair{80042, 80043}, {100055, 100056}, {200055, 200056}})
    answer(req, res, [allow](const TradeFrame&) {
      proto::OutAllowFundsRes a;
      a.set_iallowoutfunds(allow);
      return AnswerBody(a);
    });
  for (auto [req, res] : {std::pair{80084, 80085}, {200073, 200074}})
    answer(req, res, [funds](const TradeFrame& r) {
      proto::OutQueryZXBankFundsReq q;
      q.ParsePartialFromString(r.body);
      proto::OutQueryZXBankFundsRes a;
      a.set_ifunds(funds);
      a.set_echannel(q.echannel());
      return AnswerBody(a);
    });
  for (auto [req, res] : {std::pair{80100, 80101}, {200093, 200094}})
    answer(req, res, [](const TradeFrame& r) {
      proto::OutShortMessageReq q;
      q.ParsePartialFromString(r.body);
      proto::OutShortMessageRes a;
      a.set_echannel(q.echannel());
      a.set_iamount(q.iamount());
      return AnswerBody(a);
    });
  for (auto [req, res] : {std::pair{80011, 80012}, {100052, 100053}, {200038, 200039}})
    answer(req, res, [](const TradeFrame& r) {
      proto::OutInOutFundsApplyReq q;
      q.ParsePartialFromString(r.body);
      proto::OutInOutFundsApplyRes a;
      a.set_iuid(r.userId);
      proto::OutInOutFund* row = a.mutable_outinoutfunds();
      row->set_iuid(r.userId);
      row->set_iamount(q.iamount());
      row->set_einouttype(q.einoutfundstype());
      row->set_echannelid(q.echannel());
      return AnswerBody(a);
    });
  answer(80060, 80061, [](const TradeFrame& r) {
    proto::OutPCUserRegisterReq q;
    q.ParsePartialFromString(r.body);
    proto::OutPCUserRegisterRes a;
    a.set_szuseraccount(q.szuseraccount());
    a.set_iuid(90001);
    return AnswerBody(a);
  });
  answer(80062, 80063, [](const TradeFrame&) { return std::string(); });
}

}  // namespace exsim
