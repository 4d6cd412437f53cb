// The spot area of the main window: its content is set up once the window
// starts and follows the quotes and the trade answers the session receives.
#include <set>

#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "shell/MainHandler.h"

namespace {

// Answers that change the account's funds.
const std::set<int> kFundAnswers = {80012, 80016, 80032, 80035, 80037};
// Answers that carry the numbers of orders whose rows change.
const std::set<int> kOrderAnswers = {80006, 80008, 80010, 80034, 80039};
// Answers that bring whole order lists: the customer's and a member's client's.
const std::set<int> kListAnswers = {80022, 80041};

}  // namespace

void CDuiHandlerMain::InitSpotContent() {
  stuSpotMainConfig config;
  config.client = m_config.strType == "1";
  config.screenWidth = DuiSystem::GetScreenRect().Width();
  config.splitX = m_layout.iSplitX;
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
  bool funds = false, lists = false;
  std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
  for (const stuReply& reply : replies) {
    funds = funds || kFundAnswers.count(reply.iMsgId) != 0;
    lists = lists || kListAnswers.count(reply.iMsgId) != 0;
    if (kOrderAnswers.count(reply.iMsgId) != 0)
      for (int64_t number : reply.vecNumbers) m_spot->Grids().ApplyOrderAnswer(reply.iMsgId, number);
  }
  if (lists) {
    m_spot->Grids().FillOrderGrid();
    m_spot->Grids().FillLimitGrid();
    m_spot->Grids().FillCloseGrid();
    m_spot->Grids().FillDeliveryGrid();
  }
  if (funds || lists) m_spot->RefreshFundsPanel();
}
