// Conversion between the program's UTF-8 and the GBK (code page 936) bytes
// that the wire and the formula store carry. The code page is fixed; the
// process locale plays no part.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

// A character GBK cannot express becomes '?', as the Windows conversion's default character.
std::string Utf8ToGbk(std::string_view utf8);
// A byte sequence that is not GBK becomes U+FFFD.
std::string GbkToUtf8(std::string_view gbk);

// The same conversions for callers that must tell convertible text from other
// bytes: nullopt when any character does not convert.
std::optional<std::string> Utf8ToGbkStrict(std::string_view utf8);
std::optional<std::string> GbkToUtf8Strict(std::string_view gbk);

// The longest start of GBK bytes that fits in maxBytes without splitting a
// two-byte character.
std::string_view CutGbk(std::string_view gbk, size_t maxBytes);

}  // namespace base
