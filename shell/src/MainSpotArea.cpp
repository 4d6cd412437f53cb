// The spot area of the main window: its rows of the chain, and its content,
// set up once the window starts and following the quotes and the trade
// answers the session receives.
#include "shell/MainSpotArea.h"

#include <set>

#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "shell/MainHandler.h"
#include "shell/MainLayout.h"
#include "shell/MainQuickOrder.h"
#include "shell/spot/AccountGrids.h"
#include "shell/spot/SpotMainContent.h"

namespace {

using H = CDuiHandlerMain;
using A = CMainSpotArea;

// A row matches on name and code together, so one control can have several rows: gridctrl_quote
// has one each for double-click, selection and right-button release.
constexpr UINT kSelect = MSG_BUTTON_SELECT, kClick = MSG_BUTTON_UP, kDbl = MSG_BUTTON_DBLCLK,
               kMenu = MSG_MOUSE_RUP;

// Answers that change the account's funds.
const std::set<int> kFundAnswers = {80012, 80016, 80032, 80035, 80037};
// Answers of bank business: the funds, the bank rows and the fund flow change.
const std::set<int> kBankAnswers = {80012, 80032, 80035};
// Answers that carry the numbers of orders whose rows change.
const std::set<int> kOrderAnswers = {80006, 80008, 80010, 80034, 80039};
// Answers that bring whole order lists: the customer's and a member's client's.
const std::set<int> kListAnswers = {80022, 80041};
// The answer that brings the fund flow.
constexpr int kFundFlowAnswer = 80018;
// Answers that change the notice titles: a list, a page read, a push.
const std::set<int> kNoticeAnswers = {80026, 80028, 80033};
// The goods information grid is filled again after this answer.
constexpr int kGoodsAnswer = 80020;

}  // namespace

// Keeps using both arguments, so they must outlive this object. The content is not made here;
// until InitSpotContent runs, the refresh methods return without doing anything.
CMainSpotArea::CMainSpotArea(CDuiHandlerMain& main, CDataProcess& session)
    : m_main(main), m_session(session) {}

// Defined here, where CSpotMainContent is a complete type, as deleting the content held by m_spot
// requires.
CMainSpotArea::~CMainSpotArea() = default;

