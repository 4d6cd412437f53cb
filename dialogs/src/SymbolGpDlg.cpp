#include "dialogs/SymbolGpDlg.h"

#include "base/Gbk.h"
#include "dialogs/ListingForms.h"
#include "dui/DuiComboBox.h"
#include "session/DataProcess.h"
#include "session/LtDataStore.h"
#include "storeviews/DuiLtViews.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {
constexpr int kNewGoodsApplyReq = 100041;
}  // namespace

void CDuiSymbolGpDlg::OnInit() {
  if (auto* groups = dynamic_cast<CDuiComboBox*>(GetControl("Gp_PZ"))) {
    CDuiLtCombo combo(groups);
    m_pStore->FillGoodsGroupCombo(&combo);
  }
  CDataProcess& session = m_pStore->Session();
  std::string account, name;
  {
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    account = session.m_strAccount;
    name = session.m_strUserName;
  }
  SetText("Gp_JYSDM", account);
  SetText("Gp_JYSMC", name);
  RaiseTopmost();
}

LRESULT CDuiSymbolGpDlg::OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg,
                                      WPARAM wParam, LPARAM lParam) {
  if (LRESULT r = CDuiHandler::OnDuiMessage(uID, strName, uMsg, wParam, lParam)) return r;
  if (uMsg == MSG_BUTTON_UP && strName == "btn.close") {
    Close();
    return 1;
  }
  if (uMsg == MSG_BUTTON_UP && strName == "btn.REQ") return SubmitApplication();
  if (uMsg == MSG_COMBO_SELECT && strName == "Gp_PZ") return 1;
  return 0;
}

int CDuiSymbolGpDlg::SubmitApplication() {
  if (!Text("text_Tip").empty()) {  // applied: the button now closes
    Close();
    return 1;
  }
  CDataProcess& session = m_pStore->Session();
  proto::LTOutNewGoodsApplyReq request;
  {
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    request.set_szuseraccount(base::Utf8ToGbk(session.m_strAccount));
    request.set_szusername(base::Utf8ToGbk(session.m_strUserName));
  }
  request.set_iuid(ListingSenderId(SessionSender(*m_pStore), true));
  // A control missing from the layout leaves its field unset.
  auto typed = [this](const char* control) -> std::optional<std::string> {
    if (!HasControl(control)) return std::nullopt;
    return base::Utf8ToGbk(Text(control));
  };
  if (auto t = typed("Gp_FHDD")) request.set_szcontactperson(*t);
  if (auto t = typed("Gp_LXDH")) request.set_szcontacttel(*t);
  if (auto t = typed("Gp_SPMC")) request.set_szgoodsname(*t);
  if (auto t = typed("Gp_MS")) request.set_szgoodsdescription(*t);
  if (const auto group = m_pStore->FindGoodsGroupByName(Text("Gp_PZ")))
    request.set_szgroupcode(group->szGroupCode);
  m_pStore->SendTradeRequest(kNewGoodsApplyReq, &request);
  Enable("btn.REQ", false);
  return 1;
}
