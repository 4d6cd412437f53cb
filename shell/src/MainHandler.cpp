#include "shell/MainHandler.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <list>
#include <map>

#include "MainEventSink.h"
#include "base/TickCount.h"
#include "dialogs/LtDialogOpeners.h"
#include "dui/DlgBase.h"
#include "dui/DuiKeys.h"
#include "dui/DuiSystem.h"
#include "dui/DuiTabCtrl.h"
#include "dui/ModalHandler.h"
#include "session/ClientComm.h"
#include "session/ClientConfig.h"
#include "session/DataProcess.h"
#include "session/LtAreaCommands.h"
#include "session/LtDataStore.h"
#include "session/SlDataStore.h"
#include "session/TradeLinkSignal.h"
#include "shell/KorvaneApp.h"
#include "shell/LoginDlg.h"
#include "shell/MainActionWorker.h"
#include "shell/MainActions.h"
#include "shell/MainLayout.h"
#include "shell/MainIssueArea.h"
#include "shell/MainListingArea.h"
#include "shell/MainQuickOrder.h"
#include "shell/MainQuoteSink.h"
#include "shell/MainSpotArea.h"
#include "shell/MainSpotChart.h"
#include "shell/SlChartView.h"
#include "shell/SlQuoteReader.h"
#include "toolkit/UnsentBox.h"

namespace {

constexpr UINT kClockMs = 1000;
constexpr UINT kRefreshMs = 500;
constexpr int kDataReloadAnswer = 80047;
constexpr const char* kLinkUp = "skins\\simage\\computer.png";
constexpr const char* kLinkDown = "skins\\simage\\computer1.png";

// Local time of seconds since 1970; empty when the value cannot be converted.
std::string TimeText(int64_t seconds, const char* format) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (seconds <= 0 || localtime_r(&t, &local) == nullptr) return std::string();
  char buffer[64];
  return std::strftime(buffer, sizeof buffer, format, &local) != 0 ? std::string(buffer) : std::string();
}

void SetText(CDuiHandler* h, const std::string& name, const std::string& text) {
  if (auto* c = dynamic_cast<CControlBaseFont*>(h->GetControl(name))) c->SetTitle(text);
}

}  // namespace

CDuiHandlerMain::CDuiHandlerMain()
    : m_listing(std::make_unique<CMainListingArea>(*this, *CDataProcess::GetInstance(), *CLtDataStore::GetInstance())),
      m_layout(std::make_unique<CMainLayout>(*this)),
      m_quickOrder(std::make_unique<CMainQuickOrder>(*this)),
      m_issue(std::make_unique<CMainIssueArea>(*this)),
      m_spotArea(std::make_unique<CMainSpotArea>(*this, *CDataProcess::GetInstance())),
      m_spotChart(std::make_unique<CMainSpotChart>(*this, *CDataProcess::GetInstance())),
      m_pSession(CDataProcess::GetInstance()),
      m_pLtStore(CLtDataStore::GetInstance()),
      m_worker(std::make_unique<CMainActionWorker>(*this, m_bStop)) {}

bool CDuiHandlerMain::ShowChartMenu(int view, int hitArea, int64_t pointer) {
  return m_issue->ShowChartMenu(view, hitArea, pointer);
}

CDuiHandlerMain::~CDuiHandlerMain() {
  RemoveEventSink();
  // No change of the link reaches the worker from here on.
  TradeLinkSignal().ClearFor(m_worker.get());
  m_worker->Stop();
  m_worker->Join();
  for (auto* timer : {&m_uClockTimer, &m_uRefreshTimer, &m_uMemberTimer, &m_uListingTimer, &m_uSlPageTimer,
                      &m_uSlRefreshTimer, &m_uIdleTimer, &m_uStoreTimer})
    if (UINT id = timer->exchange(0)) DuiSystem::RemoveTimer(id);
  // The chart and the pages go with the window; the store outlives it.
  if (m_pSlStore != nullptr) {
    m_pSlStore->SetChart(nullptr);
    m_pSlStore->SetPages(nullptr);
    m_pSlStore->SetOrderPages(nullptr);
  }
  m_pSession->ReleaseMainWindow(m_pDlg, &m_receiver);
}

std::string CDuiHandlerMain::StatusText() const {
  const stuSessionUser user = m_pSession->UserCopy();
  // Server, account, user name, group, then the server's log-in time; a time
  // that cannot be converted is left out rather than shown wrong.
  return user.strServerName + ", " + user.strAccount + "  " + user.strUserName + "  " +
         user.strRuleGroupName + ",登录时间:" + TimeText(user.iLoginTm, "%Y-%m-%d %H:%M:%S");
}