// Adds the spot area's rows, which come first in the whole chain. Order matters inside the list
// too: textbtn.menuorder, textbtn.menulimitorder and textbtn.menuhistory stand before the prefix
// "textbtn.menu", or OnTopMenu would get their clicks first. The skin.wnd row takes any code but
// its operation returns 0, so those events still go on to later rows.
void CMainSpotArea::Rows(std::vector<stuRouteRow<CDuiHandlerMain>>& out) {
  out.insert(
      out.end(),
      {
          {ROUTE_EXACT, "skin.wnd", kRouteAnyCode, &H::OnSkinWndMessage},
          {ROUTE_EXACT, "gridctrl_order", kDbl, RouteTo<&A::OnPositionGridDblClk>},
          {ROUTE_EXACT, "gridctrl_memberorder", kDbl, RouteTo<&A::OnPositionGridDblClk>},
          {ROUTE_EXACT, "gridctrl_limit", kDbl, RouteTo<&A::OnLimitGridDblClk>},
          {ROUTE_EXACT, "gridctrl_quote", kDbl, RouteTo<&A::OnQuoteGridDblClk>},
          {ROUTE_EXACT, "gridctrl_quote", kSelect, RouteTo<&A::OnQuoteGridSelect>},
          {ROUTE_EXACT, "OTC_QuoteLst", kDbl, RouteTo<&A::OnOtcQuoteDblClk>},
          {ROUTE_EXACT, "OTC_QuoteLst", kSelect, RouteTo<&A::OnOtcQuoteSelect>},
          {ROUTE_EXACT, "gridctrl_memberposition", kDbl,
           RouteTo<&CMainQuickOrder::OnMemberPositionDblClk>},
          {ROUTE_EXACT, "item_order", kClick, RouteTo<&A::OnMenuOrder>},
          {ROUTE_EXACT, "item_limit", kClick, RouteTo<&A::OnMenuLimitOrder>},
          {ROUTE_PREFIX, "OTCQLB", kClick, RouteTo<&A::OnOtcBuyButton>},
          {ROUTE_PREFIX, "OTCQLS", kClick, RouteTo<&A::OnOtcSellButton>},
          {ROUTE_EXACT, "item_SysSet", kClick, &H::OnMenuSysSet},
          {ROUTE_EXACT, "item_about", kClick, &H::OnMenuAbout},
          {ROUTE_EXACT, "item_password", kClick, &H::OnMenuPassword},
          {ROUTE_EXACT, "item_login", kClick, &H::OnMenuLogin},
          {ROUTE_EXACT, "item_moneyin", kClick, &H::OnMenuMoneyIn},
          {ROUTE_EXACT, "item_moneyout", kClick, &H::OnMenuMoneyOut},
          {ROUTE_EXACT, "item_siging1", kClick, &H::OnMenuSign},
          {ROUTE_EXACT, "item_siging2", kClick, &H::OnMenuCancelSign},
          {ROUTE_EXACT, "item_history", kClick, &H::OnMenuHistoryQuery},
          {ROUTE_EXACT, "item_changeorder", kClick, RouteTo<&A::DoMenuOrderChange>, true},
          {ROUTE_EXACT, "item_closeorder", kClick, RouteTo<&A::OnMenuCloseOrder>},
          {ROUTE_EXACT, "item_deliveryorder", kClick, RouteTo<&A::OnMenuDelivery>},
          {ROUTE_EXACT, "item_goodscloseorder", kClick, RouteTo<&A::OnMenuGoodsClose>},
          {ROUTE_EXACT, "item_allcloseorder", kClick, RouteTo<&A::OnMenuCloseAll>},
          {ROUTE_EXACT, "item_updatedata", kClick, &H::OnMenuUpdateData},
          {ROUTE_EXACT, "item_AM", kClick, &H::OnMenuAddress},
          {ROUTE_EXACT, "item_moneyInTurn", kClick, &H::OnMenuMoneyInTurn},
          {ROUTE_EXACT, "item_CA", kClick, &H::OnMenuComplaint},
          {ROUTE_EXACT, "item_DefLayout", kClick, RouteTo<&CMainLayout::RestoreDefaultLayout>},
          {ROUTE_EXACT, "item_NewWarn", kClick, RouteTo<&A::OnMenuNewWarn>},
          {ROUTE_EXACT, "item_ModifyWarn", kClick, RouteTo<&A::OnMenuModifyWarn>},
          {ROUTE_EXACT, "item_DelWarn", kClick, RouteTo<&A::OnMenuDeleteWarn>},
          {ROUTE_EXACT, "item_OCWarn", kClick, RouteTo<&A::OnMenuToggleWarn>},
          {ROUTE_EXACT, "item_changelimit", kClick, RouteTo<&A::OnMenuChangeLimit>},
          {ROUTE_EXACT, "item_deletelimit", kClick, RouteTo<&A::OnMenuDeleteLimit>},
          {ROUTE_EXACT, "item_ReportShow", kClick, &H::OnMenuReport},
          {ROUTE_EXACT, "textbtn.menuorder", kClick, RouteTo<&A::OnMenuOrder>},
          {ROUTE_EXACT, "textbtn.menulimitorder", kClick, RouteTo<&A::OnMenuLimitOrder>},
          {ROUTE_EXACT, "textbtn.menuhistory", kClick, &H::OnMenuHistory},
          {ROUTE_PREFIX, "textbtn.menu", kClick, RouteTo<&A::OnTopMenu>},
          {ROUTE_EXACT, "textbtn.poschangebottom", kClick, RouteTo<&CMainLayout::OnToggleBottom>},
          {ROUTE_EXACT, "textbtn.poschangeright", kClick, RouteTo<&CMainLayout::OnToggleRight>},
          {ROUTE_EXACT, "gridctrl_order", kMenu, RouteTo<&A::OnPositionGridMenu>},
          {ROUTE_EXACT, "gridctrl_limit", kMenu, RouteTo<&A::OnLimitGridMenu>},
          {ROUTE_EXACT, "gridctrl_Warn", kMenu, RouteTo<&A::OnWarnGridMenu>},
          {ROUTE_EXACT, "gridctrl_quote", kMenu, RouteTo<&A::OnQuoteGridMenu>},
          {ROUTE_EXACT, "bigboarddiv", kMenu, RouteTo<&A::OnBoardMenu>},
          {ROUTE_PREFIX, "BJP", kMenu, RouteTo<&A::OnBoardCellMenu>},
          {ROUTE_EXACT, "trademsg", MSG_TRADE, &H::OnTradeMsg},
          {ROUTE_EXACT, "quotemsg", MSG_QUOTE, &H::OnQuoteMsg},
          {ROUTE_EXACT, "msgboxmsg", MSG_MSGBOX, &H::OnMessageBoxMsg},
          {ROUTE_EXACT, "tabctrl.main", kSelect, RouteTo<&A::OnGridTabSelect>},
          {ROUTE_PREFIX, "textbutton", kClick, RouteTo<&A::OnQuoteOrderButton>},
          {ROUTE_PREFIX, "OrderXy", kClick, RouteTo<&A::OpenEContractDlg>},
          {ROUTE_PREFIX, "orderchild", kClick, RouteTo<&A::OnOrderChildButton>},
          {ROUTE_PREFIX, "changelimi", kClick, RouteTo<&A::OnChangeLimitButton>},
          {ROUTE_PREFIX, "deletelimi", kClick, RouteTo<&A::OnDeleteLimitButton>},
          {ROUTE_EXACT, "btn.close", kClick, &H::ShowExitPrompt},
          {ROUTE_EXACT, "gridctrl_notice", kDbl, RouteTo<&A::OnNoticeGridDblClk>},
      });
}

