/*
 * Enciphers and deciphers buffers in place through one template, which loads each 8-byte block as
 * two words, runs the rounds and stores the result back. No state passes from one block to the
 * next. Both directions read the same constant tables, copied once on first use.
 */
#include "StoreCipher.h"

#include <cstring>
#include <utility>

#include "BlowfishPi.h"
#include "base/LittleEndian.h"

namespace zelkova {
namespace {

template <bool Encrypt>
bool Transform(uint8_t* data, size_t size) {
  if (size % 8 != 0) return false;
  const CBlowfish& bf = CBlowfish::PiState();
  for (size_t off = 0; off < size; off += 8) {
    uint32_t l = base::le::Load32(data + off);
    uint32_t r = base::le::Load32(data + off + 4);
    if constexpr (Encrypt) {
      bf.EncryptBlock(l, r);
    } else {
      bf.DecryptBlock(l, r);
    }
    base::le::Store32(data + off, l);
    base::le::Store32(data + off + 4, r);
  }
  return true;
}

}  // namespace

const CBlowfish& CBlowfish::PiState() {
  static const CBlowfish state = [] {
    CBlowfish s;
    std::memcpy(s.P, kBlowfishPiP, sizeof s.P);
    std::memcpy(s.S, kBlowfishPiS, sizeof s.S);
    return s;
  }();
  return state;
}

uint32_t CBlowfish::F(uint32_t x) const {
  // The sums wrap at 32 bits, and the grouping of add, xor, add must stay as it is for stored data
  // to remain readable.
  return ((S[0][x >> 24] + S[1][(x >> 16) & 0xFF]) ^ S[2][(x >> 8) & 0xFF]) + S[3][x & 0xFF];
}

void CBlowfish::EncryptBlock(uint32_t& left, uint32_t& right) const {
  uint32_t l = left, r = right;
  for (int i = 0; i < 16; ++i) {
    l ^= P[i];
    r ^= F(l);
    std::swap(l, r);
  }
  // Undoes the swap of the last round before the two remaining subkeys are applied.
  std::swap(l, r);
  r ^= P[16];
  l ^= P[17];
  left = l;
  right = r;
}

void CBlowfish::DecryptBlock(uint32_t& left, uint32_t& right) const {
  uint32_t l = left, r = right;
  // Takes the subkeys in reverse, 17 down to 2, leaving 1 and 0 for the end.
  for (int i = 17; i > 1; --i) {
    l ^= P[i];
    r ^= F(l);
    std::swap(l, r);
  }
  std::swap(l, r);
  r ^= P[1];
  l ^= P[0];
  left = l;
  right = r;
}

bool EncipherStore(uint8_t* data, size_t size) { return Transform<true>(data, size); }

bool DecipherStore(uint8_t* data, size_t size) { return Transform<false>(data, size); }

}  // namespace zelkova
