/*
 * Checks the byte buffer's size arithmetic, its unread range and its refusals, then the guard that
 * releases a buffer. Append adds at the end, Consume drops bytes from the front, and Data points
 * at the first unread byte. The guard test counts release calls in a shared counter, which it
 * zeroes first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "link/FTByteBuf.h"
#include "link/ReleaseGuard.h"

TEST(FTByteBuf, AppendGrowsDefaultBufferAndKeepsData) {
  CFTByteBuf buf;
  ASSERT_EQ(buf.Capacity(), 31);
  std::string first(10, 'a');
  ASSERT_EQ(buf.Append(first.data(), 10), 0);
  // Leaves 10 - 4 = 6 unread bytes, and 6 + 40 is more than the capacity of 31, so the next append
  // has to grow the storage.
  buf.Consume(4);
  std::string more(40, 'b');
  ASSERT_EQ(buf.Append(more.data(), 40), 0);
  // Compacted to 6 unread bytes, then grown to 32 + 40 - 1 + unread.
  EXPECT_EQ(buf.Capacity(), 32 + 40 - 1 + 6);
  EXPECT_EQ(std::string(buf.Data(), buf.Size()), std::string(6, 'a') + more);
  EXPECT_EQ(buf.Data()[buf.Size()], 0);
  EXPECT_EQ(buf.IsValid(), 1);
}

TEST(FTByteBuf, AppendOfFortyToEmptyDefaultBuffer) {
  CFTByteBuf buf;
  char bytes[40];
  std::memset(bytes, 7, sizeof bytes);
  ASSERT_EQ(buf.Append(bytes, 40), 0);
  EXPECT_EQ(buf.Capacity(), 32 + 40 - 1);
  EXPECT_EQ(buf.Size(), 40);
  EXPECT_EQ(std::memcmp(buf.Data(), bytes, 40), 0);
}

TEST(FTByteBuf, CommitAfterWritingIntoFreeSpace) {
  CFTByteBuf buf(16);
  std::memcpy(buf.Data(), "hello", 5);
  buf.Commit(5);
  EXPECT_STREQ(buf.Data(), "hello");
  EXPECT_EQ(buf.FreeSpace(), 11);
  buf.Consume(2);
  EXPECT_STREQ(buf.Data(), "llo");
  buf.Reset();
  EXPECT_EQ(buf.Size(), 0);
}

TEST(FTByteBuf, RefusesBadSizesAndFreedStorage) {
  CFTByteBuf buf;
  EXPECT_EQ(buf.Append("x", -1), -1);
  EXPECT_EQ(buf.Append(nullptr, 3), -1);
  // 0x7FFFFFF0 + 32 - 1 would pass the largest 32-bit int, so the size must be refused before any
  // growth or copy.
  EXPECT_EQ(buf.Append("abc", 0x7FFFFFF0), -1);
  EXPECT_EQ(buf.Size(), 0);
  buf.Free();
  EXPECT_EQ(buf.IsValid(), 0);
  EXPECT_EQ(buf.Append("x", 1), -1);
  EXPECT_EQ(buf.Compact(), -1);
}

namespace {
int g_released = 0;
void CountingRelease(CFTByteBuf* buf) {
  ++g_released;
  FreeByteBuf(buf);
}
}  // namespace

TEST(ReleaseGuard, ReleasesOnlyWhenOwnedAndOnlyOnce) {
  g_released = 0;
  {
    stuReleaseGuard guard(1, new CFTByteBuf, &CountingRelease);
    guard.Reset();
    guard.Reset();
  }
  EXPECT_EQ(g_released, 1);
  // Owned by the test's stack frame, not by the guard; the 0 flag must keep the release function
  // from being called.
  CFTByteBuf kept;
  { stuReleaseGuard guard(0, &kept, &CountingRelease); }
  EXPECT_EQ(g_released, 1);
}
