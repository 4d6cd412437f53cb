// The market switch and the listing area of the main window: the store's
// decisions (session LtAreaCommands) applied to this window's controls, the
// listing store's requests and the listing dialogs' openers.
#include <ctime>

#include "dialogs/LtDialogOpeners.h"
#include "dui/DlgBase.h"
#include "dui/DuiButton.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiDateTime.h"
#include "dui/DuiSystem.h"
#include "dui/DuiTabCtrl.h"
#include "session/DataProcess.h"
#include "session/LtAreaCommands.h"
#include "session/LtDataStore.h"
#include "session/LtHistoryQueries.h"
#include "session/commands/LtRequests.h"
#include "shell/MainActions.h"
#include "shell/MainHandler.h"
#include "storeviews/DuiLtViews.h"
#include "toolkit/UnsentBox.h"

namespace {

const char* const kViewButtons[] = {"BtnQuote1_Gp", "BtnQuote2_Gp", "BtnQuote3_Gp"};

// The main window's radios, pickers and boxes as the history queries read them.
class CMainQueryControls : public CLtQueryControls {
 public:
  CMainQueryControls(CDuiHandler& handler, CDlgBase* dlg) : m_handler(handler), m_dlg(dlg) {}
  std::optional<bool> IsSelected(const std::string& name) override {
    auto* radio = dynamic_cast<CDuiCheckButton*>(m_handler.GetControl(name));
    if (radio == nullptr) return std::nullopt;
    return radio->GetCheck() != FALSE;
  }
  std::optional<std::time_t> PickerTime(const std::string& name) override {
    auto* picker = dynamic_cast<CDuiDateTime*>(m_handler.GetControl(name));
    if (picker == nullptr) return std::nullopt;
    const DuiDate d = picker->GetTime();
    std::tm local{};
    local.tm_year = d.year - 1900;
    local.tm_mon = d.month - 1;
    local.tm_mday = d.day;
    local.tm_isdst = -1;
    return std::mktime(&local);
  }
  void ShowBox(const std::string& text) override { DuiSystem::MessageBox(m_dlg, text, "提示", MB_OK, 370, 200); }

 private:
  CDuiHandler& m_handler;
  CDlgBase* m_dlg;
};

void SelectTab(CDuiHandler* h, const char* name, int item) {
  if (auto* tab = dynamic_cast<CDuiTabCtrl*>(h->GetControl(name))) tab->SetSelectItem(item);
}

void Show(CDuiHandler* h, const char* name, bool shown) {
  if (auto* c = h->GetControl(name)) c->SetVisible(shown ? TRUE : FALSE);
}

// The group the search bar names. The group box shows the groups' names, so a
// title that is no group code is taken as a name.
std::optional<stuLtGoodsGroup> ChosenGroup(CLtDataStore& store, CControlBase* control) {
  auto* groups = dynamic_cast<CControlBaseFont*>(control);
  if (groups == nullptr) return std::nullopt;
  const std::string title = groups->GetTitle();
  if (auto found = store.FindGoodsGroupByCode(title)) return found;
  return store.FindGoodsGroupByName(title);
}

void ResetGoodsNames(CDuiComboBox* names) {
  names->ClearItems();
  names->AddItem("不限", "0");
  names->SetComboValue("0");
}

}  // namespace

void CDuiHandlerMain::ShowMarketArea(int mask) {
  const auto chosen = ChooseMarketArea(mask);
  if (!chosen) return;
  // The member window's spot area has a name of its own.
  auto pane = [this](const stuMarketArea& area) {
    return area.iMarket == 1 && GetControl(area.szArea) == nullptr ? "M_OTC_Memb" : area.szArea;
  };
  for (const auto& area : MarketAreas())
    if (GetControl(pane(area)) == nullptr) return;
  m_iCurMarket = chosen->iMarket;
  for (const auto& area : MarketAreas()) Show(this, pane(area), area.iMarket == chosen->iMarket);
  if (chosen->iMarket == 2) ShowListingQuotes(0);
  bool switches = true;
  for (const auto& area : MarketAreas()) switches = switches && GetControl(area.szSwitch) != nullptr;
  if (switches)
    for (const auto& area : MarketAreas())
      GetControl(area.szSwitch)->SetAttribute("crtext", MarketButtonColor(area.iMarket == chosen->iMarket));
}

LRESULT CDuiHandlerMain::ShowSpotMarket(const stuRouteEvent&) {
  ShowMarketArea(0x1);
  ToggleQuoteList(0, 0);
  SelectTab(this, "TabOrder_GP", 4);
  return 1;
}

LRESULT CDuiHandlerMain::ShowListingMarket(const stuRouteEvent&) {
  ShowMarketArea(0x10);
  SelectTab(this, "TabOrder_GP", 0);
  return 1;
}