// The toolbar buttons share the operations of the matching menu items. They are kept out of Rows
// because FrameRows puts them at a place of their own, between the update and the money buttons.
void CMainSpotArea::ToolbarRows(std::vector<stuRouteRow<CDuiHandlerMain>>& out) {
  out.insert(out.end(), {
                            {ROUTE_EXACT, "tool_order", kClick, RouteTo<&A::OnMenuOrder>},
                            {ROUTE_EXACT, "tool_limitorder", kClick, RouteTo<&A::OnMenuLimitOrder>},
                        });
}

// Copies the window's settings into the form the spot content needs, creates the content and
// starts it. The layout has to be initialised before this, since the split position is read from
// it.
void CMainSpotArea::InitSpotContent() {
  const stuMainConfig& window = m_main.m_config;
  stuSpotMainConfig config;
  config.client = window.strType == "1";
  config.screenWidth = DuiSystem::GetScreenRect().Width();
  // Taken from the layout and not from the configuration, so it is the resolved split that is
  // really in use.
  config.splitX = m_main.m_layout->Areas().iSplitX;
  config.quoteGoods = window.iQuoteGoods;
  config.dispBigBoard = window.iDispBigBoard;
  config.dispBigBoardCode = window.iDispBigBoardCode;
  config.warnFile = m_session.WarnIniPath();
  config.account = m_session.UserCopy().strAccount;
  // Only an ordinary client feeds the chart in the board's place.
  config.dispChart = config.client ? m_session.SwitchesCopy().iDispChart : 0;
  // Until this assignment quotes and replies that arrive are dropped by the null tests in the
  // refresh methods.
  m_spot = std::make_unique<CSpotMainContent>(m_session, m_main.m_pDlg, config);
  m_spot->Init();
}

// Brings the grids up to date with a batch of answers. The loop only collects what has changed,
// apart from single order rows, and the fills follow it, so a batch with many answers of one kind
// refills each grid once.
void CMainSpotArea::RefreshSpotFromReplies(const stuTradeRefresh& refresh) {
  const std::list<stuReply>& replies = refresh.replies;
  if (!m_spot || replies.empty()) return;
  // The flags only ever go from false to true during the loop, so a later answer cannot cancel a
  // refresh that an earlier one asked for.
  bool funds = false, lists = false, flows = false, bank = false, notices = false, goods = false;
  for (const stuReply& reply : replies) {
    // A refill entry stands for answers the session could not keep.
    bool refill = reply.iMsgId == kReplyRefill;
    // One number can be in several sets. 80012 is in both the funds and the bank set, so it
    // refreshes the funds panel, the fund flow grid and the bank rows, while 80016 refreshes only
    // the panel.
    funds = funds || kFundAnswers.count(reply.iMsgId) != 0 || refill;
    lists = lists || kListAnswers.count(reply.iMsgId) != 0 || refill;
    bank = bank || kBankAnswers.count(reply.iMsgId) != 0 || refill;
    flows = flows || reply.iMsgId == kFundFlowAnswer || refill;
    notices = notices || kNoticeAnswers.count(reply.iMsgId) != 0 || refill;
    goods = goods || reply.iMsgId == kGoodsAnswer || refill;
    // An order answer carries the funds and the flows its fills made.
    if (kOrderAnswers.count(reply.iMsgId) != 0 && !reply.vecNumbers.empty()) {
      // Order answers without numbers skip this block. Those with numbers update just the rows
      // named, in the order the answers arrived, and read the orders from the book that came with
      // the batch.
      funds = flows = true;
      for (int64_t number : reply.vecNumbers)
        m_spot->Grids().ApplyOrderAnswer(refresh.book, reply.iMsgId, number);
    }
  }
  // Either flag is enough, since bank business also adds to the fund flow; both being set still
  // means a single fill.
  if (flows || bank) FillFundFlowGrid(Grid("gridctrl_funds"), m_session);
  if (bank) FillMoneyInOutGrid(Grid("gridctrl_moneyinout"), m_session);
  // Runs after the single row updates and uses the same book, so the full lists have the last word
  // when a batch brings both kinds.
  if (lists) m_spot->Grids().FillGrids(refresh.book);
  // A new list also refreshes the panel: 80022 alone sets only lists, yet the funds shown are
  // renewed with it.
  if (funds || lists) m_spot->RefreshFundsPanel();
  if (notices) FillNoticeGrid(Grid("gridctrl_notice"), m_session);
  if (goods) FillGoodsInfoGrid(Grid("gridctrl_goodsinfo"), m_session);
}

// Passes on only the goods whose quotes changed. Before the content exists the rows are dropped
// here and not kept for later.
void CMainSpotArea::RefreshQuotes(const std::vector<stuCodeInfo>& changed) {
  if (m_spot) m_spot->RefreshQuotes(changed);
}

// The call without rows refreshes the whole board. CMainSinkHost::RefreshQuotes empties the queue
// of waiting rows first, so older quotes are not drawn over this newer state.
void CMainSpotArea::RefreshAllQuotes() {
  if (m_spot) m_spot->RefreshQuotes();
}
