/*
 * Reads the [registration] section of a text into a RegistrationData and answers three trade
 * requests from it. Request 50017 gets the links, the channels with their banks and the province
 * and city tree; 50021 gets the branches of one bank in one city; 50019 gets the configured
 * outcome of a registration. The SimRegistration object owns the data and its handlers capture
 * that object, so it has to outlive any request the simulator passes to them. Names are kept as
 * UTF-8 and turned into GBK while an answer is built.
 */
#include "exchange_sim/SimRegistration.h"

#include <sstream>

#include "base/Gbk.h"
#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SimText.h"
#include "qx_tradeserver_out_struct.pb.h"

namespace exsim {

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {
std::string Gbk(const std::string& utf8) { return base::Utf8ToGbk(utf8); }

// The partial form skips protobuf's check for unset required fields, so answers may leave fields
// out. User id and serial are taken from the request.
std::vector<std::string> Answer(const TradeFrame& request, int32_t id, const google::protobuf::MessageLite& msg) {
  std::string body;
  msg.SerializePartialToString(&body);
  return {MakeTradeFrame(id, request.userId, 0, body, request.serial)};
}
std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  // Pieces that are empty after trimming are dropped, so "a,,b," gives a and b, and an empty text
  // gives an empty list.
  for (std::string part; std::getline(in, part, by);)
    if (!TrimText(part).empty()) parts.push_back(TrimText(part));
  return parts;
}

// A false return refuses the line. Each >> takes one word, so a link or a name ends at the first
// whitespace.
bool ParseLine(RegistrationData& d, const std::string& key, const std::string& value) {
  std::istringstream in(value);
  if (key == "agreement") return static_cast<bool>(in >> d.agreementUrl);
  if (key == "investor") return static_cast<bool>(in >> d.investorUrl);
  if (key == "risk") return static_cast<bool>(in >> d.riskUrl);
  if (key == "ftp") return static_cast<bool>(in >> d.ftpUrl >> d.ftpUser >> d.ftpPassword);
  // The size test allows exactly one character after the dot: "channel.1" gives code '1', while
  // "channel.12" falls through to the final refusal.
  if (key.rfind("channel.", 0) == 0 && key.size() == 9) {
    RegistrationData::Channel c;
    c.code = key[8];
    std::string banks;
    if (!(in >> c.name)) return false;
    in >> banks;
    // A channel without a bank list is kept with no banks. The list was read as one word, so it
    // must not contain spaces.
    for (const std::string& bank : Split(banks, ',')) {
      // Only the first colon divides, so "01:A:B" gives code "01" and name "A:B".
      const size_t colon = bank.find(':');
      if (colon == std::string::npos) return false;
      c.banks.emplace_back(bank.substr(0, colon), bank.substr(colon + 1));
    }
    d.channels.push_back(c);
    return true;
  }
  if (key.rfind("province.", 0) == 0) {
    d.provinces[key.substr(9)] = Split(value, ',');
    return key.size() > 9;
  }
  if (key.rfind("branch.", 0) == 0) {
    d.branches[key.substr(7)] = Split(value, ',');
    // The rest of the key has to be bank|city, because the 50021 handler looks branches up by
    // exactly that joined string.
    return key.find('|') != std::string::npos;
  }
  return false;
}
}  // namespace

std::optional<RegistrationData> ParseRegistrationData(std::string_view text, std::string* error) {
  RegistrationData data;
  bool seen = false;
  if (error) error->clear();
  if (!ParseSection(text, "[registration]", [&](const std::string& key, const std::string& value) {
        return ParseLine(data, key, value);
      }, error, &seen) || !seen)
    return std::nullopt;
  return data;
}

SimRegistration::SimRegistration(ExchangeSim& sim, RegistrationData data) : m_sim(sim), m_data(std::move(data)) {
  m_sim.SetTradeHandler(50017, [this](const TradeFrame& r) {
    proto::OutRegisterMessageRes a;
    a.set_kaihuurl(m_data.agreementUrl);
    a.set_touziurl(m_data.investorUrl);
    a.set_fengxianurl(m_data.riskUrl);
    a.set_ftpurl(m_data.ftpUrl);
    a.set_ftpusername(m_data.ftpUser);
    a.set_ftpuserpwd(m_data.ftpPassword);
    for (const auto& c : m_data.channels) {
      auto* channel = a.add_channelbankmessages();
      // The character's own code becomes the enum value, so channel '1' goes out as 49.
      channel->set_echannel(static_cast<proto::E_Channel>(c.code));
      channel->set_sschannelname(Gbk(c.name));
      for (const auto& [code, name] : c.banks) {
        auto* bank = channel->add_bankmessages();
        bank->set_ssbankscode(code);
        bank->set_ssbanksname(Gbk(name));
      }
    }
    // Provinces name themselves with the code "1"; cities point at their
    // province's code. Codes count from 10 so they sort after "1".
    int code = 10;
    for (const auto& [province, cities] : m_data.provinces) {
      // One counter serves provinces and cities alike: a first province with two cities takes 10,
      // 11 and 12, and the next province takes 13.
      const std::string own = std::to_string(code++);
      auto* p = a.add_provincecityinfo();
      p->set_citycode(own);
      p->set_provincecode("1");
      p->set_provincename(Gbk(province));
      for (const std::string& city : cities) {
        auto* c = a.add_provincecityinfo();
        c->set_citycode(std::to_string(code++));
        c->set_provincecode(own);
        c->set_provincename(Gbk(city));
      }
    }
    return Answer(r, 50018, a);
  });
  m_sim.SetTradeHandler(50021, [this](const TradeFrame& r) {
    proto::OutBranchBankMessageReq q;
    q.ParsePartialFromString(r.body);
    proto::OutBranchBankMessageRes a;
    a.set_ssbankname(q.ssbankname());
    a.set_sscityname(q.sscityname());
    // The request carries GBK names and the keys are UTF-8, so both parts are converted before the
    // lookup. An unknown pair is still answered without an error, just with no branches.
    auto it = m_data.branches.find(base::GbkToUtf8(q.ssbankname()) + "|" + base::GbkToUtf8(q.sscityname()));
    if (it != m_data.branches.end())
      for (const std::string& branch : it->second) a.add_ssbranchbank(Gbk(branch));
    return Answer(r, 50022, a);
  });
  m_sim.SetTradeHandler(50019, [this](const TradeFrame& r) {
    proto::OutRegisterUserRes a;
    a.set_iregisteresult(m_data.result);
    // A negative result goes out alone, without sign number or passwords. The frame's own error
    // stays 0, since the outcome travels in the body.
    if (m_data.result >= 0) {
      a.set_ssignno(m_data.signNo);
      a.set_sloginpwd(m_data.loginPassword);
      a.set_sfundpwd(m_data.fundPassword);
    }
    return Answer(r, 50020, a);
  });
}

}  // namespace exsim