void CDuiHandlerMain::ShowLinkIcons() {
  const bool tradeDown = m_pSession->TradeLinkDown(), quoteDown = m_pSession->QuoteLinkDown();
  if (auto* c = GetControl("tradeneticon"))
    c->SetAttribute("image", tradeDown ? kLinkDown : kLinkUp);
  if (auto* c = GetControl("quoteneticon"))
    c->SetAttribute("image", quoteDown ? kLinkDown : kLinkUp);
}

void CDuiHandlerMain::OnInit() {
  m_pSession->SetMainWindow(m_pDlg, &m_receiver);
  // Answers from before this window are in the grids it fills below; those
  // that arrive from here on wait in the list for the end of the set-up.
  m_pSession->TakeReplies();
  LoadConfig();
  const stuSessionUser user = m_pSession->UserCopy();
  const stuSessionSwitches switches = m_pSession->SwitchesCopy();
  const int rights = user.iMarketRight;
  const bool quoteOnly = m_pSession->m_pStores != nullptr && m_pSession->m_pStores->IsQuoteMode();
  if (switches.iFundDisplayMode != 0) {
    const std::string text = DuiSystem::ExpandStringRefs("[Fund1_text]");
    SetText(this, "text_funds1", text);
    SetText(this, "GP_Fund1", text);
  }
  // Every page is laid out once before the first one shows.
  for (const char* name : {"tab.M", "tabctrl.main"})
    if (auto* tab = dynamic_cast<CDuiTabCtrl*>(GetControl(name))) {
      tab->SetSelectItem(1);
      tab->SetSelectItem(0);
    }
  if (auto* tabs = dynamic_cast<CDuiTabCtrl*>(GetControl("tabctrl.main"))) {
    if (switches.iDisplayDelivery == 0) tabs->SetItemVisible("tab.gridctrl_delivery", FALSE);
    if (m_config.iDispGoods == 0) tabs->SetItemVisible("tab.gridctrl_goodsinfo", FALSE);
  }
  SetText(this, "account", user.strUserId);
  SetText(this, "user", user.strUserName);
  SetText(this, "group", user.strRuleGroupName);
  SetText(this, "text13", StatusText());
  SetText(this, "checkversion", std::string("版本号:") + KORVANE_VERSION);
  if (DuiSystem::GetString("MainLink").empty())
    if (auto* link = GetControl("linkMainWebM")) link->SetVisible(FALSE);
  m_layout->Init(m_config, switches.iDisplayPos);
  // The spot content's widths follow the split just resolved.
  m_spotArea->InitSpotContent();
  InstallEventSink();
  m_spotChart->InitSpotChart();
  if (!IsClientWindow()) m_quickOrder->InitQuickOrderPanel();
  ShowLinkIcons();
  if (m_strClientType != "1" || (rights & MARKET_RIGHT_OTC)) m_pSession->RequestBoardData();
  m_listing->RegisterListingPanels(rights);
  // The issue area's chart is the store's, and the market's data starts once
  // it is there; its trees and pages bind to this window first.
  if ((rights & MARKET_RIGHT_SL) && m_pSlStore != nullptr)
    if (auto view = MakeSlChartView(GetControl("SLChart"))) {
      m_pSlStore->SetChart(std::move(view));
      m_issue->BindPanelPages();
      m_issue->SwitchSLPage(0, 1, m_issue->Locked());
      m_pSlStore->InitMarket();
    }
  m_layout->ArrangeMarketPanes(rights);
  if (auto* tabs = dynamic_cast<CDuiTabCtrl*>(GetControl("TabOrder_GP"))) {
    if (rights & MARKET_RIGHT_OTC) {
      tabs->SetSelectItem(4);
    } else {
      tabs->SetSelectItem(1);
      tabs->SetSelectItem(0);
    }
  }
  // The first area of the rights shows; the others wait for their switch.
  m_layout->ShowMarketArea(rights);
  if (quoteOnly) {
    if (auto* c = GetControl("SLGPBtn13")) c->SetVisible(FALSE);
    if (auto* c = GetControl("textbtn.menufunds")) c->SetDisable(TRUE);
  }
  UpdateClock("%H:%M:%S");
  m_uRefreshTimer = DuiSystem::AddTimer(kRefreshMs, "");
  StartTimers(rights, quoteOnly);
  m_uClockTimer = DuiSystem::AddTimer(kClockMs, "SysTm");
  m_worker->Start();
  // The worker follows the width whenever the window is laid out at a new
  // size, and the trade link whenever it goes down or comes back.
  if (m_pDlg != nullptr)
    m_pDlg->SetLayoutListener([worker = m_worker.get()](int, int) { worker->Wake(); });
  TradeLinkSignal().Set(m_worker.get(), [] {});
  if (rights & MARKET_RIGHT_OTC) m_pSession->RequestNoticeTitles();
  // From here on the refresh tasks reach the window. What the ones before
  // brought waits in the session (the texts from between the log-in and this
  // window too): one more of each shows it, on the task thread as always, so
  // no box holds this window's own loop.
  m_bReady = true;
  DuiSystem::AddActionTask(0, MSG_TRADE, 8, 8, "trademsg", "", GetDuiObject());
  m_quotedRows.Add(m_pSession->TakeQuotedRows());
  DuiSystem::AddQuoteTask(0, MSG_QUOTE, 8, 8, "quotemsg", "", GetDuiObject());
  DuiSystem::AddMessageBoxTask(0, MSG_MSGBOX, 7, 7, "msgboxmsg", "", GetDuiObject());
}

