/*
 * Checks how error numbers become user texts, how a result text is recognised as an input error,
 * and how messages are queued for display. A FakeShell supplies the string table and records the
 * tasks, so no real dialog is involved.
 */
#include <gtest/gtest.h>

#include "FakeShell.h"
#include "session/DataProcess.h"
#include "session/ErrorTexts.h"

namespace {

// The table key is the number as decimal text. The returned string lacks the prompt prefix that
// the copy kept in m_strOrderResult carries.
TEST(ErrorTexts, FormatErrorTextUsesTheStringTableOrOtherException) {
  FakeShell shell;
  shell.strings["-3018"] = "资金不足";
  CDataProcess session;
  session.m_pShell = &shell;
  EXPECT_EQ(session.FormatErrorText(-3018), "资金不足:[-3018]");
  EXPECT_EQ(session.m_strOrderResult, "提示:资金不足:[-3018]");
  EXPECT_EQ(session.FormatErrorText(-1), "其它异常:[-1]");
  EXPECT_EQ(session.m_strOrderResult, "提示:其它异常:[-1]");
}

TEST(ErrorTexts, FormatServerErrorCarriesThePromptPrefix) {
  FakeShell shell;
  shell.strings["-3013"] = "价格超出范围";
  // FormatServerError works on the shared instance, so its shell is swapped and then restored; the
  // fake lives on this stack and would otherwise leave a dangling pointer.
  CSessionShell* const saved = CDataProcess::GetInstance()->m_pShell;
  CDataProcess::GetInstance()->m_pShell = &shell;
  EXPECT_EQ(FormatServerError(-3013), "提示:价格超出范围:[-3013]");
  EXPECT_EQ(FormatServerError(7), "提示:其它异常:[7]");
  CDataProcess::GetInstance()->m_pShell = saved;
}

// The text needs the prompt prefix and a listed number in its first bracket. A later bracket does
// not count: [-3013]-[80006] gives 1, [-3018]-[80006] gives 0.
TEST(ErrorTexts, IsOrderInputErrorTable) {
  struct Case {
    const char* result;
    int expected;
  } cases[] = {
      {"提示:价格超出范围:[-3013]-[80006]", 1},
      {"提示:x:[-4038]", 1},
      {"提示:x:[-3050]", 1},
      {"提示:x:[-3044]", 1},
      {"提示:x:[-3017]", 1},
      {"提示:x:[-3015]", 1},
      {"提示:x:[-3014]", 1},
      {"提示:x:[-3012]", 1},
      {"提示:x:[-3018]-[80006]", 0},
      {"价格超出范围:[-3013]", 0},
      {"提示:no bracket -3013", 0},
      {"提示:x:[abc]", 0},
      {"", 0},
  };
  CDataProcess session;
  for (const Case& c : cases) {
    session.SetOrderResult(ORDER_RESULT_REFUSED, c.result);
    EXPECT_EQ(session.IsOrderInputError(), c.expected) << c.result;
  }
}

TEST(ErrorTexts, QueuedMessagesReachTheReceiverThroughOneTask) {
  FakeShell shell;
  CDataProcess session;
  session.m_pShell = &shell;
  session.QueueMessage("登录错误!", nullptr);
  session.QueueMessage("", nullptr);
  // Each message posts its own task, even an empty one, while the texts wait in the session until
  // TakeMessages drains them.
  EXPECT_EQ(shell.tasks, (std::vector<std::string>{"msgboxmsg:57", "msgboxmsg:57"}));
  EXPECT_EQ(session.TakeMessages(), (std::vector<std::string>{"登录错误!", ""}));
  EXPECT_TRUE(session.TakeMessages().empty());
}

}  // namespace
