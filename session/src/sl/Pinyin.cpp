/*
 * Reduces GBK text to letters and digits: ASCII ones pass through in their own case, and a
 * two-byte character becomes the capital letter whose code range holds it.
 */
#include "session/sl/Pinyin.h"

namespace {
struct Range {
  char letter;
  uint16_t first, last;
};
// GB2312 level 1 is ordered by pinyin; these are its standard letter
// boundaries (S runs to 0xCBF9 and X to 0xD1B8).
constexpr Range kRanges[] = {
    {'A', 0xB0A1, 0xB0C4}, {'B', 0xB0C5, 0xB2C0}, {'C', 0xB2C1, 0xB4ED}, {'D', 0xB4EE, 0xB6E9},
    {'E', 0xB6EA, 0xB7A1}, {'F', 0xB7A2, 0xB8C0}, {'G', 0xB8C1, 0xB9FD}, {'H', 0xB9FE, 0xBBF6},
    {'J', 0xBBF7, 0xBFA5}, {'K', 0xBFA6, 0xC0AB}, {'L', 0xC0AC, 0xC2E7}, {'M', 0xC2E8, 0xC4C2},
    {'N', 0xC4C3, 0xC5B5}, {'O', 0xC5B6, 0xC5BD}, {'P', 0xC5BE, 0xC6D9}, {'Q', 0xC6DA, 0xC8BA},
    {'R', 0xC8BB, 0xC8F5}, {'S', 0xC8F6, 0xCBF9}, {'T', 0xCBFA, 0xCDD9}, {'W', 0xCDDA, 0xCEF3},
    {'X', 0xCEF4, 0xD1B8}, {'Y', 0xD1B9, 0xD4D0}, {'Z', 0xD4D1, 0xD7F9},
};
}  // namespace

char GetPinyinInitial(uint16_t code) {
  for (const Range& r : kRanges)
    if (code >= r.first && code <= r.last) return r.letter;
  // Zero means no letter; the caller then adds nothing for that character.
  return 0;
}

std::string GetPinyinInitials(const std::string& gbk) {
  std::string out;
  for (size_t i = 0; i < gbk.size();) {
    const auto c = static_cast<unsigned char>(gbk[i]);
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      out.push_back(static_cast<char>(c));
      ++i;
    } else if (c >= 0x81 && c <= 0xFE && i + 1 < gbk.size()) {
      if (char initial = GetPinyinInitial(static_cast<uint16_t>(c << 8 | static_cast<unsigned char>(gbk[i + 1]))))
        out.push_back(initial);
      // Both bytes go even without an initial, because a GBK second byte can itself be an ASCII
      // letter. For D6 D0, code 0xD6D0 lies in 0xD4D1 to 0xD7F9 and gives 'Z'.
      i += 2;
    } else {
      ++i;
    }
  }
  return out;
}