LRESULT CDuiHandlerMain::OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                                      LPARAM lParam) {
  if (LRESULT r = CDuiHandler::OnDuiMessage(uID, strName, uMsg, wParam, lParam)) return r;
  return RouteMessage(Routes(), *this, stuRouteEvent{uID, strName, uMsg, wParam, lParam});
}

LRESULT CDuiHandlerMain::OnWindowKey(const stuRouteEvent& ev) { return ev.wParam == DuiKey::Escape ? 1 : 0; }

LRESULT CDuiHandlerMain::OnMenuLogin(const stuRouteEvent&) {
  PostAction(kActionRelogin);
  return 1;
}

LRESULT CDuiHandlerMain::OnTradeMsg(const stuRouteEvent& ev) {
  if (m_bReady && ev.wParam > 0) RefreshAll();
  return 1;
}

LRESULT CDuiHandlerMain::OnQuoteMsg(const stuRouteEvent&) {
  if (!m_bReady) return 1;
  // Taken first: a quote applied from here on queues the next refresh.
  // Only the goods the burst changed: the other rows and cells already show their prices.
  const std::vector<stuCodeInfo> changed = m_quotedRows.Take();
  ShowLinkIcons();
  m_spotArea->RefreshQuotes(changed);
  return 1;
}

LRESULT CDuiHandlerMain::OnMessageBoxMsg(const stuRouteEvent&) {
  if (m_bReady) ShowQueuedMessages();
  return 1;
}

LRESULT CDuiHandlerMain::ShowExitPrompt(const stuRouteEvent&) {
  if (DuiSystem::MessageBox(m_pDlg, "你确认退出吗？", "提示", MB_YESNO, 370, 200) == IDYES) Close();
  return 1;
}

void CDuiHandlerMain::CheckForcedLogout() {
  // The flags are taken together, each seen once; the box comes after.
  // A must-log-in-again push raises both flags and shows only its own box.
  const stuLogoutPushes pushes = m_pSession->TakeLogoutPushes();
  const bool relogin = pushes.bMustRelogin;
  const bool elsewhere = !relogin && pushes.bForcedOut;
  if (!elsewhere && !relogin) return;
  CClientComm::GetInstance()->UnLinkAll();
  DuiSystem::MessageBox(m_pDlg, relogin ? std::string("用户需要下线重新登录!") : DuiSystem::ExpandStringRefs("[1000]"),
                        "", MB_ICONINFORMATION);
  Close();
}

void CDuiHandlerMain::RefreshAll() {
  if (m_bStop) return;
  const stuTradeRefresh refresh = m_pSession->TakeTradeRefresh(IsClientWindow());
  m_spotArea->RefreshSpotFromReplies(refresh);
  if (!IsClientWindow()) m_quickOrder->RefreshMemberPositions();
  bool reload = false;
  for (const stuReply& reply : refresh.replies) reload = reload || reply.iMsgId == kDataReloadAnswer;
  if (!reload) return;
  DuiSystem::MessageBox(m_pDlg, "您的数据需要重新加载，请退出重新登录！", "", MB_ICONINFORMATION);
  Close();
}

void CDuiHandlerMain::PostAction(int code) { m_worker->PostAction(code); }

bool CDuiHandlerMain::RunAction(int code) {
  switch (code) {
    case kActionRelogin:
      OpenLoginDlg(0);
      return true;
    case kActionUpdateData:
      if (m_iCurMarket == 1) TellUnsent(m_pSession->RequestAfterLogin(), m_pDlg);
      if (m_iCurMarket == 3 && m_pSlStore != nullptr) m_pSlStore->RefreshAccountPages();
      return true;
    case kActionAddresses:
      ShowAddrManageDlg();
      return true;
    case kActionComplaint:
      ShowComplaintAppealDlg();
      return true;
    case kActionFullLogin:
      OpenLoginDlg(1);
      return true;
    case kActionLoginInfo:
      ShowLoginInfo();
      return true;
    case kActionUnreadNotices:
      ShowUnreadNoticeBox();
      return true;
    default:
      // The operations of the other codes come with the dialogs they open.
      return m_spotArea->RunSpotAction(code) || RunDialogAction(code) || m_issue->RunIssueAction(code);
  }
}

