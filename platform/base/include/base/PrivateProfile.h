// Windows private-profile reads and writes over ini files (see IniFile for
// the matching rules). Every write rewrites the file atomically; a file that
// exists but cannot be read is never replaced.
#pragma once

#include <cstdint>
#include <string>

namespace base {

// Reads a value as into a buffer of `size` wide characters: at most size - 1
// UTF-16 units come back (a character is never split). The default, less its
// trailing blanks, when the file, section or key is absent; a null default is
// empty. The result is the number of UTF-16 units in *out. Listing the
// sections or keys (a null section or key) is not offered: it gives the default.
uint32_t GetPrivateProfileString(const char* section, const char* key, const char* def,
                                 std::string* out, uint32_t size, const std::string& path);

// The value as an integer: leading blanks, an optional sign, then decimal
// digits or 0x/0o/0b and digits of that base, up to the first other
// character, in unsigned 32-bit arithmetic (so -1 gives 0xFFFFFFFF). The
// default when the key is absent or its value is empty.
uint32_t GetPrivateProfileInt(const char* section, const char* key, int def,
                              const std::string& path);

// Writes key=value into section. A null key removes the section, a null value
// removes the key. False when the file cannot be read or written, or when a
// name or the value holds a line break (which would write other keys).
bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const std::string& path);

// The integer reading rule on its own.
uint32_t ParseProfileInt(const std::string& text);

}  // namespace base
