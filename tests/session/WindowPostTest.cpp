// The answer road to the windows: a raised signal queues the window's task
// once however often it is raised meanwhile, a cleared signal posts nothing,
// and the quotes and goods answers raise the signals of the windows that
// follow those goods.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

#include "QuoteFixtures.h"
#include "RequiredFields.h"
#include "TradeFrame.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "session/DataProcess.h"
#include "session/WindowPost.h"

namespace {

// A window whose thread runs the queued tasks only when the test says so.
class QueuedWindow : public CWindowPost {
 public:
  bool Post(std::function<void()> task) override {
    if (!running) return false;
    tasks.push_back(std::move(task));
    return true;
  }
  // Runs what is queued now, in order; returns how many ran.
  size_t RunQueued() {
    std::deque<std::function<void()>> now;
    now.swap(tasks);
    for (auto& task : now) task();
    return now.size();
  }
  bool running = true;
  std::deque<std::function<void()>> tasks;
};

std::unique_ptr<stuCodeInfo> Goods(const std::string& code) {
  auto g = std::make_unique<stuCodeInfo>();
  g->strCode = code;
  g->iMinDecimal = 2;
  return g;
}

}  // namespace

TEST(PostedSignal, RaisesWhileQueuedRunTheTaskOnceAndARaiseDuringTheRunQueuesAnother) {
  QueuedWindow window;
  CPostedSignal signal;
  int runs = 0;
  signal.Set(&window, [&] {
    ++runs;
    if (runs == 1) signal.Raise();  // news that came while the window looked
  });
  signal.Raise();
  signal.Raise();
  signal.Raise();
  EXPECT_EQ(window.RunQueued(), 1u);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(window.RunQueued(), 1u);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(window.RunQueued(), 0u);
}

TEST(PostedSignal, ClearedOrRefusedSignalsPostNothingAndClearForLeavesAnotherWindowsSignal) {
  QueuedWindow first, second;
  CPostedSignal signal;
  int runs = 0;
  signal.Set(&first, [&] { ++runs; });
  // A window that runs no loop refuses the task; the next raise tries again.
  first.running = false;
  signal.Raise();
  first.running = true;
  signal.Raise();
  EXPECT_EQ(first.RunQueued(), 1u);

  signal.Set(&second, [&] { ++runs; });
  signal.ClearFor(&first);  // the first window's leaving does not take the second's signal
  EXPECT_TRUE(signal.IsSet());
  signal.ClearFor(&second);
  signal.Raise();
  EXPECT_EQ(second.RunQueued(), 0u);
  EXPECT_EQ(runs, 1);
}

TEST(OrderAnswersPosted, TheAnswerRunsOnTheWaitingWindowOnceAndAForgottenSerialGetsNothing) {
  QueuedWindow window;
  COrderAnswers answers;
  std::vector<std::string> shown;
  answers.Expect(7, &window, [&](const stuOrderAnswer& a) { shown.push_back(a.strText); });
  answers.Record(7, {2, "订单成功!单号：5001 ", 0});
  answers.Record(7, {2, "twice", 0});
  EXPECT_TRUE(shown.empty());  // nothing runs on the recording thread
  EXPECT_EQ(window.RunQueued(), 1u);
  EXPECT_EQ(shown, (std::vector<std::string>{"订单成功!单号：5001 "}));
  answers.Expect(8, &window, [&](const stuOrderAnswer& a) { shown.push_back(a.strText); });
  answers.Forget(8);
  answers.Record(8, {2, "late", 0});
  EXPECT_EQ(window.RunQueued(), 0u);
}

TEST(GoodsWatch, AQuoteRaisesTheWindowsOfItsGoodsAndANewGoodsListRaisesAll) {
  CDataProcess session;
  session.AddCodeInfo(Goods("AG"));
  session.AddCodeInfo(Goods("CU"));
  QueuedWindow window;
  CPostedSignal silver, copper;
  int silverLooks = 0, copperLooks = 0;
  silver.Set(&window, [&] { ++silverLooks; });
  copper.Set(&window, [&] { ++copperLooks; });
  session.m_goodsWatch.Add("AG", &silver);
  session.m_goodsWatch.Add("CU", &copper);

  const std::vector<uint8_t> packet = RealPacket({{"AG", 2, 505000, 0}});
  session.ApplyRealQuote(packet.data(), static_cast<int>(packet.size()));
  window.RunQueued();
  EXPECT_EQ(silverLooks, 1);
  EXPECT_EQ(copperLooks, 0);

  // A new goods list (here without copper): every window looks, the one whose goods left too.
  QX::TRADE::OUTSTRUCT_PROTO::OutGetGoodsRes goods;
  FillRequired(*goods.add_outgoods());
  goods.mutable_outgoods(0)->set_ssgoodscode("AG");
  FillRequired(goods);
  const std::vector<uint8_t> answer = BuildTradeFrame(80020, 0, &goods);
  session.TradeMessage(answer.data(), answer.size());
  window.RunQueued();
  EXPECT_EQ(silverLooks, 2);
  EXPECT_EQ(copperLooks, 1);
  EXPECT_EQ(session.FindCodeInfo("CU"), nullptr);

  // A window that stopped following is not raised.
  session.m_goodsWatch.Remove(&silver);
  session.ApplyRealQuote(packet.data(), static_cast<int>(packet.size()));
  EXPECT_EQ(window.RunQueued(), 0u);
}
