// Every control the account handlers address is in its layout, and the
// layouts open at their size.
#include <map>
#include <vector>

#include "AccountE2e.h"
#include "dui/DuiSystem.h"

// Each layout name is a key in both lookups and sizes; a layout missing from sizes would make
// sizes.at throw.
TEST_F(AccountE2e, EveryControlTheHandlersUseIsInItsLayout) {
  const std::vector<std::string> account = {"账号名称", "登录账号", "资金密码", "备注", "ok"};
  const std::vector<std::string> sms = {"FSMS", "短信验证", "text_FSMS"};
  std::map<std::string, std::vector<std::string>> lookups = {
      {"dlg_moneyinout", {"title", "Combox_Market", "bankname", "FM", "金额", "text_allowoutfunds", "大写", "btn.close"}},
      {"dlg_signing", {"title", "证件类型", "证件号码", "Combox_Market", "bankname", "卡号类型", "银行账号", "button.close"}},
      {"dlg_MoneyInTurn", {"title", "Combox_MarketOut", "Combox_MarketIn", "Edit_allowfunds", "金额", "大写", "btn.close"}},
      {"dlg_Regist",
       {"账号名称", "登录账号", "btn.check", "登录密码", "确认密码", "证件类型", "证件号码", "性别", "邮箱", "电话", "手机",
        "ok", "button.close"}},
  };
  // The three dialogs share the account names, and two of them the SMS names as well:
  // dlg_moneyinout ends up with 8 + 5 + 3 = 16 names, dlg_MoneyInTurn with 7 + 5 = 12. dlg_Regist
  // has its full list above.
  for (const char* layout : {"dlg_moneyinout", "dlg_signing", "dlg_MoneyInTurn"}) {
    lookups[layout].insert(lookups[layout].end(), account.begin(), account.end());
    if (std::string(layout) != "dlg_MoneyInTurn") lookups[layout].insert(lookups[layout].end(), sms.begin(), sms.end());
  }
  const std::map<std::string, std::pair<int, int>> sizes = {
      {"dlg_moneyinout", {410, 470}}, {"dlg_signing", {410, 510}}, {"dlg_MoneyInTurn", {410, 480}}, {"dlg_Regist", {440, 550}}};
  for (const auto& [layout, controls] : lookups) {
    CDlgBase* dlg = DuiSystem::CreateDialogByName(layout);
    // Fatal, as the lines below use the pointer; a missing control is not, so one run reports them
    // all.
    ASSERT_NE(dlg, nullptr) << layout;
    for (const std::string& name : controls) EXPECT_NE(dlg->GetControl(name), nullptr) << layout << ": " << name;
    const CRect rc = dlg->GetWindowRect();
    EXPECT_EQ(rc.right - rc.left, sizes.at(layout).first) << layout;
    EXPECT_EQ(rc.bottom - rc.top, sizes.at(layout).second) << layout;
    // Removed within the pass, so each layout is measured before the next dialog is created.
    DuiSystem::RemoveDialog(dlg);
  }
}
