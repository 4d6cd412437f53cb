/*
 * Runs a dialog that turns its controls into a listing request and sends it. Choosing a goods
 * group refills the goods box, and viewing the quality standard stores text in m_strQuality.
 * SubmitListing reads the controls and that text, has BuildListingRequest accept or refuse them,
 * and sends only an accepted request.
 */
#include "dialogs/OrderGpDlg.h"

#include <ctime>

#include "dialogs/ListingForms.h"
#include "dui/DlgBase.h"
#include "dui/DuiComboBox.h"
#include "session/LtDataStore.h"
#include "session/commands/LtRequests.h"
#include "storeviews/DuiLtViews.h"
#include "toolkit/UnsentBox.h"

void CDuiOrderGpDlg::OnInit() {
  if (auto* groups = dynamic_cast<CDuiComboBox*>(GetControl("Gp_PZ"))) {
    CDuiLtCombo combo(groups);
    FillGoodsGroupCombo(&combo, *m_pStore);
  }
  // The side and the end date start on their first item.
  for (const auto& [name, value] : {std::pair{"Gp_BY", "0"}, std::pair{"Gp_JZZ", "1"}})
    if (auto* combo = dynamic_cast<CDuiComboBox*>(GetControl(name));
        combo != nullptr && combo->GetSelectItem() < 0)
      combo->SetComboValue(value);
  FillDefaultAddress();
  RaiseTopmost();
}

// The base handler goes first, and a nonzero result from it ends the handling here. Returning 1
// marks a message as handled, 0 as not.
LRESULT CDuiOrderGpDlg::OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                                     LPARAM lParam) {
  if (LRESULT r = CDuiHandler::OnDuiMessage(uID, strName, uMsg, wParam, lParam)) return r;
  if (uMsg == MSG_BUTTON_UP && (strName == "btn.close" || strName == "btn.Ok")) {
    Close();
    return 1;
  }
  if (uMsg == MSG_BUTTON_UP && strName == "btn.REQ") return SubmitListing();
  if (uMsg == MSG_BUTTON_UP && strName == "btn.ZLBZ") {
    ShowQualityStandard();
    return 1;
  }
  if (uMsg == MSG_COMBO_SELECT && strName == "Gp_PZ") {
    OnGroupChanged();
    return 1;
  }
  if (uMsg == MSG_BUTTON_UP && strName == "btn.DZ") return OpenAddressManager() ? 1 : 0;
  return 0;
}

void CDuiOrderGpDlg::OnGroupChanged() {
  auto* goods = dynamic_cast<CDuiComboBox*>(GetControl("Gp_SP"));
  const std::optional<stuLtGoodsGroup> group = m_pStore->FindGoodsGroupByName(Text("Gp_PZ"));
  // Checked before clearing, so an unknown group leaves the current goods list as it was.
  if (goods == nullptr || !group) return;
  goods->ClearItems();
  int index = 0;
  // Item values are running positions (0, 1, 2), not goods codes. The other methods therefore look
  // goods up by the displayed name.
  for (const auto& [code, name] : group->mapGoods) goods->AddItem(name, std::to_string(index++));
}

void CDuiOrderGpDlg::ShowQualityStandard() {
  const std::optional<stuLtGoods> goods = m_pStore->FindGoodsByName(Text("Gp_SP"));
  // The current text goes in and the returned text replaces it, to be sent with the next listing.
  // An unknown goods name leaves it unchanged.
  if (goods) m_strQuality = m_pStore->ShowQualityDetail(goods->ssGoodsCode, m_strQuality, 0);
}

int CDuiOrderGpDlg::SubmitListing() {
  stuListingForm form;
  form.bHasGroup = HasControl("Gp_PZ");
  form.strGroup = Text("Gp_PZ");
  form.strGoods = Text("Gp_SP");
  // Without this control, iSide keeps the form's default.
  if (auto* side = dynamic_cast<CDuiComboBox*>(GetControl("Gp_BY")))
    form.iSide = std::atoi(side->GetComboValue().c_str());
  form.strPrice = Text("Gp_JG");
  form.strQuantity = Text("Gp_JYSL");
  form.strMinimum = Text("Gp_ZXSL");
  if (auto* end = dynamic_cast<CDuiComboBox*>(GetControl("Gp_JZZ")))
    form.iEndChoice = std::atoi(end->GetComboValue().c_str());
  form.strAddressInfo = AddressInfo();
  form.bChatPrice = Checked("Gp_SYCD");
  form.strQuality = m_strQuality;
  const stuFormResult result =
      BuildListingRequest(*m_pStore, form, SessionSender(*m_pStore), std::time(nullptr));
  if (result.Refused()) return Refuse(result.strRefusal);
  const E_SendResult sent = CLtRequests(*m_pStore).SubmitListing(result.request);
  // A request that did not go out leaves the button enabled, so the user can submit again.
  if (!TellUnsent(sent, m_pDlg)) return 0;
  Enable("btn.REQ", false);
  return 1;
}
