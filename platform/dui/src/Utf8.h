// Steps through UTF-8 text by characters: the editing controls keep their
// carets on character boundaries and hand raw-input controls one character
// at a time.
#pragma once

#include <string>
#include <vector>

namespace Utf8 {
// The byte offset of the character after (before) the one at byte i.
size_t NextChar(const std::string& s, size_t i);
size_t PrevChar(const std::string& s, size_t i);
// How many characters the first `bytes` bytes hold.
int CharCount(const std::string& s, size_t bytes);
// The byte offset of the n-th character (the end when there are fewer).
size_t ByteOfChar(const std::string& s, int n);
// The code points of a text; a broken sequence gives U+FFFD.
std::vector<char32_t> Decode(const std::string& s);
std::string Encode(char32_t ch);
}  // namespace Utf8
