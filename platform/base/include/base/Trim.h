// The one trimming of blanks at both ends of a text; each format that trims a
// narrower set of blanks names it.
#pragma once

#include <string_view>

namespace base {

inline constexpr std::string_view kBlanks = " \t\r\n\v\f";

inline std::string_view Trim(std::string_view text, std::string_view blanks = kBlanks) {
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace base
