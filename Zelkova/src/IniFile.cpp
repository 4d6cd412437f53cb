/*
 * Loads an ini-style file into memory as lines, from which sections are then read into a map. Load
 * must succeed before ReadSection can find anything.
 */
#include "IniFile.h"

#include <optional>
#include <fcntl.h>
#include <unistd.h>

#include "base/AtomicFile.h"

namespace zelkova {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace

int CIniFile::Load(const char* path, int create) {
  path_ = path ? path : "";
  lines_.clear();
  loaded_ = false;
  std::string text;
  std::optional<std::string> content;
  if (!path_.empty()) content = base::ReadWholeFile(path_);
  if (content) text = std::move(*content);
  if (!content) {
    if (!create || path_.empty()) return 0;
    // Opened without O_TRUNC, so a file that exists but could not be read keeps its content.
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return 0;
    ::close(fd);
    loaded_ = true;
    return 1;
  }
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string clean;
    clean.reserve(line.size());
    // Quotes are dropped anywhere in the line, not just around values.
    for (char c : line)
      if (c != '"') clean += c;
    lines_.push_back(std::move(clean));
  }
  loaded_ = true;
  return 1;
}

int CIniFile::ReadSection(const char* name, std::map<std::string, std::string>& out) const {
  const std::string header = std::string("[") + (name ? name : "") + "]";
  size_t i = 0;
  while (i < lines_.size() && Trimmed(lines_[i]) != header) ++i;
  if (i == lines_.size()) return 0;
  for (++i; i < lines_.size(); ++i) {
    const std::string& line = lines_[i];
    // A blank line ends the section as well, so keys after it are not read.
    if (line.empty() || line[0] == '[') break;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Nothing is trimmed: "a = 1" gives key "a " and value " 1". A repeated key keeps its last
    // value.
    out[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return 1;
}

}  // namespace zelkova
