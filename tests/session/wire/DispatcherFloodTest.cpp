// A flood of trade frames, with or without a main window to take the replies,
// and a flood of error texts: what the session keeps stays bounded, nothing a
// window needs is lost without trace, and a text is shown once at a time.
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "DispatcherFixture.h"
#include "base/Trace.h"

namespace {

class DispatcherFlood : public DispatcherTest {
 protected:
  void SetUp() override {
    base::SetTraceSink([this](std::string_view text) {
      std::lock_guard<std::mutex> lock(traceMutex);
      traces.emplace_back(text);
    });
  }
  void TearDown() override { base::SetTraceSink(nullptr); }
  int TracesWith(const std::string& part) {
    std::lock_guard<std::mutex> lock(traceMutex);
    int n = 0;
    for (const auto& t : traces) n += t.find(part) != std::string::npos;
    return n;
  }

  std::mutex traceMutex;
  std::vector<std::string> traces;
};

TEST_F(DispatcherFlood, WithoutAWindowTheRepliesStayBoundedAndKeepEveryKnownKind) {
  session.m_nReplyBound = 64;
  session.m_strType = "1";
  auto answer = OrderAnswer({Order(11, '1')});
  Dispatch(Frame(80006, 0, &answer));
  Dispatch(Frame(80047));
  for (int i = 0; i < 1000; ++i) Dispatch(Frame(99999));
  ASSERT_LE(session.m_lstReply.size(), 64u);
  // Folded: one refill entry first, then the answer kinds the client knows,
  // each once; the unknown flood frames are only counted in the trace.
  EXPECT_EQ(session.m_lstReply.front().iMsgId, kReplyRefill);
  std::multiset<int> kinds;
  for (const stuReply& reply : session.m_lstReply)
    if (reply.iMsgId != 99999) kinds.insert(reply.iMsgId);
  EXPECT_EQ(kinds, (std::multiset<int>{kReplyRefill, 80006, 80047}));
  EXPECT_GE(TracesWith("reply list full"), 1);
  EXPECT_EQ(shell.Count("trademsg:51"), 0u);
}

TEST_F(DispatcherFlood, AWindowGetsOneRefreshUntilItTakesTheReplies) {
  session.m_pMainRecv = Handler(0);
  for (int i = 0; i < 100; ++i) Dispatch(Frame(80014));
  EXPECT_EQ(shell.Count("trademsg:51"), 1u);
  EXPECT_EQ(session.TakeReplies().size(), 100u);
  EXPECT_TRUE(session.m_lstReply.empty());
  Dispatch(Frame(80014));
  EXPECT_EQ(shell.Count("trademsg:51"), 2u);
}

TEST_F(DispatcherFlood, AFloodOfErrorTextsQueuesAFewBoxesAndCountsTheRest) {
  session.m_pMainRecv = Handler(0);
  for (int i = 0; i < 500; ++i) Dispatch(Frame(80014 + 2 * (i % 40), -1000 - i));
  const std::vector<std::string> texts = session.TakeMessages();
  EXPECT_GE(texts.size(), 1u);
  EXPECT_LE(texts.size(), CDataProcess::kMaxPendingMessages);
  EXPECT_EQ(shell.Count("msgboxmsg:57"), texts.size());
  EXPECT_EQ(TracesWith("messages not shown"), 1);
}

TEST_F(DispatcherFlood, ATextOnScreenIsNotQueuedAgainUntilItsBoxCloses) {
  session.m_pMainRecv = Handler(0);
  session.QueueText("其它异常:[-1]-[80014]");
  std::vector<std::string> shown;
  session.ShowMessages([&](const std::string& text) {
    shown.push_back(text);
    if (shown.size() == 1) {
      // While the first box is up: the same text again, and another.
      session.QueueText("其它异常:[-1]-[80014]");
      session.QueueText("其它异常:[-2]-[80014]");
    }
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"其它异常:[-1]-[80014]", "其它异常:[-2]-[80014]"}));
  // Closed: the text may come again.
  session.QueueText("其它异常:[-1]-[80014]");
  EXPECT_EQ(session.TakeMessages(), (std::vector<std::string>{"其它异常:[-1]-[80014]"}));
}

}  // namespace
