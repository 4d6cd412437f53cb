/*
 * Covers the replaceable trace sink and the LogSink that sends text to a file or a callback. The
 * trace tests install lambdas that capture locals, so they reset the sink before those locals go
 * away.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "PollUntil.h"
#include "TempDir.h"
#include "base/LogSink.h"
#include "base/Trace.h"

TEST(Trace, SinkReceivesTextUnchanged) {
  std::string seen;
  base::SetTraceSink([&](std::string_view text) { seen += text; });
  base::OutputDebugString("=>>>交易消息：EConnect\n");
  base::SetTraceSink(nullptr);
  EXPECT_EQ(seen, "=>>>交易消息：EConnect\n");
}

// A sink that waits on a lock whose holder traces: the holder must not wait on
// the sink in turn.
TEST(Trace, ASinkMayWaitOnALockWhoseHolderTraces) {
  std::mutex shared;
  std::atomic<bool> inSink{false};
  base::SetTraceSink([&](std::string_view text) {
    if (text != "from the sink's thread") return;
    inSink = true;
    std::lock_guard<std::mutex> wait(shared);
  });
  std::unique_lock<std::mutex> held(shared);
  std::thread other([] { base::OutputDebugString("from the sink's thread"); });
  // The sink must already be blocked on the lock before this thread traces. If OutputDebugString
  // held a lock of its own during the sink call, the next line would then deadlock.
  ASSERT_TRUE(PollUntil([&] { return inSink.load(); }));
  base::OutputDebugString("from the holder");
  held.unlock();
  other.join();
  base::SetTraceSink(nullptr);
}

TEST(LogSink, AFileSinkAppendsWholeLinesToOneOpenFile) {
  TempDir dir;
  const std::string path = dir.File("dui.log");
  TempDir::Write(path, "old\n");
  base::LogSink sink;
  // No target is set yet, so this text goes nowhere.
  sink.Write("dropped\n");
  ASSERT_TRUE(sink.SetFile(path));
  sink.Write("one\n");
  // Renamed away while open: the lines follow the open file.
  std::filesystem::rename(path, dir.File("moved.log"));
  sink.Write("two\n");
  EXPECT_EQ(TempDir::Read(dir.File("moved.log")), "old\none\ntwo\n");
  // The failed switch also gives up the old file: the next write reaches neither.
  EXPECT_FALSE(sink.SetFile(dir.File("no/such/folder.log")));
  sink.Write("lost\n");
  EXPECT_EQ(TempDir::Read(dir.File("moved.log")), "old\none\ntwo\n");
}

TEST(LogSink, ATargetReplacedWhileWritingIsKeptUntilItReturns) {
  base::LogSink sink;
  std::string seen;
  sink.SetTarget([&](std::string_view text) {
    // The callback removes itself and then still uses its capture, so Write has to keep the
    // function alive until it returns. The second write finds no target.
    sink.SetNone();
    seen += text;
  });
  sink.Write("a");
  sink.Write("b");
  EXPECT_EQ(seen, "a");
}
