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
#include "session/LtDataStore.h"
#include "session/SlDataStore.h"
#include "shell/KorvaneApp.h"
#include "shell/LoginDlg.h"
#include "shell/MainActions.h"
#include "shell/MainQuoteSink.h"
#include "shell/SlChartView.h"
#include "shell/SlQuoteReader.h"
#include "shell/spot/TradeChartPort.h"
#include "toolkit/UnsentBox.h"

namespace {

constexpr UINT kClockMs = 1000;
constexpr UINT kRefreshMs = 500;
constexpr int kDataReloadAnswer = 80047;
// Actions, deferred deletes and the stop wake the worker at once; the passes
// in between only follow the window's size and watch the link, which twenty
// times a second does as well as a busy loop.
constexpr auto kWorkerPass = std::chrono::milliseconds(50);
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

CDuiHandlerMain::CDuiHandlerMain() : m_pSession(CDataProcess::GetInstance()), m_pLtStore(CLtDataStore::GetInstance()) {}

CDuiHandlerMain::~CDuiHandlerMain() {
  RemoveEventSink();
  Close();
  if (m_worker.joinable()) m_worker.join();
  for (auto* timer : {&m_uClockTimer, &m_uRefreshTimer, &m_uMemberTimer, &m_uListingTimer, &m_uSlPageTimer,
                      &m_uSlRefreshTimer, &m_uIdleTimer, &m_uStoreTimer})
    if (UINT id = timer->exchange(0)) DuiSystem::RemoveTimer(id);
  // The chart and the pages go with the window; the store outlives it.
  if (m_pSlStore != nullptr) {
    m_pSlStore->SetChart(nullptr);
    m_pSlStore->SetPages(nullptr);
    m_pSlStore->SetOrderPages(nullptr);
  }
  std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
  if (m_pSession->m_pMainRecv == &m_receiver) m_pSession->m_pMainRecv = nullptr;
  if (m_pSession->m_pMainHandler == &m_receiver) m_pSession->m_pMainHandler = nullptr;
  if (m_pSession->m_pMainDlg == m_pDlg) m_pSession->m_pMainDlg = nullptr;
}

std::string CDuiHandlerMain::StatusText() const {
  std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
  // Server, account, user name, group, then the server's log-in time; a time
  // that cannot be converted is left out rather than shown wrong.
  std::string text = m_pSession->m_strServerName + ", " + m_pSession->m_strAccount + "  " +
                     m_pSession->m_strUserName + "  " + m_pSession->m_strRuleGroupName + ",登录时间:" +
                     TimeText(m_pSession->m_iLoginTm, "%Y-%m-%d %H:%M:%S");
  return text;
}

void CDuiHandlerMain::SetPosition(const std::string& name, const std::string& pos) {
  if (auto* c = GetControl(name)) c->SetAttribute("pos", pos);
}

void CDuiHandlerMain::LayoutAreas() {
  if (m_strClientType == "1") {
    for (const auto& [name, pos] : ::LayoutAreas(m_layout)) SetPosition(name, pos);
    return;
  }
  bool orderDlg;
  {
    std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
    orderDlg = m_pSession->m_iOrderDlg != 0;
  }
  for (const auto& [name, pos] : LayoutMemberAreas(m_layout, orderDlg)) SetPosition(name, pos);
}

void CDuiHandlerMain::ResolveLayoutSplits() {
  if (m_strClientType == "1")
    ResolveSplits(m_layout);
  else
    ResolveMemberSplits(m_layout);
}

void CDuiHandlerMain::AdjustMenuButtons() {
  if (m_pDlg == nullptr) return;
  const int width = m_pDlg->GetWindowRect().Width();
  if (width == m_iMenuWidth) return;
  m_iMenuWidth = width;
  CControlBase* edge = GetControl("text_funds9");
  CControlBase* buttons[] = {GetControl("textbtn.menuorder"), GetControl("textbtn.menulimitorder"),
                             GetControl("textbtn.menuhistory")};
  if (edge == nullptr || buttons[0] == nullptr || buttons[1] == nullptr || buttons[2] == nullptr) return;
  const stuMenuButtons pos = MenuButtonPositions(width, edge->GetRect().right);
  const std::string* texts[] = {&pos.order, &pos.limit, &pos.history};
  for (int i = 0; i < 3; ++i) {
    if (!texts[i]->empty()) buttons[i]->SetAttribute("pos", *texts[i]);
    buttons[i]->SetVisible(texts[i]->empty() ? FALSE : TRUE);
  }
}

void CDuiHandlerMain::AdjustSlFundTexts() {
  if (m_pDlg == nullptr || m_pSlStore == nullptr) return;
  const int width = m_pDlg->GetWindowRect().Width();
  const bool quoteOnly = m_pSlStore->m_bQuoteMode.load();
  if (width == m_iSlFundWidth && quoteOnly == m_bSlFundQuoteOnly) return;
  CControlBase* edge = GetControl("SLFund_txt6");
  CControlBase* pairs[3][2] = {{GetControl("SLFund_txt7"), GetControl("SLFund_txt8")},
                               {GetControl("SLFund_txt9"), GetControl("SLFund_txt10")},
                               {GetControl("SLFund_txt11"), GetControl("SLFund_txt12")}};
  if (edge == nullptr) return;
  for (auto& pair : pairs)
    if (pair[0] == nullptr || pair[1] == nullptr) return;
  // Before the first layout the edge has no place yet; try again next pass.
  const int right = edge->GetRect().right;
  if (right <= 0) return;
  m_iSlFundWidth = width;
  m_bSlFundQuoteOnly = quoteOnly;
  const int shown = SlFundPairsShown(width, right, quoteOnly);
  for (int i = 0; i < 3; ++i)
    for (CControlBase* c : pairs[i]) c->SetVisible(i >= 3 - shown ? TRUE : FALSE);
}

void CDuiHandlerMain::ToggleBottomPane() {
  m_layout.bBottomShown = !m_layout.bBottomShown;
  LayoutAreas();
  if (auto* c = GetControl("textbtn.poschangebottom"))
    c->SetAttribute("image", m_layout.bBottomShown ? "skins\\default\\BT_SCROLL_DOWN.png"
                                                   : "skins\\default\\BT_SCROLL_UP.png");
}

void CDuiHandlerMain::ToggleRightPane() {
  m_layout.bRightShown = !m_layout.bRightShown;
  LayoutAreas();
  if (auto* c = GetControl("textbtn.poschangeright"))
    c->SetAttribute("image", m_layout.bRightShown ? "skins\\default\\BT_SCROLL_RIGHT.png"
                                                  : "skins\\default\\BT_SCROLL_LEFT.png");
}

void CDuiHandlerMain::ShowLinkIcons() {
  int tradeDown, quoteDown;
  {
    std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
    tradeDown = m_pSession->m_iTradeLinkDown;
    quoteDown = m_pSession->m_iQuoteLinkDown;
  }
  if (auto* c = GetControl("tradeneticon")) c->SetAttribute("image", tradeDown != 0 ? kLinkDown : kLinkUp);
  if (auto* c = GetControl("quoteneticon")) c->SetAttribute("image", quoteDown != 0 ? kLinkDown : kLinkUp);
}

void CDuiHandlerMain::ArrangeMarketPanes(int rights) {
  rights &= MARKET_RIGHT_OTC | MARKET_RIGHT_GP | MARKET_RIGHT_SL;
  const struct {
    int right;
    const char* pane;
    const char* pos;
  } single[] = {{MARKET_RIGHT_OTC, "M_OTC", "0,32,-0,-0"}, {MARKET_RIGHT_GP, "M_GP", "0,32,-0,-0"},
                {MARKET_RIGHT_SL, "M_SL", "0,32,-0,-26"}};
  for (int i = 0; i < 3; ++i)
    if (rights == single[i].right) {
      for (const char* name : {"Market_Change", "Leftimg"})
        if (auto* c = GetControl(name)) c->SetVisible(FALSE);
      // The member window's spot pane has a name of its own.
      const char* pane = GetControl(single[i].pane) == nullptr && i == 0 ? "M_OTC_Memb" : single[i].pane;
      SetPosition(pane, single[i].pos);
      if (auto* c = GetControl(pane)) c->SetVisible(TRUE);
      m_iCurMarket = i + 1;
      return;
    }
  if (rights == (MARKET_RIGHT_OTC | MARKET_RIGHT_GP | MARKET_RIGHT_SL)) return;
  CControlBase* otc = GetControl("Change_OTC");
  CControlBase* gp = GetControl("Change_Gp");
  CControlBase* sl = GetControl("Change_SL");
  if (otc == nullptr || gp == nullptr || sl == nullptr) return;
  if ((rights & MARKET_RIGHT_OTC) == 0) {
    otc->SetVisible(FALSE);
    gp->SetAttribute("pos", "2,2,29,97");
    sl->SetAttribute("pos", "2,98,29,193");
  } else if ((rights & MARKET_RIGHT_GP) == 0) {
    gp->SetVisible(FALSE);
    sl->SetAttribute("pos", "2,98,29,193");
  } else {
    sl->SetVisible(FALSE);
  }
}

void CDuiHandlerMain::OnInit() {
  {
    std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
    m_pSession->m_pMainDlg = m_pDlg;
    m_pSession->m_pMainHandler = &m_receiver;
    m_pSession->m_pMainRecv = &m_receiver;
  }
  // Answers from before this window are in the grids it fills below; those
  // that arrive from here on wait in the list for the end of the set-up.
  m_pSession->TakeReplies();
  LoadConfig();
  int rights, fundMode, showDelivery;
  std::string account, user, group;
  {
    std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
    rights = m_pSession->m_iMarketRight;
    account = m_pSession->m_strUserId;
    user = m_pSession->m_strUserName;
    group = m_pSession->m_strRuleGroupName;
    fundMode = m_pSession->m_iFundDisplayMode;
    showDelivery = m_pSession->m_iIsDisplayDelivery;
  }
  const bool quoteOnly = m_pSession->m_pStores != nullptr && m_pSession->m_pStores->IsQuoteMode();
  if (fundMode != 0) {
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
    if (showDelivery == 0) tabs->SetItemVisible("tab.gridctrl_delivery", FALSE);
    if (m_config.iDispGoods == 0) tabs->SetItemVisible("tab.gridctrl_goodsinfo", FALSE);
  }
  SetText(this, "account", account);
  SetText(this, "user", user);
  SetText(this, "group", group);
  SetText(this, "text13", StatusText());
  SetText(this, "checkversion", std::string("版本号:") + KORVANE_VERSION);
  if (DuiSystem::GetString("MainLink").empty())
    if (auto* link = GetControl("linkMainWebM")) link->SetVisible(FALSE);
  const CRect screen = DuiSystem::GetScreenRect();
  m_layout.iScreenW = screen.Width();
  m_layout.iScreenH = screen.Height();
  m_layout.iSplitX = m_config.iDispBigBoard != 0 ? screen.Width() : m_config.iX;
  m_layout.iSplitY = m_config.iY;
  m_layout.iFundsPos = m_config.iDispFundsPos;
  {
    std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
    m_layout.iDisplayPos = m_pSession->m_iDisplayPos;
  }
  ResolveLayoutSplits();
  LayoutAreas();
  // The spot content's widths follow the split just resolved.
  InitSpotContent();
  InstallEventSink();
  InitSpotChart();
  if (!IsClientWindow()) InitQuickOrderPanel();
  ShowLinkIcons();
  if (m_strClientType != "1" || (rights & MARKET_RIGHT_OTC)) m_pSession->RequestBoardData();
  RegisterListingPanels(rights);
  // The issue area's chart is the store's, and the market's data starts once
  // it is there; its trees and pages bind to this window first.
  if ((rights & MARKET_RIGHT_SL) && m_pSlStore != nullptr)
    if (auto view = MakeSlChartView(GetControl("SLChart"))) {
      m_pSlStore->SetChart(std::move(view));
      BindPanelPages();
      SwitchSLPage(0, 1, m_iSlLocked.load());
      m_pSlStore->InitMarket();
    }
  ArrangeMarketPanes(rights);
  if (auto* tabs = dynamic_cast<CDuiTabCtrl*>(GetControl("TabOrder_GP"))) {
    if (rights & MARKET_RIGHT_OTC) {
      tabs->SetSelectItem(4);
    } else {
      tabs->SetSelectItem(1);
      tabs->SetSelectItem(0);
    }
  }
  // The first area of the rights shows; the others wait for their switch.
  ShowMarketArea(rights);
  if (quoteOnly) {
    if (auto* c = GetControl("SLGPBtn13")) c->SetVisible(FALSE);
    if (auto* c = GetControl("textbtn.menufunds")) c->SetDisable(TRUE);
  }
  UpdateClock("%H:%M:%S");
  m_uRefreshTimer = DuiSystem::AddTimer(kRefreshMs, "");
  StartTimers(rights, quoteOnly);
  m_uClockTimer = DuiSystem::AddTimer(kClockMs, "SysTm");
  m_worker = std::thread([this] { WorkerThread(); });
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

namespace {
int PointX(LPARAM p) { return static_cast<int16_t>(static_cast<uint32_t>(p) & 0xFFFF); }
int PointY(LPARAM p) { return static_cast<int16_t>((static_cast<uint32_t>(p) >> 16) & 0xFFFF); }
constexpr int kGrab = 40;  // how near a divider a press picks it
}  // namespace

void CDuiHandlerMain::StartDrag(const stuRouteEvent& ev, bool verticalFirst) {
  const int x = PointX(ev.lParam), y = PointY(ev.lParam);
  const bool nearX = std::abs(x - m_layout.iSplitX) < kGrab, nearY = std::abs(y - m_layout.iSplitY) < kGrab;
  if (verticalFirst ? nearX : !nearY && nearX)
    m_bDragVertical = true;
  else if (nearY)
    m_bDragHorizontal = true;
}

LRESULT CDuiHandlerMain::OnSplitterDownVertical(const stuRouteEvent& ev) {
  StartDrag(ev, true);
  return 1;
}

LRESULT CDuiHandlerMain::OnSplitterDownHorizontal(const stuRouteEvent& ev) {
  StartDrag(ev, false);
  return 1;
}

LRESULT CDuiHandlerMain::OnSplitterMove(const stuRouteEvent&) { return 1; }

LRESULT CDuiHandlerMain::OnSplitterUp(const stuRouteEvent& ev) {
  if (!m_bDragVertical && !m_bDragHorizontal) return 1;
  // A release outside the window puts the divider at the window's edge, so a
  // saved split never hides a pane for good.
  const CRect window = m_pDlg != nullptr ? m_pDlg->GetWindowRect() : DuiSystem::GetScreenRect();
  if (m_bDragVertical)
    m_layout.iSplitX = std::clamp(PointX(ev.lParam), 1, std::max(1, window.Width() - 1));
  else
    m_layout.iSplitY = std::clamp(PointY(ev.lParam), 1, std::max(1, window.Height() - 1));
  m_bDragVertical = m_bDragHorizontal = false;
  LayoutAreas();
  auto config = m_pSession->m_pConfig ? m_pSession->m_pConfig : CClientConfig::OpenDefault();
  config->SaveWindowPosition(m_layout.iSplitX, m_layout.iSplitY);
  return 1;
}

LRESULT CDuiHandlerMain::RestoreDefaultLayout(const stuRouteEvent&) {
  if (m_pDlg == nullptr) return 0;
  m_layout.iSplitX = m_iDefaultX;
  m_layout.iSplitY = m_iDefaultY;
  ResolveLayoutSplits();
  m_layout.bBottomShown = true;
  m_layout.bRightShown = true;
  LayoutAreas();
  if (auto* c = GetControl("textbtn.poschangebottom")) c->SetAttribute("image", "skins\\default\\BT_SCROLL_DOWN.png");
  if (auto* c = GetControl("textbtn.poschangeright")) c->SetAttribute("image", "skins\\default\\BT_SCROLL_RIGHT.png");
  return 1;
}

LRESULT CDuiHandlerMain::OnChartMax(const stuRouteEvent&) {
  ToggleQuoteList(1, 1);
  return 1;
}

void CDuiHandlerMain::ToggleQuoteList(int toggle, int hidden) {
  m_bQuoteListHidden = toggle == 1 ? !m_bQuoteListHidden : hidden != 0;
  for (const char* name : {"quoetlist", "listview", "quotelistimg", "listviewimg", "textbtn.poschangebottom",
                           "textbtn.poschangeright"})
    if (auto* c = GetControl(name)) c->SetVisible(m_bQuoteListHidden ? FALSE : TRUE);
  const int top = m_layout.iFundsPos == 1 || m_layout.iFundsPos == 2 ? 34 : 88;
  SetPosition("bigboarddiv", m_bQuoteListHidden ? "0,88,-0,-26"
                                                : std::to_string(m_layout.iSplitX) + "," + std::to_string(top) +
                                                      ",-0," + std::to_string(m_layout.iSplitY));
  if (auto* funds = GetControl("funds")) {
    if (m_bQuoteListHidden) {
      m_strFundsPos = funds->GetPositionText();
      funds->SetAttribute("pos", "0,33,-0,87");
    } else if (!m_strFundsPos.empty()) {
      funds->SetAttribute("pos", m_strFundsPos);
    }
  }
  if (!m_bQuoteListHidden) LayoutAreas();
}

LRESULT CDuiHandlerMain::OnMenuLogin(const stuRouteEvent&) {
  PostAction(kActionRelogin);
  return 1;
}

LRESULT CDuiHandlerMain::OnToggleBottom(const stuRouteEvent&) {
  ToggleBottomPane();
  return 1;
}

LRESULT CDuiHandlerMain::OnToggleRight(const stuRouteEvent&) {
  ToggleRightPane();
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
  if (m_spot) {
    // The positions' floating profits are the session's records.
    std::lock_guard<base::CriticalSection> dataLock(m_pSession->m_csData);
    m_spot->RefreshQuotes(changed);
  }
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
  // The flags are read and cleared under the lock; the box comes after it.
  // A must-log-in-again push raises both flags and shows only its own box.
  bool elsewhere = false, relogin = false;
  {
    std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
    relogin = m_pSession->m_iMustRelogin != 0;
    elsewhere = !relogin && m_pSession->m_iForcedOut != 0;
    m_pSession->m_iMustRelogin = 0;
    m_pSession->m_iForcedOut = 0;
  }
  if (!elsewhere && !relogin) return;
  CClientComm::GetInstance()->UnLinkAll();
  DuiSystem::MessageBox(m_pDlg, relogin ? std::string("用户需要下线重新登录!") : DuiSystem::ExpandStringRefs("[1000]"),
                        "", MB_ICONINFORMATION);
  Close();
}

void CDuiHandlerMain::RefreshAll() {
  if (m_bStop) return;
  const std::list<stuReply> replies = m_pSession->TakeReplies();
  RefreshSpotFromReplies(replies);
  if (!IsClientWindow()) RefreshMemberPositions();
  bool reload = false;
  for (const stuReply& reply : replies) reload = reload || reply.iMsgId == kDataReloadAnswer;
  if (!reload) return;
  DuiSystem::MessageBox(m_pDlg, "您的数据需要重新加载，请退出重新登录！", "", MB_ICONINFORMATION);
  Close();
}

void CDuiHandlerMain::PostAction(int code) {
  {
    std::lock_guard<std::mutex> lock(m_stopMutex);
    int idle = 0;
    if (!m_iAction.compare_exchange_strong(idle, code)) m_queuedActions.push_back(code);
  }
  m_stopCv.notify_all();
}

void CDuiHandlerMain::WakeWorker() {
  {
    std::lock_guard<std::mutex> lock(m_stopMutex);
    m_bWorkDue = true;
  }
  m_stopCv.notify_all();
}

void CDuiHandlerMain::WorkerThread() {
  while (!m_bStop) {
    int code = m_iAction.exchange(0);
    if (code == 0) {
      std::lock_guard<std::mutex> lock(m_stopMutex);
      if (!m_queuedActions.empty()) {
        code = m_queuedActions.front();
        m_queuedActions.pop_front();
      }
    }
    if (code != 0) {
      m_iRunningAction = code;
      m_bActionRunning = true;
      RunAction(code);
      m_bActionRunning = false;
      m_iRunningAction = 0;
    }
    RunDeferredDelete();
    // The board cells and the issue market's fund texts follow the width
    // once the spot board and the issue pages are connected.
    AdjustMenuButtons();
    AdjustSlFundTexts();
    WatchTradeLink(base::GetTickCount());
    std::unique_lock<std::mutex> lock(m_stopMutex);
    m_stopCv.wait_for(lock, kWorkerPass, [this] {
      return m_bStop.load() || m_iAction.load() != 0 || !m_queuedActions.empty() || m_bWorkDue;
    });
    m_bWorkDue = false;
  }
  if (UINT id = m_uRefreshTimer.exchange(0)) DuiSystem::RemoveTimer(id);
  if (UINT id = m_uMemberTimer.exchange(0)) DuiSystem::RemoveTimer(id);
  if (m_pDlg != nullptr) m_pDlg->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
}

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
      return RunSpotAction(code) || RunDialogAction(code) || RunIssueAction(code);
  }
}

