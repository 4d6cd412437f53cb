// The account opening's share of the session: the server's reference data
// (50018), the branch banks (50022) and the result (50020), handed to the
// open account-opening wizard, and the three requests it sends. Texts are
// UTF-8 except the FTP address and account, which stay the server's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "base/CriticalSection.h"
#include "session/SendResult.h"
#include "session/commands/SpotTickets.h"

class CDataProcess;
namespace QX::TRADE::OUTSTRUCT_PROTO {
class OutRegisterMessageRes;
}

struct stuChannelBanks {
  int32_t eChannel = 0;
  std::string ssChannelName;
  std::map<std::string, std::string> banks;  // bank name -> bank code
};

struct stuRegisterInfo {
  std::string kaihuurl, touziurl, fengxianurl;  // agreement, investor notice, risk disclosure
  std::string ftpurl, ftpusername, ftpuserpwd;
  std::map<std::string, stuChannelBanks> channels;                      // by channel name
  std::map<std::string, std::map<std::string, std::string>> provinces;  // province -> cities
  // The remote names of the four photos, filled by the wizard (GBK bytes).
  std::string strPhotoR, strPhotoW, strPhotoH, strPhotoC;
};

void ConvertRegisterInfo(const QX::TRADE::OUTSTRUCT_PROTO::OutRegisterMessageRes& msg, stuRegisterInfo& info);

// The shown bank, province and city of the wizard, trimmed.
struct stuBranchChoice {
  std::string strBank, strProvince, strCity;
};

// Whether a branch-bank answer belongs to the wizard's current choice: the
// same bank (letter case ignored) and a city that is the chosen one or
// occurs in it. The answer names no province.
bool BranchAnswerMatches(const std::string& answerBank, const std::string& answerCity,
                         const stuBranchChoice& choice);

// What the wizard offers the session. Called on the trade hand-off thread.
class CRegistrationDialog {
 public:
  virtual ~CRegistrationDialog() = default;
  virtual void OnRegisterMessage(const stuRegisterInfo& info) = 0;
  virtual stuBranchChoice CheckBranchReply() = 0;
  virtual void FillBranchBanks(const std::map<std::string, std::string>& branches) = 0;
  virtual void ShowDone(bool success, const std::string& text) = 0;
};

class CRegistrationDesk {
 public:
  static CRegistrationDesk& Instance();

  // The wizard "dlg_UserRegist" while it runs. Unregistering waits for a
  // call into it that is in flight.
  void RegisterDialog(CRegistrationDialog* dialog);
  void UnregisterDialog(CRegistrationDialog* dialog);

  // The answers 50018, 50020 and 50022 (error code 0); false for any other frame.
  bool OnTradeMessage(const uint8_t* packet, std::size_t length);

  // 50017 with the agent, identity number and mobile number (UTF-8).
  static E_SendResult SendRegisterMessage(CDataProcess& session, const std::string& agent,
                                          const std::string& idCode, const std::string& mobile);
  // 50021; nothing is sent (and Sent said) unless all three are given.
  static E_SendResult SendBranchBank(CDataProcess& session, const stuBranchChoice& choice);
  static E_SendResult SendRegisterUser(CDataProcess& session,
                                       const stuUserRegistration& registration);

 private:
  base::CriticalSection m_cs;  // held across a call into the wizard
  CRegistrationDialog* m_pDialog = nullptr;
};