LRESULT CDuiHandlerMain::ShowIssueMarket(const stuRouteEvent&) {
  ShowMarketArea(0x100);
  ShowIssueArea();
  SelectTab(this, "TabOrder_GP", 4);
  return 1;
}

LRESULT CDuiHandlerMain::OnListingTabSelect(const stuRouteEvent& ev) {
  SetPosition("tabselectGp", ListingTabMarkerPos(static_cast<int>(ev.wParam)));
  return 1;
}

void CDuiHandlerMain::ShowListingQuotes(int view) {
  if (GetControl("QuoteList_GP") != nullptr && GetControl("QuoteSymbol_GP") != nullptr) {
    Show(this, "QuoteList_GP", view != 2);
    Show(this, "QuoteSymbol_GP", view == 2);
  }
  bool buttons = true;
  for (const char* name : kViewButtons) buttons = buttons && GetControl(name) != nullptr;
  if (buttons)
    for (int i = 0; i < 3; ++i) GetControl(kViewButtons[i])->SetAttribute("crtext", MarketButtonColor(i == view));
  m_iListingView = view;
  if (view == 0 || view == 1) m_pLtStore->FillListingQuotes(view);
}

LRESULT CDuiHandlerMain::OnListingViewButton(const stuRouteEvent& ev) {
  for (int i = 0; i < 3; ++i)
    if (ev.name == kViewButtons[i]) ShowListingQuotes(i);
  return 1;
}

E_SendResult CDuiHandlerMain::SearchListingQuotes() {
  std::optional<int64_t> group;
  std::optional<std::string> goods;
  if (auto found = ChosenGroup(*m_pLtStore, GetControl("FindComb_PZ"))) group = found->iGroupId;
  if (auto* c = dynamic_cast<CControlBaseFont*>(GetControl("FindComb_SPMC")))
    if (auto found = m_pLtStore->FindGoodsByName(c->GetTitle())) goods = found->ssGoodsCode;
  return CLtRequests(*m_pLtStore).Search(stuLtSearch{m_iListingView.load(), group, goods});
}

LRESULT CDuiHandlerMain::OnFindQuote(const stuRouteEvent&) {
  TellUnsent(SearchListingQuotes(), m_pDlg);
  return 1;
}

LRESULT CDuiHandlerMain::ResetListingSearch(const stuRouteEvent&) {
  if (auto* groups = dynamic_cast<CDuiComboBox*>(GetControl("FindComb_PZ"))) groups->SetComboValue("0");
  if (auto* names = dynamic_cast<CDuiComboBox*>(GetControl("FindComb_SPMC"))) ResetGoodsNames(names);
  return 1;
}

LRESULT CDuiHandlerMain::OnListingGroupChange(const stuRouteEvent&) {
  FillListingGoodsNames();
  return 1;
}

void CDuiHandlerMain::FillListingGoodsNames() {
  auto* groups = dynamic_cast<CDuiComboBox*>(GetControl("FindComb_PZ"));
  auto* names = dynamic_cast<CDuiComboBox*>(GetControl("FindComb_SPMC"));
  if (groups == nullptr || names == nullptr) return;
  const auto group = ChosenGroup(*m_pLtStore, groups);
  names->ClearItems();
  names->AddItem("不限", "0");
  if (group) {
    int index = 0;
    for (const auto& [code, name] : group->mapGoods) names->AddItem(name, std::to_string(++index));
  }
  names->SetComboValue("0");
}

LRESULT CDuiHandlerMain::OnOrderGpReq(const stuRouteEvent&) {
  ShowOrderGpReqDlg();
  return 1;
}

LRESULT CDuiHandlerMain::OpenListingHistoryDlg(const stuRouteEvent&) {
  ShowHistoryGpDlg();
  return 1;
}

LRESULT CDuiHandlerMain::OpenGoodsApplyDlg(const stuRouteEvent&) {
  ShowSymbolGpReqDlg();
  return 1;
}

LRESULT CDuiHandlerMain::OpenDelistDlg(const stuRouteEvent& ev) {
  if (auto number = RowButtonNumber(ev.name, "BtnDelist")) ShowOrderDelistDlg(*number, m_iListingView.load());
  return 1;
}

LRESULT CDuiHandlerMain::OpenListingDetailDlg(const stuRouteEvent& ev) {
  if (auto number = RowButtonNumber(ev.name, "BtnGPDetail")) ShowListingDetailDlg(*number, m_iListingView.load());
  return 1;
}

LRESULT CDuiHandlerMain::OpenOrderDetailDlg(const stuRouteEvent& ev) {
  if (auto number = RowButtonNumber(ev.name, "BtnDetailWT")) ShowOwnOrderDetailDlg(*number, 0);
  return 1;
}

LRESULT CDuiHandlerMain::OpenDeliveryStepDlg(const stuRouteEvent& ev) {
  if (auto number = RowButtonNumber(ev.name, "BtnJG")) ShowDeliveryDlg(*number);
  return 1;
}

