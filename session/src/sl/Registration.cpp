/*
 * Builds the account registration requests and passes their parsed answers to the one dialog
 * currently registered. Requests leave through a CDataProcess session; answers come back through
 * OnTradeMessage, which converts the body and calls the dialog. The dialog pointer is the shared
 * state: m_cs guards it and stays held during the dialog calls, so UnregisterDialog waits until a
 * running call has ended.
 */
#include "session/sl/Registration.h"

#include <mutex>

#include "TradeFrame.h"
#include "TradeMsgId.h"
#include "base/Gbk.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "session/ErrorTexts.h"
#include "session/LtHistoryQueries.h"
#include "session/WireText.h"
#include "session/wire/TicketWire.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {

// Only ASCII capitals change. Bytes of multi-byte UTF-8 characters are 0x80 or above, so they pass
// through whole.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

}  // namespace

void ConvertRegisterInfo(const proto::OutRegisterMessageRes& msg, stuRegisterInfo& info) {
  info = stuRegisterInfo();
  info.kaihuurl = msg.kaihuurl();
  info.touziurl = msg.touziurl();
  info.fengxianurl = msg.fengxianurl();
  info.ftpurl = msg.ftpurl();
  info.ftpusername = msg.ftpusername();
  info.ftpuserpwd = msg.ftpuserpwd();
  for (const proto::ChannelBankMessage& c : msg.channelbankmessages()) {
    stuChannelBanks channel;
    channel.eChannel = c.echannel();
    channel.ssChannelName = WireToText(c.sschannelname());
    for (const proto::BankMessage& b : c.bankmessages())
      channel.banks[WireToText(b.ssbanksname())] = WireToText(b.ssbankscode());
    // The name is still intact as the key, since std::move is only a cast and the move happens in
    // the assignment. A repeated channel name replaces the earlier channel.
    info.channels[channel.ssChannelName] = std::move(channel);
  }
  // Provinces name themselves with the code "1"; their cities point at the
  // province's own code.
  std::map<std::string, std::string> provinceByCode;
  for (const proto::ProvinceCityMessage& p : msg.provincecityinfo()) {
    if (p.provincecode() != "1") continue;
    const std::string name = WireToText(p.provincename());
    provinceByCode[p.citycode()] = name;
    // The bare index creates the entry, so a province without cities is listed too.
    info.provinces[name];
  }
  // A second pass is needed because a city may stand before its province in the message. With a
  // province row (provincecode "1", citycode "110") and a city row (provincecode "110", citycode
  // "111"), the city lands under that province's name. Cities whose province is unknown are
  // skipped.
  for (const proto::ProvinceCityMessage& p : msg.provincecityinfo()) {
    // This compares text, not numbers: "1" and an empty code fail, while "110" passes because it
    // is longer.
    if (!(p.citycode() > std::string("1"))) continue;
    auto province = provinceByCode.find(p.provincecode());
    if (province == provinceByCode.end()) continue;
    const std::string city = WireToText(p.provincename());
    info.provinces[province->second][city] = city;
  }
}

// Banks must be equal apart from ASCII case, while the chosen city need only contain the answered
// one: the choice "北京市" accepts "北京", but not the reverse. An empty answered city is refused
// first, since find would match it in any text.
bool BranchAnswerMatches(const std::string& answerBank, const std::string& answerCity,
                         const stuBranchChoice& choice) {
  if (choice.strBank.empty() || choice.strCity.empty() || answerCity.empty()) return false;
  return Lower(answerBank) == Lower(choice.strBank) && choice.strCity.find(answerCity) != std::string::npos;
}

CRegistrationDesk& CRegistrationDesk::Instance() {
  static CRegistrationDesk desk;
  return desk;
}

void CRegistrationDesk::RegisterDialog(CRegistrationDialog* dialog) {
  std::lock_guard<base::CriticalSection> lock(m_cs);
  m_pDialog = dialog;
}

void CRegistrationDesk::UnregisterDialog(CRegistrationDialog* dialog) {
  std::lock_guard<base::CriticalSection> lock(m_cs);
  // A dialog that closes late must not clear the pointer of one registered after it.
  if (m_pDialog == dialog) m_pDialog = nullptr;
}

