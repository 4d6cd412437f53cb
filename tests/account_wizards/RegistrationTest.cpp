// The account opening's answers in the session: the reference data's
// provinces and cities, which branch-bank answers belong to the wizard's
// choice, and unregistering the wizard while an answer is being handed to it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "BlockedThread.h"
#include "PollUntil.h"
#include "TradeFrame.h"
#include "base/Gbk.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "session/sl/Registration.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {

// Checks how register answers become provinces and cities, which branch answers fit a choice, and
// that UnregisterDialog waits for a callback in progress. The first two are plain calls on tables
// of input. The last one uses BlockingWizard, which parks the trade thread inside
// OnRegisterMessage until the test sets released, while a second thread tries to unregister.
TEST(Registration, ProvincesCollectTheirCitiesByTheirOwnCode) {
  proto::OutRegisterMessageRes msg;
  auto add = [&](const char* city, const char* province, const char* name) {
    auto* p = msg.add_provincecityinfo();
    p->set_citycode(city);
    p->set_provincecode(province);
    p->set_provincename(base::Utf8ToGbk(name));
  };
  // Province code 1 marks a province, whose own code 10 its cities then name as theirs. The row
  // with province code -1 is dropped, and 21 goes with it for want of a parent; the last row is
  // dropped for its own code 1.
  add("10", "1", "广东");
  add("11", "10", "广州市");
  add("12", "10", "深圳市");
  add("20", "-1", "作废");
  add("21", "20", "无主城市");
  add("1", "10", "编码不大于一");
  stuRegisterInfo info;
  ConvertRegisterInfo(msg, info);
  ASSERT_EQ(info.provinces.size(), 1u);
  EXPECT_EQ(info.provinces.at("广东"),
            (std::map<std::string, std::string>{{"广州市", "广州市"}, {"深圳市", "深圳市"}}));
}

TEST(Registration, BranchAnswersMatchTheChosenBankAndCity) {
  const stuBranchChoice choice{"ICBC 工商银行", "广东", "深圳市"};
  // Bank letters match whatever their case and 深圳 is enough for 深圳市, but an empty city matches
  // nothing.
  struct Case {
    const char* bank;
    const char* city;
    bool matches;
  } cases[] = {{"ICBC 工商银行", "深圳市", true}, {"icbc 工商银行", "深圳", true},
               {"ICBC 工商银行", "广州市", false}, {"建设银行", "深圳市", false},
               {"ZZZ 银行", "深圳市", false},      {"ICBC 工商银行", "", false}};
  for (const Case& c : cases) EXPECT_EQ(BranchAnswerMatches(c.bank, c.city, choice), c.matches) << c.bank << c.city;
  EXPECT_FALSE(BranchAnswerMatches("ICBC 工商银行", "深圳市", stuBranchChoice{}));
}

// The wait gives up the mutex, so the test can set released while the callback is still on the
// stack. One condition variable carries both signals, entered and released, each with its flag
// under the mutex.
class BlockingWizard : public CRegistrationDialog {
 public:
  void OnRegisterMessage(const stuRegisterInfo&) override {
    std::unique_lock<std::mutex> lock(mutex);
    entered = true;
    cv.notify_all();
    cv.wait(lock, [&] { return released; });
  }
  stuBranchChoice CheckBranchReply() override { return {}; }
  void FillBranchBanks(const std::map<std::string, std::string>&) override {}
  void ShowDone(bool, const std::string&) override {}

  std::mutex mutex;
  std::condition_variable cv;
  bool entered = false, released = false;
};

TEST(Registration, UnregisteringWaitsForTheAnswerInFlight) {
  BlockingWizard wizard;
  CRegistrationDesk& desk = CRegistrationDesk::Instance();
  desk.RegisterDialog(&wizard);
  const std::vector<uint8_t> frame = BuildTradeFrame(50018, 0, nullptr);
  std::thread trade([&] { EXPECT_TRUE(desk.OnTradeMessage(frame.data(), frame.size())); });
  {
    std::unique_lock<std::mutex> lock(wizard.mutex);
    ASSERT_TRUE(wizard.cv.wait_for(lock, std::chrono::seconds(20), [&] { return wizard.entered; }));
  }
  std::atomic<bool> unregistered{false};
  // Zero until the closing thread has stored its id, so the poll below does not look up a thread
  // that has not started.
  std::atomic<pid_t> closingTid{0};
  std::thread closing([&] {
    closingTid = gettid();
    desk.UnregisterDialog(&wizard);
    unregistered = true;
  });
  // The wizard is still in its call: closing waits for it, or (wrongly) passes.
  ASSERT_TRUE(PollUntil([&] { return unregistered || (closingTid != 0 && ThreadWaitsInLock(closingTid)); }));
  // Still false: the callback is being held, and if UnregisterDialog returned now, its caller
  // could destroy the wizard under it.
  EXPECT_FALSE(unregistered.load());
  {
    std::lock_guard<std::mutex> lock(wizard.mutex);
    wizard.released = true;
  }
  wizard.cv.notify_all();
  trade.join();
  closing.join();
  EXPECT_TRUE(unregistered.load());
  // Gone: a later answer reaches nobody.
  EXPECT_TRUE(desk.OnTradeMessage(frame.data(), frame.size()));
}

}  // namespace
