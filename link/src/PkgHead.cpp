#include "link/PkgHead.h"

#include <climits>

int PkgHeadLength(const char* data, int len) {
  if (data == nullptr || len < kPkgHeadSize) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  const uint32_t body = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  if (body > uint32_t(INT_MAX - kPkgHeadSize)) return INT_MAX;
  return int(body) + kPkgHeadSize;
}
