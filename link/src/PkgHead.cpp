/*
 * Works out a packet's full length from its head, or 0 while the head is incomplete.
 */
#include "link/PkgHead.h"

#include <climits>

#include "base/LittleEndian.h"

int PkgHeadLength(const char* data, int len) {
  if (data == nullptr || len < kPkgHeadSize) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  const uint32_t body = base::le::Load32(p);
  // Adding the head size would overflow an int here.
  if (body > uint32_t(INT_MAX - kPkgHeadSize)) return INT_MAX;
  return int(body) + kPkgHeadSize;
}
