#include "account/AccountSupport.h"

#include "account/AmountText.h"
#include "base/CriticalSection.h"
#include "base/Gbk.h"
#include "dui/ControlBase.h"
#include "dui/DlgBase.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiHandler.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "session/Digests.h"

bool HasControl(const CDuiHandler& h, const std::string& name) { return h.GetControl(name) != nullptr; }

std::string ControlText(const CDuiHandler& h, const std::string& name) {
  if (auto* combo = dynamic_cast<CDuiComboBox*>(h.GetControl(name))) return combo->GetEditText();
  auto* c = dynamic_cast<CControlBaseFont*>(h.GetControl(name));
  return c != nullptr ? c->GetTitle() : std::string();
}

void SetControlText(const CDuiHandler& h, const std::string& name, const std::string& text) {
  if (auto* c = dynamic_cast<CControlBaseFont*>(h.GetControl(name))) c->SetTitle(text);
}

void ShowControl(const CDuiHandler& h, const std::string& name, bool show) {
  if (auto* c = h.GetControl(name)) c->SetVisible(show ? TRUE : FALSE);
}

void DisableControl(const CDuiHandler& h, const std::string& name, bool disable) {
  if (auto* c = h.GetControl(name)) c->SetDisable(disable ? TRUE : FALSE);
}

void MoveControl(const CDuiHandler& h, const std::string& name, const std::string& pos) {
  auto* c = h.GetControl(name);
  if (c == nullptr) return;
  c->SetPositionText(pos);
  if (auto* dlg = dynamic_cast<CDlgBase*>(h.GetDuiObject())) dlg->LayoutControls();
  c->UpdateControl();
}

std::string ComboValue(const CDuiHandler& h, const std::string& name) {
  auto* combo = dynamic_cast<CDuiComboBox*>(h.GetControl(name));
  return combo != nullptr ? combo->GetComboValue() : std::string();
}

std::string ComboText(const CDuiHandler& h, const std::string& name) {
  auto* combo = dynamic_cast<CDuiComboBox*>(h.GetControl(name));
  return combo != nullptr ? combo->GetEditText() : std::string();
}

void SetComboValueOf(const CDuiHandler& h, const std::string& name, const std::string& value) {
  if (auto* combo = dynamic_cast<CDuiComboBox*>(h.GetControl(name))) combo->SetComboValue(value);
}

void ShowCapitalAmount(const CDuiHandler& h) {
  if (HasControl(h, "金额") && HasControl(h, "大写"))
    SetControlText(h, "大写", FormatCapitalAmount(ControlText(h, "金额")));
}

void FillMarketCombo(const CDuiHandler& h, const std::string& name, int rights, bool selectFirst) {
  auto* combo = dynamic_cast<CDuiComboBox*>(h.GetControl(name));
  if (combo == nullptr) return;
  struct Market {
    int right;
    const char* key;
    const char* value;
  };
  static const Market kMarkets[] = {
      {MARKET_RIGHT_OTC, "Market_1", "0"}, {MARKET_RIGHT_GP, "Market_2", "1"}, {MARKET_RIGHT_SL, "Market_3", "2"}};
  std::string first;
  for (const Market& m : kMarkets) {
    if ((rights & m.right) == 0) continue;
    combo->AddItem(DuiSystem::GetString(m.key), m.value);
    if (first.empty()) first = m.value;
  }
  if (selectFirst && !first.empty()) combo->SetComboValue(first);
}

int ChosenMarket(const CDuiHandler& h) {
  const std::string value = ComboValue(h, "Combox_Market");
  if (value == "1") return 1;
  if (value == "2") return 2;
  return 0;
}

const stuUserChannel* FindChannel(const std::vector<stuUserChannel>& channels, const std::string& name) {
  for (const stuUserChannel& c : channels)
    if (c.ssChannelName == name) return &c;
  return nullptr;
}

bool FillBankCombo(const CDuiHandler& h, const std::vector<stuUserChannel>& channels) {
  auto* combo = dynamic_cast<CDuiComboBox*>(h.GetControl("bankname"));
  if (combo == nullptr) return false;
  combo->ClearItems();
  for (const stuUserChannel& c : channels) combo->AddItem(c.ssChannelName, c.ssChannelName);
  if (channels.empty()) return false;
  combo->SetComboValue(channels.front().ssChannelName);
  return true;
}

bool IsBankQueryChannel(char code) { return code == 'G' || code == 'K' || code == 'Q' || code == 'X'; }

int ShowAccountNames(const CDuiHandler& h, CDataProcess& session) {
  const stuSessionUser user = session.UserCopy();
  SetControlText(h, "账号名称", user.strUserName);
  SetControlText(h, "登录账号", user.strAccount);
  return user.iMarketRight;
}

int64_t RequestUserId(CDataProcess& session) { return session.StoreUserId(); }

std::string FundPasswordDigest(const std::string& password) {
  char out[41] = {};
  SHA1().HexDigest(base::Utf8ToGbk(password).c_str(), out);
  return out;
}

void ShowAccountBox(const std::string& text, CDlgBase* parent) {
  DuiSystem::MessageBox(parent, text, "", MB_ICONINFORMATION);
}
