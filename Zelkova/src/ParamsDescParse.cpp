/*
 * Checks a multi-line parameter description, stores it without its outer quotes and cuts single
 * lines into the text before and after the mark. SetDesc has to succeed before the Get methods
 * find anything; they fetch their line through Line and write it through CopyOut.
 */
#include "ParamsDescParse.h"

#include <cstring>
#include <string_view>

namespace zelkova {
namespace {

constexpr std::string_view kMark = "Param#";

bool CopyOut(std::string_view text, char* buf, int size) {
  // The extra byte is for the terminator: a 4-byte text needs size 5. On failure buf is left
  // untouched rather than cut short.
  if (!buf || size <= 0 || text.size() + 1 > static_cast<size_t>(size)) return false;
  std::memcpy(buf, text.data(), text.size());
  buf[text.size()] = '\0';
  return true;
}

}  // namespace

int CParamsDescParse::IsValidDesc(const char* text) {
  if (!text) return 0;
  std::string_view t(text);
  if (t.find(kMark) == std::string_view::npos) return 0;
  size_t pos = 0;
  while (pos < t.size()) {
    size_t end = t.find("\r\n", pos);
    std::string_view line = t.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    // An empty line in the middle fails here, while after a final CR LF pos equals the size and
    // the loop has ended.
    if (line.find(kMark) == std::string_view::npos) return 0;
    if (end == std::string_view::npos) break;
    pos = end + 2;
  }
  return 1;
}

char* CParamsDescParse::TrimChar(char* text, char c) {
  if (!text) return text;
  size_t len = std::strlen(text);
  size_t b = 0;
  while (b < len && text[b] == c) ++b;
  size_t e = len;
  while (e > b && text[e - 1] == c) --e;
  // Source and target overlap, which memmove allows and memcpy does not.
  std::memmove(text, text + b, e - b);
  text[e - b] = '\0';
  return text;
}

void CParamsDescParse::QuoteText(char* buf, int size) {
  if (!buf || size <= 0) return;
  TrimChar(buf, ' ');
  size_t len = std::strlen(buf);
  // Room is needed for one quote and the terminator. For "abc", size 6 fits both quotes; size 5
  // fits just the closing one.
  if ((len == 0 || buf[len - 1] != '"') && len + 2 <= static_cast<size_t>(size)) {
    buf[len++] = '"';
    buf[len] = '\0';
  }
  if (buf[0] != '"' && len + 2 <= static_cast<size_t>(size)) {
    std::memmove(buf + 1, buf, len + 1);
    buf[0] = '"';
  }
}

void CParamsDescParse::UnquoteText(char* text) {
  TrimChar(text, ' ');
  TrimChar(text, '"');
}

int CParamsDescParse::SetDesc(const char* value) {
  // An invalid text returns before desc_ is touched, so an earlier description stays.
  if (!IsValidDesc(value)) return 0;
  std::string copy(value);
  UnquoteText(copy.data());
  // Trimming shortens the C string but not the std::string's size, so the leftover bytes are cut
  // here.
  copy.resize(std::strlen(copy.c_str()));
  desc_ = std::make_unique<std::string>(std::move(copy));
  return 1;
}

bool CParamsDescParse::Line(int i, std::string& out) const {
  if (i < 0 || !desc_) return false;
  std::string_view t(*desc_);
  size_t pos = 0;
  for (int n = 0; pos <= t.size(); ++n) {
    size_t end = t.find("\r\n", pos);
    if (n == i) {
      if (pos == t.size() && n > 0) return false;  // nothing after a final CR LF
      out.assign(t.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
      return true;
    }
    if (end == std::string_view::npos) return false;
    pos = end + 2;
  }
  return false;
}

int CParamsDescParse::GetLine(int i, char* buf, int size) const {
  std::string line;
  return Line(i, line) && CopyOut(line, buf, size) ? 1 : 0;
}

int CParamsDescParse::GetPrefix(int i, char* buf, int size) const {
  std::string line;
  if (!Line(i, line)) return 0;
  size_t at = line.find(kMark);
  return at != std::string::npos && CopyOut(std::string_view(line).substr(0, at), buf, size) ? 1 : 0;
}

int CParamsDescParse::GetSuffix(int i, char* buf, int size) const {
  std::string line;
  if (!Line(i, line)) return 0;
  size_t at = line.find(kMark);
  if (at == std::string::npos) return 0;
  // Capped because substr throws past the end. "NParam#,days" has the mark at 1, so from is 8 and
  // gives "days"; "NParam#" is capped from 8 to 7 and gives an empty text.
  size_t from = std::min(line.size(), at + kMark.size() + 1);
  return CopyOut(std::string_view(line).substr(from), buf, size) ? 1 : 0;
}

}  // namespace zelkova
