// What the log-in dialog's poll shows for the session's state.
#include <gtest/gtest.h>

#include "session/DataProcess.h"
#include "session/LoginProgress.h"

TEST(LoginProgress, StagesGiveTheirProgressAndTexts) {
  // The board flag moves stages 1 and 3 on by a step, from 25 to 50 and from 75 to 100. Stage 4 is
  // a success even with the flag at 0.
  const struct {
    int stage, board, progress;
    const char* text;
    int action;
  } cases[] = {{1, 0, 25, "策略服务器连接成功...", LOGIN_ACTION_NONE},
               {1, 1, 50, "交易服务器连接成功...", LOGIN_ACTION_NONE},
               {3, 0, 75, "行情服务器连接成功...", LOGIN_ACTION_NONE},
               {3, 1, 100, "获取盘面数据成功...", LOGIN_ACTION_SUCCESS},
               {4, 0, 100, "获取盘面数据成功...", LOGIN_ACTION_SUCCESS}};
  for (const auto& c : cases) {
    CDataProcess session;
    session.m_iLoginStage = c.stage;
    session.m_iBoardRecv = c.board;
    // The last two arguments are the start tick and the current tick. One millisecond apart, they
    // keep the time-out out of these cases.
    const stuLoginProgress p = PollLoginProgress(session, 10, 1, 2);
    EXPECT_EQ(p.iProgress, c.progress) << c.stage << c.board;
    EXPECT_EQ(p.strText, c.text);
    EXPECT_EQ(p.iAction, c.action);
  }
}

TEST(LoginProgress, SuccessAppliesTheBoardOnce) {
  CDataProcess session;
  session.m_iLoginStage = 4;
  // The log-in already counts as successful here, but the poll has no board to apply until
  // OnLastData delivers one.
  PollLoginProgress(session, 10, 1, 2);
  EXPECT_EQ(session.m_iBoardApplied, 0);  // no snapshot pending yet
  const uint8_t board[30] = {'A', 'G'};
  session.OnLastData(30, board);
  PollLoginProgress(session, 10, 1, 2);
  EXPECT_EQ(session.m_iBoardApplied, 1);
}

TEST(LoginProgress, StageZeroWaitsOnlyWhileTheListsAreExpected) {
  CDataProcess session;
  // At stage 0 a manage phase of 1 means that the server lists are still to come, so the dialog
  // keeps waiting. With phase 0 nothing is under way and the dialog is reset.
  session.m_iManagePhase = 1;
  EXPECT_EQ(PollLoginProgress(session, 10, 1, 2).iAction, LOGIN_ACTION_NONE);
  session.m_iManagePhase = 0;
  const stuLoginProgress p = PollLoginProgress(session, 10, 1, 2);
  EXPECT_EQ(p.iAction, LOGIN_ACTION_RESET);
  EXPECT_EQ(p.iProgress, 0);
}

TEST(LoginProgress, AnErrorResetsTheStageOnce) {
  CDataProcess session;
  session.m_iLoginStage = 3;
  session.m_iLoginError = 1;
  // The error is reported ahead of the progress of stage 3. The poll also consumes it: both the
  // flag and the stage return to 0, so the next poll does not report the same error again.
  EXPECT_EQ(PollLoginProgress(session, 75, 1, 2).iAction, LOGIN_ACTION_ERROR);
  EXPECT_EQ(session.m_iLoginStage, 0);
  EXPECT_EQ(session.m_iLoginError, 0);
}

TEST(LoginProgress, PushesEndTheLogin) {
  CDataProcess session;
  session.m_iForcedOut = 1;
  EXPECT_EQ(PollLoginProgress(session, 10, 1, 2).iAction, LOGIN_ACTION_FORCED_OUT);
  // The poll clears the flag as it reports it, which lets the second push below be seen for
  // itself.
  EXPECT_EQ(session.m_iForcedOut, 0);
  session.m_iMustRelogin = 1;
  EXPECT_EQ(PollLoginProgress(session, 10, 1, 2).iAction, LOGIN_ACTION_MUST_RELOGIN);
}

TEST(LoginProgress, TimeOutAfterTwentySecondsAcrossTheTickWrap) {
  CDataProcess session;
  session.m_iManagePhase = 1;
  // The start lies 4096 ticks before the 32-bit counter wraps, so start + 20000 is 15904. Only an
  // unsigned difference still gives 20000 elapsed. The limit itself already counts as a time-out;
  // 19999 does not.
  const uint32_t start = 0xFFFFF000u;
  EXPECT_EQ(PollLoginProgress(session, 10, start, start + 19999).iAction, LOGIN_ACTION_NONE);
  EXPECT_EQ(PollLoginProgress(session, 10, start, start + 20000).iAction, LOGIN_ACTION_TIMEOUT);
  EXPECT_EQ(PollLoginProgress(session, 10, 0, start + 20000).iAction, LOGIN_ACTION_NONE);
}

TEST(LoginProgress, OldRequestTicksAreCleared) {
  CDataProcess session;
  session.m_iManagePhase = 1;
  // At tick 61001 the trade request is 60001 ticks old and is cleared, while the quote request is
  // only 11001 old and stays. Each is judged by its own age.
  session.m_dwTradeReqTick = 1000;
  session.m_dwQuoteReqTick = 50000;
  PollLoginProgress(session, 10, 0, 61001);
  EXPECT_EQ(session.m_dwTradeReqTick, 0u);
  EXPECT_EQ(session.m_dwQuoteReqTick, 50000u);
}
