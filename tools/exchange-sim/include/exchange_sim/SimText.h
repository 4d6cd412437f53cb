// The simulator's scenario and market texts: one ini-like form, read the same
// way by every market's parser.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace exsim {

// The text without blanks, tabs and carriage returns at either end.
std::string TrimText(std::string_view text);

// The whole file; no value, with *error naming the path, when it cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path, std::string* error);

// Hands every "key = value" line of the section with this header ("[market]")
// to `apply`, keys and values trimmed; lines starting with ';' or '#' and
// blank lines are skipped, as is every other section. False, with *error
// naming the line ("line N: ..."), for a line without '=' or one `apply`
// refuses. *seen, when given, tells whether the section was there at all.
bool ParseSection(
    std::string_view text, std::string_view header,
    const std::function<bool(const std::string& key, const std::string& value)>& apply,
    std::string* error, bool* seen = nullptr);

}  // namespace exsim
