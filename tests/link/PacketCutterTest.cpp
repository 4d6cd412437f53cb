// Framing of the received byte stream, without sockets or threads.
#include "link/PacketCutter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "RawPeer.h"
#include "link/PkgHead.h"

namespace {

const CFTPacketCutter::PkgLenFn kHeadRule = [](const char* d, int n) { return PkgHeadLength(d, n); };

// What one Feed call produced: the packets cut, in order, and the last cut's result.
struct Fed {
  std::vector<std::string> pkgs;
  CFTPacketCutter::E_CutResult result = CFTPacketCutter::CUT_OK;
};

// Feeds bytes as a receive thread would: each read is at most `chunk` bytes
// and never more than the current buffer's room, followed by one cut.
Fed Feed(CFTPacketCutter& cutter, const std::string& bytes, size_t chunk, int maxLen = kMaxPkgLen,
         const CFTPacketCutter::PkgLenFn& rule = kHeadRule) {
  Fed fed;
  size_t pos = 0;
  // The first fault ends the feeding, so later bytes never reach the cutter.
  while (pos < bytes.size() && fed.result == CFTPacketCutter::CUT_OK) {
    // The room is asked for anew on each round, because a cut can change the buffer and with it
    // the room left.
    const size_t n = std::min({chunk, bytes.size() - pos, size_t(cutter.RecvRoom())});
    std::memcpy(cutter.RecvPtr(), bytes.data() + pos, n);
    cutter.Commit(int(n));
    pos += n;
    // Each packet is copied into a string, so the results do not depend on the cutter's memory
    // afterwards.
    fed.result = cutter.CutPackets(
        rule, maxLen, [&](const char* data, int len) { fed.pkgs.emplace_back(data, len); });
  }
  return fed;
}

TEST(PacketCutter, TwoWholePacketsAndAPartialOneInOneRead) {
  CFTPacketCutter cutter;
  const std::string a = MakePkg('2', "first"), b = MakePkg('2', "second"), c = MakePkg('3', "third");
  // Seven bytes are the 5-byte head and "th": the length is known (10), but three bytes are still
  // to come.
  const std::string partial = c.substr(0, 7);
  Fed fed = Feed(cutter, a + b + partial, 4096);
  ASSERT_EQ(fed.result, CFTPacketCutter::CUT_OK);
  EXPECT_EQ(fed.pkgs, (std::vector<std::string>{a, b}));
  // The partial packet stays in the cutter, and the second Feed completes it with "ird".
  EXPECT_EQ(cutter.Pending(), 7);
  fed = Feed(cutter, c.substr(7), 4096);
  EXPECT_EQ(fed.pkgs, (std::vector<std::string>{c}));
  EXPECT_EQ(cutter.Pending(), 0);
}

TEST(PacketCutter, StreamSplitByteByByte) {
  CFTPacketCutter cutter;
  // With the head the packets are 5, 45, 3005, 2048 and 2049 bytes long, from an empty body to
  // several sizes of buffer use.
  const std::vector<std::string> pkgs = {MakePkg('1', ""), MakePkg('2', 40, 'x'), MakePkg('2', 3000, 'y'),
                                         MakePkg('Q', 2043, 'z'), MakePkg('2', 2044, 'w')};
  std::string stream;
  for (const auto& p : pkgs) stream += p;
  // A chunk of 1 tries a cut after each byte, so every head and body is seen at every stage of
  // being incomplete.
  const Fed fed = Feed(cutter, stream, 1);
  EXPECT_EQ(fed.result, CFTPacketCutter::CUT_OK);
  EXPECT_EQ(fed.pkgs, pkgs);
}

TEST(PacketCutter, LongPacketIsCollectedInABufferOfItsOwnLength) {
  CFTPacketCutter cutter;
  // 2995 + 5 makes a packet of 3000 bytes; after the first 1000 exactly 2000 are missing, which is
  // the room expected below.
  const std::string big = MakePkg('2', 2995, 'b'), next = MakePkg('2', "after");
  // The first read brings the head and part of the body.
  Fed fed = Feed(cutter, big.substr(0, 1000), 4096);
  EXPECT_TRUE(fed.pkgs.empty());
  ASSERT_TRUE(cutter.InLargeBuffer());
  EXPECT_EQ(cutter.RecvRoom(), 2000);  // never more than the packet still needs
  // The rest arrives together with the next packet: the long one is delivered
  // alone and the bytes after it are cut on the next read.
  fed = Feed(cutter, big.substr(1000) + next, 1 << 20);
  // The allowed chunk is far larger than the data, so it is the room of 2000 that ends the first
  // read at the packet's last byte.
  EXPECT_EQ(fed.pkgs, (std::vector<std::string>{big, next}));
  EXPECT_FALSE(cutter.InLargeBuffer());
}

TEST(PacketCutter, LargestPacketPassesAndOneMoreByteIsTooBig) {
  {
    CFTPacketCutter cutter;
    // The limit is exclusive and counts the head: a whole packet may have at most kMaxPkgLen - 1
    // bytes.
    const std::string largest = MakePkg('2', size_t(kMaxPkgLen - 1 - kPkgHeadSize), 'm');
    const Fed fed = Feed(cutter, largest, 65536);
    EXPECT_EQ(fed.result, CFTPacketCutter::CUT_OK);
    ASSERT_EQ(fed.pkgs.size(), 1u);
    EXPECT_EQ(fed.pkgs[0].size(), size_t(kMaxPkgLen - 1));
  }
  CFTPacketCutter cutter;
  // Just the head is fed. It already announces kMaxPkgLen bytes, so the packet is refused before
  // any of its body arrives.
  const std::string head = MakePkg('2', size_t(kMaxPkgLen - kPkgHeadSize), 'm').substr(0, kPkgHeadSize);
  const Fed fed = Feed(cutter, head, 65536);
  EXPECT_EQ(fed.result, CFTPacketCutter::CUT_TOO_BIG);
  EXPECT_EQ(cutter.Pending(), 0);
}

TEST(PacketCutter, FaultsEndTheStream) {
  struct Case {
    const char* name;
    std::string bytes;
    CFTPacketCutter::PkgLenFn rule;
    CFTPacketCutter::E_CutResult result;
    size_t delivered;
  };
  // Counts the calls of the last case's rule: the first call gives the true length, 3005, and
  // later ones claim 9000, which no longer fits the buffer chosen for 3005.
  int calls = 0;
  const Case cases[] = {
      {"length wraps past 32 bits", std::string("\xFF\xFF\xFF\xFF\x32", 5), kHeadRule, CFTPacketCutter::CUT_TOO_BIG, 0},
      {"negative length after a good packet", MakePkg('2', "ok") + "garbage",
       [](const char* d, int n) { return n >= 5 && d[4] == '2' ? PkgHeadLength(d, n) : (n >= 5 ? -1 : 0); },
       CFTPacketCutter::CUT_PROTOCOL, 1},
      {"length grows past its buffer", MakePkg('2', 3000, 'g'),
       [&calls](const char* d, int n) { return ++calls == 1 ? PkgHeadLength(d, n) : 9000; },
       CFTPacketCutter::CUT_LENGTH_GREW, 0},
  };
  // Each case gets a fresh cutter. In the second one "ok" is delivered before the fifth byte of
  // "garbage", an 'a', makes the rule return -1; after each fault nothing may stay pending.
  for (const Case& c : cases) {
    CFTPacketCutter cutter;
    const Fed fed = Feed(cutter, c.bytes, 1024, kMaxPkgLen, c.rule);
    EXPECT_EQ(fed.result, c.result) << c.name;
    EXPECT_EQ(fed.pkgs.size(), c.delivered) << c.name;
    EXPECT_EQ(cutter.Pending(), 0) << c.name;
  }
}

TEST(PacketCutter, TooFewBytesToTellALengthIsNoFault) {
  CFTPacketCutter cutter;
  // Three of the four length bytes: the rule answers 0, meaning "not known yet", and the bytes are
  // kept.
  const Fed fed = Feed(cutter, std::string("\x03\x00\x00", 3), 16);
  EXPECT_EQ(fed.result, CFTPacketCutter::CUT_OK);
  EXPECT_TRUE(fed.pkgs.empty());
  EXPECT_EQ(cutter.Pending(), 3);
}

TEST(PkgHead, LengthOfTheFirstPacket) {
  EXPECT_EQ(PkgHeadLength("\x0A\x00\x00", 3), 0);
  // 10 + 5 = 15, while all four bytes at FF would overflow an int and are capped at INT_MAX. The
  // explicit size 5 keeps the zero bytes, and the split literal stops the hex escape from
  // swallowing the '2'.
  EXPECT_EQ(PkgHeadLength(std::string("\x0A\x00\x00\x00" "2", 5).data(), 5), 15);
  EXPECT_EQ(PkgHeadLength(std::string("\xFF\xFF\xFF\xFF" "2", 5).data(), 5), INT_MAX);
}

}  // namespace
