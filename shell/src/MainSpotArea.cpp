// The spot area of the main window: its content is set up once the window
// starts and follows the quotes and the trade answers the session receives.
#include <set>

#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "shell/MainHandler.h"
#include "shell/MainLayout.h"
#include "shell/spot/AccountGrids.h"

namespace {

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
constexpr int kGoodsAnswer = 80020;

}  // namespace

void CDuiHandlerMain::InitSpotContent() {
  stuSpotMainConfig config;
  config.client = m_config.strType == "1";
  config.screenWidth = DuiSystem::GetScreenRect().Width();
  config.splitX = m_layout->Areas().iSplitX;
  config.quoteGoods = m_config.iQuoteGoods;
  config.dispBigBoard = m_config.iDispBigBoard;
  config.dispBigBoardCode = m_config.iDispBigBoardCode;
  config.warnFile = DuiSystem::GetExePath() + "Warn.ini";
  std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
  config.account = m_pSession->m_strAccount;
  // Only an ordinary client feeds the chart in the board's place.
  config.dispChart = config.client ? m_pSession->m_iDispChart : 0;
  m_spot = std::make_unique<CSpotMainContent>(*m_pSession, m_pDlg, config);
  m_spot->Init();
}

void CDuiHandlerMain::RefreshSpotFromReplies(const std::list<stuReply>& replies) {
  if (!m_spot || replies.empty()) return;
  bool funds = false, lists = false, flows = false, bank = false, notices = false, goods = false;
  std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
  for (const stuReply& reply : replies) {
    // A refill entry stands for answers the session could not keep.
    bool refill = reply.iMsgId == kReplyRefill;
    funds = funds || kFundAnswers.count(reply.iMsgId) != 0 || refill;
    lists = lists || kListAnswers.count(reply.iMsgId) != 0 || refill;
    bank = bank || kBankAnswers.count(reply.iMsgId) != 0 || refill;
    flows = flows || reply.iMsgId == kFundFlowAnswer || refill;
    notices = notices || kNoticeAnswers.count(reply.iMsgId) != 0 || refill;
    goods = goods || reply.iMsgId == kGoodsAnswer || refill;
    // An order answer carries the funds and the flows its fills made.
    if (kOrderAnswers.count(reply.iMsgId) != 0 && !reply.vecNumbers.empty()) {
      funds = flows = true;
      for (int64_t number : reply.vecNumbers) m_spot->Grids().ApplyOrderAnswer(reply.iMsgId, number);
    }
  }
  auto grid = [this](const char* name) { return dynamic_cast<CDuiGridCtrl*>(GetControl(name)); };
  if (flows || bank) FillFundFlowGrid(grid("gridctrl_funds"), *m_pSession);
  if (bank) FillMoneyInOutGrid(grid("gridctrl_moneyinout"), *m_pSession);
  if (lists) {
    m_spot->Grids().FillOrderGrid();
    m_spot->Grids().FillLimitGrid();
    m_spot->Grids().FillCloseGrid();
    m_spot->Grids().FillDeliveryGrid();
  }
  if (funds || lists) m_spot->RefreshFundsPanel();
  if (notices) FillNoticeGrid(grid("gridctrl_notice"), *m_pSession);
  if (goods) FillGoodsInfoGrid(grid("gridctrl_goodsinfo"), *m_pSession);
}
