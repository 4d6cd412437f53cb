// The published initial state of Blowfish: the fractional hexadecimal digits of
// pi, P-array first, then the four S-boxes (BlowfishPi.cpp is generated).
#pragma once

#include <cstdint>

namespace zelkova {

extern const uint32_t kBlowfishPiP[18];
extern const uint32_t kBlowfishPiS[4][256];

}  // namespace zelkova