void CDuiHandlerMain::ShowUnreadNoticeBox() {
  DuiSystem::MessageBoxMask(m_pDlg, DuiSystem::ExpandStringRefs("[903]"), "公告提示", MB_OK, 600, 400, "", 1);
}

void CDuiHandlerMain::OpenLoginDlg(int kind) {
  const std::string typeD = m_pSession->UserCopy().strTypeD;
  CMarketStores* stores = m_pSession->Stores();
  auto* login = new CDuiLoginDlg();
  login->SetClientType(m_strClientType);
  login->SetQuoteOnlyLocked(kind);
  login->SetStores(stores);
  int result = LOGIN_RESULT_CLOSED;
  RunModalHandler(CKorvaneApp::LoginLayout(m_strClientType, typeD), nullptr, login,
                  [&result](CDuiLoginDlg& dlg) {
                    dlg.StopFollowingLogin();
                    result = dlg.GetLoginResult();
                  });
  if (result != LOGIN_RESULT_OK && result != LOGIN_RESULT_CLOSED)
    DuiSystem::MessageBox(nullptr, "重新登录失败！", "", MB_ICONINFORMATION);
}

void CDuiHandlerMain::UpdateClock(const char* format) {
  SetText(this, "SysTm", TimeText(m_pSession->ServerNow(), format));
  ShowLinkIcons();
}

void CDuiHandlerMain::ShowQueuedMessages() {
  m_pSession->ShowMessages(
      [this](const std::string& text) { DuiSystem::MessageBox(m_pDlg, text, "提示", MB_OK, 370, 200); });
}

void CDuiHandlerMain::Close() { m_worker->Stop(); }

LRESULT CDuiHandlerMain::OnMenuUpdateData(const stuRouteEvent&) {
  PostAction(kActionUpdateData);
  return 1;
}

namespace {

// The parked-order menu's items and their actions, compared without letter case.
constexpr std::pair<const char*, int> kParkedOrderItems[] = {
    {"item_preorderdel", kActionDeleteParked},         {"item_preordersubmit", kActionSubmitParked},
    {"item_preordersubmitall", kActionSubmitAllParked}, {"item_preorderdelall", kActionDeleteAllParked},
    {"item_preorderdelsel", kActionDeleteSelectedParked}, {"item_preordersubmitsel", kActionSubmitSelectedParked}};

}  // namespace

std::string ParkedOrderItem(int code) {
  for (const auto& [item, action] : kParkedOrderItems)
    if (action == code) return item;
  return std::string();
}

int MenuActionCode(const std::string& item) {
  static const std::map<std::string, int> exact = {{"item_chd", kActionCancelSlOrder},
                                                   {"item_Tgchd", kActionCancelCustody},
                                                   {"item_Fxchd", kActionCancelPurchase},
                                                   {"item_chdAll", kActionCancelAllSlOrders}};
  static const std::map<std::string, int> anyCase = [] {
    std::map<std::string, int> m = {{"item_gsindexparam", kActionIndicatorParams},
                                    {"item_gsindexnotes", kActionIndicatorDesc},
                                    {"item_gsindexdel", 32}};
    for (const auto& [name, action] : kParkedOrderItems) m[name] = action;
    return m;
  }();
  if (auto it = exact.find(item); it != exact.end()) return it->second;
  std::string lower = item;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (auto it = anyCase.find(lower); it != anyCase.end()) return it->second;
  return 0;
}

std::string MenuWindowLayout(int code, bool client) {
  switch (code) {
    case 1: return client ? "dlg_order" : "dlg_memberorder";
    case 2: return "dlg_limit";
    case 3: case 4: return "dlg_moneyinout";
    case 5: case 6: return "dlg_signing";
    case 7: return "dlg_password";
    case 8: return "dlg_login";
    case 9: return "dlg_history";
    case 10: return "dlg_changeorder";
    case 11: return "dlg_close";
    default: return std::string();
  }
}

bool CDuiHandlerMain::CheckMenuWindow() {
  // Only the dialog of the action the worker runs counts: an action asked
  // for meanwhile waits for its turn.
  const std::string layout = MenuWindowLayout(m_worker->RunningAction(), IsClientWindow());
  std::shared_ptr<CDlgBase> open = layout.empty() ? nullptr : DuiSystem::GetDuiDialog(layout);
  if (open == nullptr) return true;
  open->SetForegroundWindow();
  open->BringWindowToTop();
  DuiSystem::MessageBox(m_pDlg, "不能同时打开两个菜单窗口!", "", MB_ICONINFORMATION);
  return false;
}

LRESULT CDuiHandlerMain::OnMenuActionItem(const stuRouteEvent& ev) {
  const int code = MenuActionCode(ev.name);
  if (code != 0 && CheckMenuWindow()) PostAction(code);
  return 1;
}
