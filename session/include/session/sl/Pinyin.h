// Pinyin initials of goods names, for the keyboard search of the issue market.
#pragma once

#include <cstdint>
#include <string>

// The capital initial of one GB2312 level-1 character (lead byte x 256 + trail
// byte), or 0 when the code has none.
char GetPinyinInitial(uint16_t code);

// The initials of a GBK text: ASCII letters and digits as they are, one
// initial per double-byte character that has one. Other ASCII bytes and
// characters without an initial are skipped.
std::string GetPinyinInitials(const std::string& gbk);
