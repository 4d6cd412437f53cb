// String helpers of the network toolkit; all produce new strings.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

// Position of the last character of text that occurs in set; npos when none.
size_t FindLastOf(std::string_view text, std::string_view set);
// Splits at the last '/' or '\'. Without a separator the whole path is the
// name. Either output may be null.
void SplitPath(std::string_view path, std::string* directory, std::string* name);
// Cuts text to width, or fills it to width with `fill`: on the right for
// side 1, on the left for any other side.
std::string PadString(std::string_view text, int width, int side, char fill);
// printf-style formatting into a buffer that starts at `size` bytes and grows until the text fits.
std::string VFormatString(int size, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Two hexadecimal digits per byte in memory order; empty for n below 1.
std::string HexString(const void* bytes, int n, int lower);
