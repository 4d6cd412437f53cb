// Account opening of the issue market: the reference data the exchange sends
// for the sign-up dialog, and what the store needs of that dialog while it
// is open ("dlg_UserRegist").
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "session/sl/Registration.h"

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
