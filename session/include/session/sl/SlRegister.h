// Account opening of the issue market: the reference data the exchange sends
// for the sign-up dialog, and what the store needs of that dialog while it
// is open ("dlg_UserRegist").
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace QX::TRADE::OUTSTRUCT_PROTO {
class OutRegisterMessageRes;
}

struct stuChannelBanks {
  int32_t eChannel = 0;
  std::string ssChannelName;
  std::map<std::string, std::string> banks;  // bank name -> bank code
};

struct stuRegisterInfo {
  std::string kaihuurl, touziurl, fengxianurl;
  // Where the photo upload goes; the account is the exchange's and reaches only the dialog.
  std::string ftpurl, ftpusername, ftpuserpwd;
  std::map<std::string, stuChannelBanks> channels;                       // by channel name
  std::map<std::string, std::map<std::string, std::string>> provinces;  // province -> its cities
};
void ConvertRegisterInfo(const QX::TRADE::OUTSTRUCT_PROTO::OutRegisterMessageRes& msg, stuRegisterInfo& info);

class CSlRegistDialog {
 public:
  virtual ~CSlRegistDialog() = default;
  virtual void OnRegisterMessage(const stuRegisterInfo& info) = 0;
  // The outcome of the sign-up: flag 1 with the issued numbers, else 0 and the reason.
  virtual void ShowDone(int flag, const std::string& text) = 0;
  // The bank and the city the user chose; false when there is no choice yet.
  virtual bool CheckBranchReply(std::string& bank, std::string& city) = 0;
  virtual void FillBranchBanks(const std::map<std::string, std::string>& branches) = 0;
};
