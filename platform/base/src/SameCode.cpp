/*
 * Compares two strings byte by byte, upper-casing both sides.
 */
#include "base/SameCode.h"

#include <cctype>

bool SameCode(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // The casts matter: toupper is undefined for negative char values, as in UTF-8 bytes.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
