/*
 * Turns the session's login state into one action and a progress figure for each poll. Stale
 * request ticks are dropped first, under their own lock. Then, under the data lock, a required
 * relogin comes before a forced logout, that before a login error, and that before the normal
 * stages. The board and the timeout are dealt with after the lock is released.
 */
#include "session/LoginProgress.h"

#include "base/TickCount.h"
#include "session/DataProcess.h"

stuLoginProgress PollLoginProgress(CDataProcess& session, int shownProgress, uint32_t startTick, uint32_t nowTick) {
  stuLoginProgress result;
  {
    std::lock_guard<base::CriticalSection> lock(session.m_csTick);
    // Zero means that no request is pending, so it is not measured.
    if (session.m_dwTradeReqTick != 0 && base::TickDiff(nowTick, session.m_dwTradeReqTick) > kRequestTickMaxAgeMs)
      session.m_dwTradeReqTick = 0;
    if (session.m_dwQuoteReqTick != 0 && base::TickDiff(nowTick, session.m_dwQuoteReqTick) > kRequestTickMaxAgeMs)
      session.m_dwQuoteReqTick = 0;
  }
  bool applyBoard = false;
  {
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    // This flag is left set, so later polls report it again. The forced logout and the error are
    // cleared by the poll that reports them.
    if (session.m_iMustRelogin != 0) {
      result.iAction = LOGIN_ACTION_MUST_RELOGIN;
      return result;
    }
    if (session.m_iForcedOut != 0) {
      session.m_iForcedOut = 0;
      result.iAction = LOGIN_ACTION_FORCED_OUT;
      return result;
    }
    if (session.m_iLoginError != 0) {
      session.m_iLoginError = 0;
      session.m_iLoginStage = LOGIN_STAGE_NONE;
      result.iAction = LOGIN_ACTION_ERROR;
      result.iProgress = 0;
      return result;
    }
    if (session.m_iLoginStage > 0) {
      // Four steps of 25 make a full login: stage 2 with a board count of 1 gives 75, and stage 3
      // with the same count gives 100.
      const int progress = (session.m_iBoardRecv + session.m_iLoginStage) * 25;
      if (progress > 99) {
        applyBoard = session.m_iBoardApplied == 0;
        result.iAction = LOGIN_ACTION_SUCCESS;
        result.iProgress = 100;
        result.strText = "获取盘面数据成功...";
      } else {
        result.iProgress = progress;
        if (progress == 25) result.strText = "策略服务器连接成功...";
        if (progress == 50) result.strText = "交易服务器连接成功...";
        if (progress == 75) result.strText = "行情服务器连接成功...";
      }
    } else if (!(shownProgress == 10 && session.m_iManagePhase != 0)) {
      // No stage is running. The window is reset unless it shows 10 while a manage phase is on,
      // when the result keeps its initial values.
      result.iAction = LOGIN_ACTION_RESET;
      result.iProgress = 0;
    }
  }
  // The board is applied outside the data lock: applying takes the quote lock first.
  if (applyBoard) session.ApplyBoardData();
  // A poll that finds success is not turned into a timeout, however late it comes, and a start
  // tick of zero switches the timeout off.
  if (result.iAction != LOGIN_ACTION_SUCCESS && startTick != 0 &&
      base::TickDiff(nowTick, startTick) >= kLoginTimeoutMs) {
    result.iAction = LOGIN_ACTION_TIMEOUT;
    result.iProgress = 0;
  }
  return result;
}
