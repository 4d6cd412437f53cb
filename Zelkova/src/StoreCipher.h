// The cipher of the formula files: Blowfish (64-bit blocks, 16 rounds) run from
// its published initial state with no key mixed in. The store reads each block
// as two little-endian words, the first being the left half.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelkova {

struct CBlowfish {
  uint32_t P[18];
  uint32_t S[4][256];

  // The published initial state (digits of pi), no key schedule run.
  static const CBlowfish& PiState();

  void EncryptBlock(uint32_t& left, uint32_t& right) const;
  void DecryptBlock(uint32_t& left, uint32_t& right) const;

 private:
  uint32_t F(uint32_t x) const;
};

// Encipher or decipher a buffer in place, block by block. A length that is not a
// multiple of 8 is refused (false, nothing changed); an empty buffer succeeds.
bool EncipherStore(uint8_t* data, size_t size);
bool DecipherStore(uint8_t* data, size_t size);

}  // namespace zelkova