// A row's quality attributes, for reading.
LRESULT CDuiHandlerMain::ShowListingQuality(const stuRouteEvent& ev) {
  if (auto number = RowButtonNumber(ev.name, "BtnQStQ"))
    if (auto listing = m_pLtStore->FindListingOrder(*number, m_iListingView.load()))
      m_pLtStore->ShowQualityDetail(listing->szGoodsCode, listing->szIdAttribute, 1);
  return 1;
}

LRESULT CDuiHandlerMain::ShowOrderQuality(const stuRouteEvent& ev) {
  const struct {
    const char* prefix;
    int kind;
  } kinds[] = {{"BtnQStWT", 0}, {"BtnQStCHC", 1}, {"BtnQStHJ", 2}};
  for (const auto& k : kinds)
    if (auto number = RowButtonNumber(ev.name, k.prefix))
      if (auto order = m_pLtStore->FindOrder(*number, k.kind))
        m_pLtStore->ShowQualityDetail(order->szGoodsCode, order->szIdAttribute, 1);
  return 1;
}

LRESULT CDuiHandlerMain::CancelCounterOffer(const stuRouteEvent& ev) {
  if (auto number = RowButtonNumber(ev.name, "BtnCHD_HJ")) return ConfirmCancel(true, *number);
  return 1;
}

LRESULT CDuiHandlerMain::CancelListingOrder(const stuRouteEvent& ev) {
  if (auto number = RowButtonNumber(ev.name, "BtnCHD")) return ConfirmCancel(false, *number);
  return 1;
}

LRESULT CDuiHandlerMain::ConfirmCancel(bool counterOffer, const std::string& number) {
  char* end = nullptr;
  const long long order = std::strtoll(number.c_str(), &end, 10);
  if (end == number.c_str() || *end != '\0') return 1;  // not a number: nothing to cancel
  if (DuiSystem::MessageBox(m_pDlg, CancelConfirmText(counterOffer, number), "", MB_YESNO) != IDYES) return 1;
  TellUnsent(CLtRequests(*m_pLtStore).CancelListingOrder(order, m_strClientType), m_pDlg);
  return 1;
}

LRESULT CDuiHandlerMain::OnListingHistoryQuery(const stuRouteEvent& ev) {
  // "Gp_tabN_Btn1": N names the tab.
  const stuLtHistoryTab* tab = ev.name.size() > 6 ? FindLtHistoryTab(ev.name[6] - '0') : nullptr;
  if (tab == nullptr) return 0;
  CMainQueryControls controls(*this, m_pDlg);
  return QueryLtHistory(*m_pSession, controls, *tab);
}

LRESULT CDuiHandlerMain::OnListingRadio(const stuRouteEvent& ev) {
  ApplyPickers(ev.name);
  return 1;
}

void CDuiHandlerMain::ApplyPickers(const std::string& radio) {
  const auto pickers = ListingRadioPickers(radio);
  if (!pickers) return;
  for (const std::string& name : {pickers->szStart, pickers->szEnd})
    if (auto* c = GetControl(name)) c->SetDisable(pickers->bEnable ? FALSE : TRUE);
}

bool CDuiHandlerMain::RegisterPanelControl(int kind, const std::string& name) {
  if (kind != 1 || name.empty() || m_pDlg == nullptr) return false;
  return RegisterLtControl(*m_pLtStore, *m_pDlg, name);
}

void CDuiHandlerMain::RegisterListingPanels(int rights) {
  if (rights & MARKET_RIGHT_OTC) RegisterPanelControl(1, "gridctrl_Warn");
  if ((rights & MARKET_RIGHT_GP) == 0) return;
  std::vector<std::string> names = {"GP_QuoteL", "GP_QuoteS"};
  for (int i = 1; i <= 7; ++i) names.push_back("Order" + std::to_string(i) + "_GP");
  for (int i : {1, 2, 4, 3, 5}) names.push_back("GP_Fund" + std::to_string(i) + "_Date");
  names.push_back("FindComb_PZ");
  for (int tab : {1, 2, 3, 5, 6, 7})
    for (int n : {1, 2}) names.push_back("Gp_tab" + std::to_string(tab) + "_nw" + std::to_string(n));
  for (const auto& name : names) RegisterPanelControl(1, name);
  if (auto* combo = dynamic_cast<CDuiComboBox*>(GetControl("FindComb_SPMC"))) ResetGoodsNames(combo);
  // Set up with the area: the link icon tells of a link that is down.
  CLtRequests(*m_pLtStore).RequestAreaLists();
}

LRESULT CDuiHandlerMain::OnMenuAddress(const stuRouteEvent&) {
  PostAction(kActionAddresses);
  return 1;
}

LRESULT CDuiHandlerMain::OnMenuComplaint(const stuRouteEvent&) {
  PostAction(kActionComplaint);
  return 1;
}
