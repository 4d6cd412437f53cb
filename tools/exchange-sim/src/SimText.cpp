/*
 * Text helpers that trim a string, read a whole file, and walk one section of an INI-style text,
 * handing its keys and values to a callback.
 */
#include "exchange_sim/SimText.h"

#include <fstream>
#include <sstream>

namespace exsim {

std::string TrimText(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t' || text[b] == '\r')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r')) --e;
  return std::string(text.substr(b, e - b));
}

std::optional<std::string> ReadTextFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file sets the fail bit on text, but str() still returns an empty string, so it is not
  // an error.
  text << in.rdbuf();
  return text.str();
}

bool ParseSection(
    std::string_view text, std::string_view header,
    const std::function<bool(const std::string& key, const std::string& value)>& apply,
    std::string* error, bool* seen) {
  if (seen) *seen = false;
  bool inSection = false;
  std::istringstream lines{std::string(text)};
  std::string raw;
  for (int number = 1; std::getline(lines, raw); ++number) {
    const std::string line = TrimText(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      // The match is exact, brackets and case included, and a section that appears twice is read
      // both times.
      inSection = line == header;
      if (inSection && seen) *seen = true;
      continue;
    }
    if (!inSection) continue;
    const size_t eq = line.find('=');
    // Only the first '=' splits, so a value may hold more of them. Pairs applied before a failing
    // line stay applied.
    if (eq == std::string::npos ||
        !apply(TrimText(line.substr(0, eq)), TrimText(line.substr(eq + 1)))) {
      if (error) *error = "line " + std::to_string(number) + ": " + line;
      return false;
    }
  }
  return true;
}

}  // namespace exsim