// Returns true for the three registration answers even when the body is unreadable or no dialog is
// open, and false for an unreadable frame or any other id.
bool CRegistrationDesk::OnTradeMessage(const uint8_t* packet, std::size_t length) {
  const std::optional<stuTradeFrame> frame = ReadTradeFrame(packet, length);
  if (!frame) return false;
  switch (frame->iMsgId) {
    case E_Msg_RegisterMessage_Res: {
      proto::OutRegisterMessageRes msg;
      stuRegisterInfo info;
      // If parsing fails, the dialog still gets its call, with an empty info.
      if (ParseTradeBody(*frame, msg)) ConvertRegisterInfo(msg, info);
      std::lock_guard<base::CriticalSection> lock(m_cs);
      if (m_pDialog != nullptr) m_pDialog->OnRegisterMessage(info);
      return true;
    }
    case E_Msg_RegisterUser_Res: {
      proto::OutRegisterUserRes msg;
      bool success = false;
      std::string text;
      if (ParseTradeBody(*frame, msg)) {
        if (msg.iregisteresult() < 0) {
          text = FormatServerError(static_cast<int>(msg.iregisteresult()));
        } else {
          success = true;
          text = "提示:\r\n 注册签约号:" + WireToText(msg.ssignno()) + " \r\n 登录密码:" + WireToText(msg.sloginpwd()) +
                 " \r\n 资金密码:" + WireToText(msg.sfundpwd());
        }
      }
      std::lock_guard<base::CriticalSection> lock(m_cs);
      if (m_pDialog != nullptr) m_pDialog->ShowDone(success, text);
      return true;
    }
    case E_Msg_BranchBank_Res: {
      proto::OutBranchBankMessageRes msg;
      if (!ParseTradeBody(*frame, msg)) return true;
      std::lock_guard<base::CriticalSection> lock(m_cs);
      if (m_pDialog == nullptr) return true;
      // The answer is checked against the choice the dialog reports now, so one for an earlier
      // bank or city is dropped.
      if (!BranchAnswerMatches(WireToText(msg.ssbankname()), WireToText(msg.sscityname()),
                               m_pDialog->CheckBranchReply()))
        return true;
      std::map<std::string, std::string> branches;
      for (const std::string& branch : msg.ssbranchbank()) {
        const std::string text = WireToText(branch);
        branches[text] = text;
      }
      m_pDialog->FillBranchBanks(branches);
      return true;
    }
    default:
      return false;
  }
}

E_SendResult CRegistrationDesk::SendRegisterMessage(CDataProcess& session, const std::string& agent,
                                                    const std::string& idCode,
                                                    const std::string& mobile) {
  proto::OutRegisterMessageReq req;
  req.set_ssagent(base::Utf8ToGbk(agent));
  req.set_ssidcode(base::Utf8ToGbk(idCode));
  req.set_ssmobile(base::Utf8ToGbk(mobile));
  return SendStoreTradeRequest(session, E_Msg_RegisterMessage_Req, &req, true);
}

E_SendResult CRegistrationDesk::SendBranchBank(CDataProcess& session,
                                               const stuBranchChoice& choice) {
  // An incomplete choice sends nothing and still reports Sent, so the result alone does not prove
  // that a request went out.
  if (choice.strBank.empty() || choice.strProvince.empty() || choice.strCity.empty())
    return E_SendResult::Sent;
  proto::OutBranchBankMessageReq req;
  req.set_ssbankname(base::Utf8ToGbk(choice.strBank));
  req.set_ssprovincename(base::Utf8ToGbk(choice.strProvince));
  req.set_sscityname(base::Utf8ToGbk(choice.strCity));
  return SendStoreTradeRequest(session, E_Msg_BranchBank_Req, &req, true);
}

E_SendResult CRegistrationDesk::SendRegisterUser(CDataProcess& session,
                                                 const stuUserRegistration& registration) {
  const auto req = ticket_wire::ToWire(registration);
  return SendStoreTradeRequest(session, E_Msg_RegisterUser_Req, &req, true);
}
