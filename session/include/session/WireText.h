// Byte texts of the wire as program text. Codes, accounts and times are plain
// ASCII far more often than not, and those need no conversion at all.
#pragma once

#include <string>

#include "base/Gbk.h"

inline std::string WireToText(const std::string& bytes) {
  for (unsigned char c : bytes)
    if (c >= 0x80) return base::GbkToUtf8(bytes);
  return bytes;
}
