/*
 * Checks the Blowfish rounds and the two functions that apply them to store buffers. Published
 * vectors need a key, so a key schedule is run here on a copy of the initial state; the buffer
 * functions are compared with that state as it is. The vectors are read as big-endian words, the
 * store's buffers as little-endian ones, and the helpers must not be mixed up between them.
 */
#include "StoreCipher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace zelkova;

namespace {

// The published key schedule, run here only to check the initial state and the
// rounds against the published test vectors (the store never mixes a key in).
CBlowfish Keyed(const std::vector<uint8_t>& key) {
  // Works on a copy, because the schedule overwrites P and S.
  CBlowfish bf = CBlowfish::PiState();
  size_t j = 0;
  for (uint32_t& p : bf.P) {
    uint32_t word = 0;
    // The key position j runs on from word to word and wraps at the key's end, so an 8-byte key is
    // used nine times for the 18 words of P. An empty key would divide by zero.
    for (int k = 0; k < 4; ++k, j = (j + 1) % key.size()) word = (word << 8) | key[j];
    p ^= word;
  }
  uint32_t l = 0, r = 0;
  for (int i = 0; i < 18; i += 2) {
    // l and r carry over from call to call, and each call already uses the entries replaced so
    // far. Hence P must be finished before S, and the order of the loops cannot change.
    bf.EncryptBlock(l, r);
    bf.P[i] = l;
    bf.P[i + 1] = r;
  }
  for (auto& box : bf.S)
    for (int i = 0; i < 256; i += 2) {
      bf.EncryptBlock(l, r);
      box[i] = l;
      box[i + 1] = r;
    }
  return bf;
}

std::vector<uint8_t> Hex(const std::string& h) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < h.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoul(h.substr(i, 2), nullptr, 16)));
  return out;
}

// Most significant byte first, as the vectors are printed; four bytes must be present from the
// given position.
uint32_t Be(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

}  // namespace

TEST(StoreCipher, InitialStateIsTheDigitsOfPi) {
  // The first and last words of both tables are pinned, so a shifted or incomplete table shows up.
  const CBlowfish& bf = CBlowfish::PiState();
  EXPECT_EQ(bf.P[0], 0x243F6A88u);
  EXPECT_EQ(bf.P[17], 0x8979FB1Bu);
  EXPECT_EQ(bf.S[0][0], 0xD1310BA6u);
  EXPECT_EQ(bf.S[3][255], 0x3AC372E6u);
}

TEST(StoreCipher, PublishedVectors) {
  struct Case {
    const char* key;
    const char* plain;
    const char* cipher;
  };
  const Case cases[] = {
      {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
      {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
      {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
      {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
      {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
      {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
  };
  for (const Case& c : cases) {
    CBlowfish bf = Keyed(Hex(c.key));
    auto p = Hex(c.plain), x = Hex(c.cipher);
    uint32_t l = Be(p, 0), r = Be(p, 4);
    bf.EncryptBlock(l, r);
    EXPECT_EQ(l, Be(x, 0)) << c.key;
    EXPECT_EQ(r, Be(x, 4)) << c.key;
    // Starts from the words that the encryption has just left in l and r.
    bf.DecryptBlock(l, r);
    EXPECT_EQ(l, Be(p, 0));
    EXPECT_EQ(r, Be(p, 4));
  }
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
  // 26 letters are not a multiple of four: the seventh key word is made of y, z, a and b, which
  // tests the wrap inside a word.
  CBlowfish bf = Keyed(std::vector<uint8_t>(alphabet.begin(), alphabet.end()));
  uint32_t l = 0x424C4F57, r = 0x46495348;  // "BLOWFISH"
  bf.EncryptBlock(l, r);
  EXPECT_EQ(l, 0x324ED0FEu);
  EXPECT_EQ(r, 0xF413A203u);
}

TEST(StoreCipher, BuffersAreReadAsLittleEndianWordsLeftFirst) {
  uint8_t buf[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  uint8_t orig[16];
  std::memcpy(orig, buf, sizeof buf);
  ASSERT_TRUE(EncipherStore(buf, sizeof buf));
  // Bytes 1, 2, 3, 4 form 0x04030201, with the lowest byte first, and the first four bytes are the
  // left half.
  uint32_t l = 0x04030201, r = 0x08070605;
  CBlowfish::PiState().EncryptBlock(l, r);
  EXPECT_EQ(buf[0], l & 0xFF);
  EXPECT_EQ(buf[3], l >> 24);
  EXPECT_EQ(buf[4], r & 0xFF);
  EXPECT_EQ(buf[7], r >> 24);
  ASSERT_TRUE(DecipherStore(buf, sizeof buf));
  EXPECT_EQ(0, std::memcmp(buf, orig, sizeof buf));
}

TEST(StoreCipher, RefusesPartialBlocksAndAcceptsEmpty) {
  uint8_t buf[12] = {1, 2, 3};
  uint8_t orig[12];
  std::memcpy(orig, buf, sizeof buf);
  // 12 bytes hold one whole block and a half, yet nothing is enciphered: the length is refused
  // before any byte changes.
  EXPECT_FALSE(EncipherStore(buf, sizeof buf));
  EXPECT_FALSE(DecipherStore(buf, 7));
  EXPECT_EQ(0, std::memcmp(buf, orig, sizeof buf));
  EXPECT_TRUE(EncipherStore(nullptr, 0));
}
