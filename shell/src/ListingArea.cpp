// The market switch's buttons and the listing area of the main window: the
// store's decisions (session LtAreaCommands) applied to this window's controls,
// the listing store's requests and the listing dialogs' openers.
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
#include "shell/MainIssueArea.h"
#include "shell/MainLayout.h"
#include "shell/MainListingArea.h"
#include "storeviews/DuiLtViews.h"
#include "toolkit/UnsentBox.h"

namespace {

// Indexed by view number: ShowListingQuotes colours entry i for view i, and OnListingViewButton
// turns a button's name back into that index, so reordering the names changes which view a button
// opens.
const char* const kViewButtons[] = {"BtnQuote1_Gp", "BtnQuote2_Gp", "BtnQuote3_Gp"};

// The main window's radios, pickers and boxes as the history queries read them.
class CMainQueryControls : public CLtQueryControls {
 public:
  // Borrows the handler and dialog without owning them. OnListingHistoryQuery builds one on the
  // stack for a single query, so the query must not keep it.
  CMainQueryControls(CDuiHandler& handler, CDlgBase* dlg) : m_handler(handler), m_dlg(dlg) {}
  // No value means that the control is missing or is no check button, which the caller can tell
  // apart from a radio that is merely off.
  std::optional<bool> IsSelected(const std::string& name) override {
    auto* radio = dynamic_cast<CDuiCheckButton*>(m_handler.GetControl(name));
    if (radio == nullptr) return std::nullopt;
    return radio->GetCheck() != FALSE;
  }
  std::optional<std::time_t> PickerTime(const std::string& name) override {
    auto* picker = dynamic_cast<CDuiDateTime*>(m_handler.GetControl(name));
    if (picker == nullptr) return std::nullopt;
    const DuiDate d = picker->GetTime();
    // std::tm counts years from 1900 and months from 0, so 5 March 2024 becomes 124, 2 and 5. The
    // time of day stays zero, which gives local midnight, and tm_isdst of -1 lets mktime find out
    // whether daylight saving applies on that day.
    std::tm local{};
    local.tm_year = d.year - 1900;
    local.tm_mon = d.month - 1;
    local.tm_mday = d.day;
    local.tm_isdst = -1;
    return std::mktime(&local);
  }
  void ShowBox(const std::string& text) override {
    DuiSystem::MessageBox(m_dlg, text, "提示", MB_OK, 370, 200);
  }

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

constexpr UINT kClick = MSG_BUTTON_UP, kSelect = MSG_BUTTON_SELECT, kCombo = MSG_COMBO_SELECT;

}  // namespace

void CMainListingArea::Rows(std::vector<stuRouteRow<CDuiHandlerMain>>& out) {
  // BtnCHD_HJ stands ahead of BtnCHD because a name such as BtnCHD_HJ12 begins with both prefixes,
  // and matching in row order would otherwise send it to CancelListingOrder. A new prefix row
  // needs the same check against the others.
  out.insert(
      out.end(),
      {
          {ROUTE_EXACT, "Change_OTC", kClick, RouteTo<&CMainListingArea::ShowSpotMarket>},
          {ROUTE_EXACT, "Change_Gp", kClick, RouteTo<&CMainListingArea::ShowListingMarket>},
          {ROUTE_EXACT, "Change_SL", kClick, RouteTo<&CMainListingArea::ShowIssueMarket>},
          {ROUTE_EXACT, "Req_Gp", kClick, RouteTo<&CMainListingArea::OnOrderGpReq>},
          {ROUTE_EXACT, "ReqHistory_Gp", kClick, RouteTo<&CMainListingArea::OpenListingHistoryDlg>},
          {ROUTE_EXACT, "ReqSymbol_Gp", kClick, RouteTo<&CMainListingArea::OpenGoodsApplyDlg>},
          {ROUTE_EXACT, "TabOrder_GP", kSelect, RouteTo<&CMainListingArea::OnListingTabSelect>},
          {ROUTE_EXACT, "BtnQuote1_Gp", kClick, RouteTo<&CMainListingArea::OnListingViewButton>},
          {ROUTE_EXACT, "BtnQuote2_Gp", kClick, RouteTo<&CMainListingArea::OnListingViewButton>},
          {ROUTE_EXACT, "BtnQuote3_Gp", kClick, RouteTo<&CMainListingArea::OnListingViewButton>},
          {ROUTE_PREFIX, "BtnDelist", kClick, RouteTo<&CMainListingArea::OpenDelistDlg>},
          {ROUTE_PREFIX, "BtnQStQ", kClick, RouteTo<&CMainListingArea::ShowListingQuality>},
          {ROUTE_PREFIX, "BtnQStWT", kClick, RouteTo<&CMainListingArea::ShowOrderQuality>},
          {ROUTE_PREFIX, "BtnQStCHC", kClick, RouteTo<&CMainListingArea::ShowOrderQuality>},
          {ROUTE_PREFIX, "BtnQStHJ", kClick, RouteTo<&CMainListingArea::ShowOrderQuality>},
          {ROUTE_PREFIX, "BtnGPDetail", kClick, RouteTo<&CMainListingArea::OpenListingDetailDlg>},
          {ROUTE_PREFIX, "BtnGpReq", kClick, RouteTo<&CMainListingArea::OnOrderGpReq>},
          {ROUTE_PREFIX, "BtnCHD_HJ", kClick, RouteTo<&CMainListingArea::CancelCounterOffer>},
          {ROUTE_PREFIX, "BtnCHD", kClick, RouteTo<&CMainListingArea::CancelListingOrder>},
          {ROUTE_PREFIX, "BtnJG", kClick, RouteTo<&CMainListingArea::OpenDeliveryStepDlg>},
          {ROUTE_PREFIX, "BtnDetailWT", kClick, RouteTo<&CMainListingArea::OpenOrderDetailDlg>},
      });
  // Tab 4 has no query button or radios here, so both lists step from 3 to 5. The digit in the
  // button's name is what OnListingHistoryQuery reads to pick its tab.
  for (const char* name : {"Gp_tab1_Btn1", "Gp_tab2_Btn1", "Gp_tab3_Btn1", "Gp_tab5_Btn1",
                           "Gp_tab6_Btn1", "Gp_tab7_Btn1"})
    out.push_back({ROUTE_EXACT, name, kClick, RouteTo<&CMainListingArea::OnListingHistoryQuery>});
  for (const char* name : {"Gp_tab1_rbtn", "Gp_tab2_rbtn", "Gp_tab3_rbtn", "Gp_tab5_rbtn",
                           "Gp_tab6_rbtn", "Gp_tab7_rbtn"})
    out.push_back({ROUTE_PREFIX, name, kClick, RouteTo<&CMainListingArea::OnListingRadio>});
  out.insert(
      out.end(),
      {
          {ROUTE_EXACT, "FindQuote", kClick, RouteTo<&CMainListingArea::OnFindQuote>, true},
          {ROUTE_EXACT, "FindQuoteReset", kClick, RouteTo<&CMainListingArea::ResetListingSearch>},
          {ROUTE_EXACT, "FindComb_PZ", kCombo, RouteTo<&CMainListingArea::OnListingGroupChange>},
      });
}

CMainListingArea::CMainListingArea(CDuiHandlerMain& main, CDataProcess& session,
                                   CLtDataStore& store)
    : m_main(main), m_session(session), m_store(store) {}

// Repeats the search while the area is visible and sends nothing otherwise. The result is dropped,
// so an unsent request shows no box on a tick, unlike in OnFindQuote.
void CMainListingArea::OnListingTick() {
  CControlBase* area = m_main.GetControl("M_GP");
  if (area != nullptr && area->GetVisible()) SearchListingQuotes();
}

LRESULT CMainListingArea::ShowSpotMarket(const stuRouteEvent&) {
  m_main.m_layout->ShowMarketArea(0x1);
  m_main.m_layout->ToggleQuoteList(0, 0);
  SelectTab(&m_main, "TabOrder_GP", 4);
  return 1;
}

LRESULT CMainListingArea::ShowListingMarket(const stuRouteEvent&) {
  m_main.m_layout->ShowMarketArea(0x10);
  SelectTab(&m_main, "TabOrder_GP", 0);
  return 1;
}

LRESULT CMainListingArea::ShowIssueMarket(const stuRouteEvent&) {
  m_main.m_layout->ShowMarketArea(0x100);
  m_main.m_issue->ShowIssueArea();
  SelectTab(&m_main, "TabOrder_GP", 4);
  return 1;
}

LRESULT CMainListingArea::OnListingTabSelect(const stuRouteEvent& ev) {
  m_main.m_layout->SetPosition("tabselectGp", ListingTabMarkerPos(static_cast<int>(ev.wParam)));
  return 1;
}

// Views 0 and 1 share QuoteList_GP and view 2 uses QuoteSymbol_GP, so one of the two is shown at a
// time. The view number is also kept for later searches and for the row buttons, which look a row
// up within the current view.
void CMainListingArea::ShowListingQuotes(int view) {
  // Both controls must exist before either changes, or hiding one could leave nothing in its
  // place.
  if (m_main.GetControl("QuoteList_GP") != nullptr &&
      m_main.GetControl("QuoteSymbol_GP") != nullptr) {
    Show(&m_main, "QuoteList_GP", view != 2);
    Show(&m_main, "QuoteSymbol_GP", view == 2);
  }
  bool buttons = true;
  // The colours too are set for all three buttons or for none; the loop below uses the pointers
  // unchecked because of this test.
  for (const char* name : kViewButtons) buttons = buttons && m_main.GetControl(name) != nullptr;
  if (buttons)
    for (int i = 0; i < 3; ++i)
      m_main.GetControl(kViewButtons[i])->SetAttribute("crtext", MarketButtonColor(i == view));
  m_iListingView = view;
  if (view == 0 || view == 1) m_store.FillListingQuotes(view);
}

LRESULT CMainListingArea::OnListingViewButton(const stuRouteEvent& ev) {
  for (int i = 0; i < 3; ++i)
    if (ev.name == kViewButtons[i]) ShowListingQuotes(i);
  return 1;
}

// Builds the request from the current view and the two search boxes. A box whose title the store
// does not know leaves its filter unset, so the search becomes wider and is not refused.
E_SendResult CMainListingArea::SearchListingQuotes() {
  std::optional<int64_t> group;
  std::optional<std::string> goods;
  if (auto found = ChosenGroup(m_store, m_main.GetControl("FindComb_PZ"))) group = found->iGroupId;
  if (auto* c = dynamic_cast<CControlBaseFont*>(m_main.GetControl("FindComb_SPMC")))
    if (auto found = m_store.FindGoodsByName(c->GetTitle())) goods = found->ssGoodsCode;
  return CLtRequests(m_store).Search(stuLtSearch{m_iListingView.load(), group, goods});
}

LRESULT CMainListingArea::OnFindQuote(const stuRouteEvent&) {
  TellUnsent(SearchListingQuotes(), m_main.m_pDlg);
  return 1;
}

LRESULT CMainListingArea::ResetListingSearch(const stuRouteEvent&) {
  if (auto* groups = dynamic_cast<CDuiComboBox*>(m_main.GetControl("FindComb_PZ")))
    groups->SetComboValue("0");
  if (auto* names = dynamic_cast<CDuiComboBox*>(m_main.GetControl("FindComb_SPMC")))
    ResetGoodsNames(names);
  return 1;
}

LRESULT CMainListingArea::OnListingGroupChange(const stuRouteEvent&) {
  FillListingGoodsNames();
  return 1;
}

// Offers the goods of the chosen group, or the unrestricted entry alone when the title names no
// group. The box is rebuilt from empty, so goods of the group chosen before do not stay behind.
void CMainListingArea::FillListingGoodsNames() {
  auto* groups = dynamic_cast<CDuiComboBox*>(m_main.GetControl("FindComb_PZ"));
  auto* names = dynamic_cast<CDuiComboBox*>(m_main.GetControl("FindComb_SPMC"));
  if (groups == nullptr || names == nullptr) return;
  const auto group = ChosenGroup(m_store, groups);
  names->ClearItems();
  names->AddItem("不限", "0");
  if (group) {
    int index = 0;
    // Goods are numbered from 1 because "0" belongs to the unrestricted entry. The numbers are not
    // goods codes: SearchListingQuotes finds the goods by title.
    for (const auto& [code, name] : group->mapGoods) names->AddItem(name, std::to_string(++index));
  }
  names->SetComboValue("0");
}

LRESULT CMainListingArea::OnOrderGpReq(const stuRouteEvent&) {
  ShowOrderGpReqDlg();
  return 1;
}

LRESULT CMainListingArea::OpenListingHistoryDlg(const stuRouteEvent&) {
  ShowHistoryGpDlg();
  return 1;
}

LRESULT CMainListingArea::OpenGoodsApplyDlg(const stuRouteEvent&) {
  ShowSymbolGpReqDlg();
  return 1;
}

LRESULT CMainListingArea::OpenDelistDlg(const stuRouteEvent& ev) {
  // Row buttons carry their row's number after the prefix, as in BtnDelist12. A name without a
  // usable number opens nothing, yet the click still counts as handled.
  if (auto number = RowButtonNumber(ev.name, "BtnDelist"))
    ShowOrderDelistDlg(*number, m_iListingView.load());
  return 1;
}

LRESULT CMainListingArea::OpenListingDetailDlg(const stuRouteEvent& ev) {
  if (auto number = RowButtonNumber(ev.name, "BtnGPDetail"))
    ShowListingDetailDlg(*number, m_iListingView.load());
  return 1;
}

LRESULT CMainListingArea::OpenOrderDetailDlg(const stuRouteEvent& ev) {
  if (auto number = RowButtonNumber(ev.name, "BtnDetailWT")) ShowOwnOrderDetailDlg(*number, 0);
  return 1;
}

LRESULT CMainListingArea::OpenDeliveryStepDlg(const stuRouteEvent& ev) {
  if (auto number = RowButtonNumber(ev.name, "BtnJG")) ShowDeliveryDlg(*number);
  return 1;
}

// A row's quality attributes, for reading.
LRESULT CMainListingArea::ShowListingQuality(const stuRouteEvent& ev) {
  // The number alone does not pick the listing: the current view goes into the lookup with it. A
  // row the store no longer finds is passed over.
  if (auto number = RowButtonNumber(ev.name, "BtnQStQ"))
    if (auto listing = m_store.FindListingOrder(*number, m_iListingView.load()))
      m_store.ShowQualityDetail(listing->szGoodsCode, listing->szIdAttribute, 1);
  return 1;
}

LRESULT CMainListingArea::ShowOrderQuality(const stuRouteEvent& ev) {
  // The prefix tells in which of the store's order kinds to look. None of the three begins with
  // another, so at most one can match; a click on BtnQStCHC7 looks for order 7 of kind 1.
  const struct {
    const char* prefix;
    int kind;
  } kinds[] = {{"BtnQStWT", 0}, {"BtnQStCHC", 1}, {"BtnQStHJ", 2}};
  for (const auto& k : kinds)
    if (auto number = RowButtonNumber(ev.name, k.prefix))
      if (auto order = m_store.FindOrder(*number, k.kind))
        m_store.ShowQualityDetail(order->szGoodsCode, order->szIdAttribute, 1);
  return 1;
}

LRESULT CMainListingArea::CancelCounterOffer(const stuRouteEvent& ev) {
  if (auto number = RowButtonNumber(ev.name, "BtnCHD_HJ")) return ConfirmCancel(true, *number);
  return 1;
}

LRESULT CMainListingArea::CancelListingOrder(const stuRouteEvent& ev) {
  if (auto number = RowButtonNumber(ev.name, "BtnCHD")) return ConfirmCancel(false, *number);
  return 1;
}

// Both cancel buttons end here. counterOffer changes the wording of the question alone; the
// request sent is the same for either kind.
LRESULT CMainListingArea::ConfirmCancel(bool counterOffer, const std::string& number) {
  char* end = nullptr;
  // Parsed before the question, so the user is not asked about something that cannot be sent.
  // "_HJ12" stops at its first character and "12a" leaves a rest, and both are turned away.
  const long long order = std::strtoll(number.c_str(), &end, 10);
  if (end == number.c_str() || *end != '\0') return 1;  // not a number: nothing to cancel
  if (DuiSystem::MessageBox(m_main.m_pDlg, CancelConfirmText(counterOffer, number), "", MB_YESNO) !=
      IDYES)
    return 1;
  TellUnsent(CLtRequests(m_store).CancelListingOrder(order, m_main.m_strClientType), m_main.m_pDlg);
  return 1;
}

// The digit sits at index 6, so Gp_tab3_Btn1 gives '3' - '0' = 3. The length is tested first
// because a shorter name has no such character. An unknown tab returns 0, which leaves the message
// unhandled.
LRESULT CMainListingArea::OnListingHistoryQuery(const stuRouteEvent& ev) {
  // "Gp_tabN_Btn1": N names the tab.
  const stuLtHistoryTab* tab = ev.name.size() > 6 ? FindLtHistoryTab(ev.name[6] - '0') : nullptr;
  if (tab == nullptr) return 0;
  CMainQueryControls controls(m_main, m_main.m_pDlg);
  return QueryLtHistory(m_session, controls, *tab);
}

LRESULT CMainListingArea::OnListingRadio(const stuRouteEvent& ev) {
  ApplyPickers(ev.name);
  return 1;
}

// A radio without pickers changes nothing; otherwise the start and end pickers are switched
// together. SetDisable takes the opposite of bEnable.
void CMainListingArea::ApplyPickers(const std::string& radio) {
  const auto pickers = ListingRadioPickers(radio);
  if (!pickers) return;
  for (const std::string& name : {pickers->szStart, pickers->szEnd})
    if (auto* c = m_main.GetControl(name)) c->SetDisable(pickers->bEnable ? FALSE : TRUE);
}

// Accepts kind 1 alone and needs the dialog to be set: a call made before m_pDlg exists registers
// nothing and returns false.
bool CMainListingArea::RegisterPanelControl(int kind, const std::string& name) {
  if (kind != 1 || name.empty() || m_main.m_pDlg == nullptr) return false;
  return RegisterLtControl(m_store, *m_main.m_pDlg, name);
}

// The two rights are separate bits, so one call may register the warning grid, the listing panels
// or both. MARKET_RIGHT_GP brings 27 names: 2 quote names, 7 Order, 5 GP_Fund, FindComb_PZ and 12
// Gp_tab names. The lists are requested last, once the controls have been registered with the
// store.
void CMainListingArea::RegisterListingPanels(int rights) {
  if (rights & MARKET_RIGHT_OTC) RegisterPanelControl(1, "gridctrl_Warn");
  if ((rights & MARKET_RIGHT_GP) == 0) return;
  std::vector<std::string> names = {"GP_QuoteL", "GP_QuoteS"};
  for (int i = 1; i <= 7; ++i) names.push_back("Order" + std::to_string(i) + "_GP");
  for (int i : {1, 2, 4, 3, 5}) names.push_back("GP_Fund" + std::to_string(i) + "_Date");
  names.push_back("FindComb_PZ");
  for (int tab : {1, 2, 3, 5, 6, 7})
    for (int n : {1, 2})
      names.push_back("Gp_tab" + std::to_string(tab) + "_nw" + std::to_string(n));
  for (const auto& name : names) RegisterPanelControl(1, name);
  if (auto* combo = dynamic_cast<CDuiComboBox*>(m_main.GetControl("FindComb_SPMC")))
    ResetGoodsNames(combo);
  // Set up with the area: the link icon tells of a link that is down.
  CLtRequests(m_store).RequestAreaLists();
}
