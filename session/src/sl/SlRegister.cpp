// Account-opening answers: reference data, the sign-up result and branch banks.
#include "session/sl/SlRegister.h"

#include <strings.h>

#include "qx_tradeserver_out_struct.pb.h"
#include "session/ErrorTexts.h"
#include "session/SlDataStore.h"
#include "session/WireText.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

void CSlDataStore::SetRegistDialog(std::shared_ptr<CSlRegistDialog> dialog) {
  std::lock_guard<std::mutex> lock(m_cs);
  m_pRegistDialog = std::move(dialog);
}

// Returns true for the three message ids it handles, even when the body does not parse or no
// dialog is open, and false for other ids. The dialog pointer is copied under the lock, so the
// dialog stays alive and is called without m_cs held.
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
      // If parsing fails, the dialog still gets its answer, with info as constructed.
      if (ParseBody(res, body, size)) ConvertRegisterInfo(res, info);
      if (dialog) dialog->OnRegisterMessage(info);
      return true;
    }
    case 50020: {
      // Carries the initial passwords: shown to the user once, never traced.
      proto::OutRegisterUserRes res;
      // Stays 0 on failure: a refusal adds the server's error text, an unreadable body leaves the
      // text empty.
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
      // The map sorts the branches by name and merges repeated ones.
      for (const std::string& b : res.ssbranchbank()) branches[WireToText(b)] = WireToText(b);
      dialog->FillBranchBanks(branches);
      return true;
    }
    default:
      return false;
  }
}
