// Account-opening answers: reference data, the sign-up result and branch banks.
#include "session/sl/SlRegister.h"

#include <strings.h>

#include "qx_tradeserver_out_struct.pb.h"
#include "session/ErrorTexts.h"
#include "session/SlDataStore.h"
#include "session/WireText.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

void ConvertRegisterInfo(const proto::OutRegisterMessageRes& m, stuRegisterInfo& info) {
  info = stuRegisterInfo{};
  info.kaihuurl = WireToText(m.kaihuurl());
  info.touziurl = WireToText(m.touziurl());
  info.fengxianurl = WireToText(m.fengxianurl());
  info.ftpurl = WireToText(m.ftpurl());
  info.ftpusername = WireToText(m.ftpusername());
  info.ftpuserpwd = m.ftpuserpwd();
  for (const auto& c : m.channelbankmessages()) {
    stuChannelBanks channel;
    channel.eChannel = static_cast<int32_t>(c.echannel());
    channel.ssChannelName = WireToText(c.sschannelname());
    for (const auto& bank : c.bankmessages()) channel.banks[WireToText(bank.ssbanksname())] = WireToText(bank.ssbankscode());
    info.channels[channel.ssChannelName] = std::move(channel);
  }
  // First the provinces (province code "1"), then the cities of those provinces.
  std::map<std::string, std::string> provinceByCode;
  for (const auto& p : m.provincecityinfo())
    if (p.provincecode() == "1") {
      provinceByCode[p.citycode()] = WireToText(p.provincename());
      info.provinces[WireToText(p.provincename())];
    }
  for (const auto& p : m.provincecityinfo()) {
    if (!(p.citycode() > std::string("1"))) continue;
    auto province = provinceByCode.find(p.provincecode());
    if (province == provinceByCode.end()) continue;
    const std::string city = WireToText(p.provincename());
    info.provinces[province->second][city] = city;
  }
}

void CSlDataStore::SetRegistDialog(std::shared_ptr<CSlRegistDialog> dialog) {
  std::lock_guard<std::mutex> lock(m_cs);
  m_pRegistDialog = std::move(dialog);
}

bool CSlDataStore::OnRegisterAnswer(int32_t msgId, const uint8_t* body, size_t size) {
  std::shared_ptr<CSlRegistDialog> dialog;
  {
    std::lock_guard<std::mutex> lock(m_cs);
    dialog = m_pRegistDialog;
  }
  switch (msgId) {
    case 50018: {
      proto::OutRegisterMessageRes res;
      stuRegisterInfo info;
      if (ParseBody(res, body, size)) ConvertRegisterInfo(res, info);
      if (dialog) dialog->OnRegisterMessage(info);
      return true;
    }
    case 50020: {
      // Carries the initial passwords: shown to the user once, never traced.
      proto::OutRegisterUserRes res;
      int flag = 0;
      std::string text;
      if (ParseBody(res, body, size)) {
        if (res.iregisteresult() < 0) {
          text = FormatServerError(static_cast<int>(res.iregisteresult()));
        } else {
          text = "提示:\r\n 注册签约号:" + WireToText(res.ssignno()) + " \r\n 登录密码:" + WireToText(res.sloginpwd()) +
                 " \r\n 资金密码:" + WireToText(res.sfundpwd());
          flag = 1;
        }
      }
      if (dialog) dialog->ShowDone(flag, text);
      return true;
    }
    case 50022: {
      proto::OutBranchBankMessageRes res;
      if (!ParseBody(res, body, size) || !dialog) return true;
      std::string bank, city;
      if (!dialog->CheckBranchReply(bank, city)) return true;
      // An answer to an earlier choice is left alone.
      if (strcasecmp(WireToText(res.ssbankname()).c_str(), bank.c_str()) != 0 ||
          city.find(WireToText(res.sscityname())) == std::string::npos)
        return true;
      std::map<std::string, std::string> branches;
      for (const std::string& b : res.ssbranchbank()) branches[WireToText(b)] = WireToText(b);
      dialog->FillBranchBanks(branches);
      return true;
    }
    default:
      return false;
  }
}
