#include "StoreCipher.h"

#include <cstring>
#include <utility>

#include "BlowfishPi.h"

namespace zelkova {
namespace {

uint32_t LoadLe(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void StoreLe(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

template <bool Encrypt>
bool Transform(uint8_t* data, size_t size) {
  if (size % 8 != 0) return false;
  const CBlowfish& bf = CBlowfish::PiState();
  for (size_t off = 0; off < size; off += 8) {
    uint32_t l = LoadLe(data + off);
    uint32_t r = LoadLe(data + off + 4);
    if constexpr (Encrypt) {
      bf.EncryptBlock(l, r);
    } else {
      bf.DecryptBlock(l, r);
    }
    StoreLe(data + off, l);
    StoreLe(data + off + 4, r);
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
  return ((S[0][x >> 24] + S[1][(x >> 16) & 0xFF]) ^ S[2][(x >> 8) & 0xFF]) + S[3][x & 0xFF];
}

void CBlowfish::EncryptBlock(uint32_t& left, uint32_t& right) const {
  uint32_t l = left, r = right;
  for (int i = 0; i < 16; ++i) {
    l ^= P[i];
    r ^= F(l);
    std::swap(l, r);
  }
  std::swap(l, r);
  r ^= P[16];
  l ^= P[17];
  left = l;
  right = r;
}

void CBlowfish::DecryptBlock(uint32_t& left, uint32_t& right) const {
  uint32_t l = left, r = right;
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