void CDuiHandlerMain::ShowUnreadNoticeBox() {
  DuiSystem::MessageBoxMask(m_pDlg, DuiSystem::ExpandStringRefs("[903]"), "公告提示", MB_OK, 600, 400, "", 1);
}

void CDuiHandlerMain::WatchTradeLink(uint32_t now) {
  bool down;
  {
    std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
    down = m_pSession->m_iTradeLinkDown != 0;
  }
  if (!down) {
    m_dwLinkDownSince = 0;
    return;
  }
  if (m_dwLinkDownSince == 0) {
    m_dwLinkDownSince = now != 0 ? now : 1;
    return;
  }
  if (base::TickDiff(now, m_dwLinkDownSince) <= static_cast<uint32_t>(m_iUnLinkWaitTm)) return;
  // Once per period while the link stays down.
  m_dwLinkDownSince = now != 0 ? now : 1;
  PostAction(kActionRelogin);
  DuiSystem::AddNotifyMsgTask(DuiSystem::ExpandStringRefs("[1001]"), 0x42, "提示", 5000, 300, 150);
}

void CDuiHandlerMain::OpenLoginDlg(int kind) {
  std::string typeD;
  CMarketStores* stores;
  {
    std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
    typeD = m_pSession->m_strTypeD;
    stores = m_pSession->m_pStores;
  }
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
  // The server's clock: its log-in time moved on by the local time since.
  int64_t serverNow;
  {
    std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    serverNow = m_pSession->m_iLoginTm > 0 ? m_pSession->m_iLoginTm + (now - m_pSession->m_iLocalTmBg) : now;
  }
  SetText(this, "SysTm", TimeText(serverNow, format));
  ShowLinkIcons();
}

void CDuiHandlerMain::ShowQueuedMessages() {
  m_pSession->ShowMessages(
      [this](const std::string& text) { DuiSystem::MessageBox(m_pDlg, text, "提示", MB_OK, 370, 200); });
}

void CDuiHandlerMain::Close() {
  {
    std::lock_guard<std::mutex> lock(m_stopMutex);
    m_bStop = true;
  }
  m_stopCv.notify_all();
}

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
  const std::string layout = MenuWindowLayout(m_iRunningAction.load(), IsClientWindow());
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
