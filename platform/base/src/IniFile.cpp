/*
 * Edits ini text while leaving untouched lines as they were. Parse splits the text into sections
 * of raw lines, the first for whatever precedes any header, and Text joins them again with the
 * remembered byte order mark, line ending and final line break. Lookups interpret lines on demand
 * through ParseEntry, so comments and odd lines survive a round trip. Names match without regard
 * to ASCII case, and the first matching section or key wins.
 */
#include "base/IniFile.h"

#include "base/Trim.h"

namespace base {
namespace {

// Line ends never reach these texts; the blanks an ini line may carry.
constexpr std::string_view kIniBlanks = " \t\r\v\f";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Folds A to Z alone, so the bytes of multi-byte characters must match exactly.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The section name of a header line, or nullopt when the line is no header.
std::optional<std::string_view> HeaderName(std::string_view line) {
  std::string_view t = Trim(line, kIniBlanks);
  if (t.empty() || t.front() != '[') return std::nullopt;
  t.remove_prefix(1);
  size_t close = t.find(']');
  // A missing ']' is tolerated: "[Main" names the section Main. Text after the first ']' is
  // ignored.
  return Trim(close == std::string_view::npos ? t : t.substr(0, close), kIniBlanks);
}

struct Entry {
  std::string_view key;
  std::optional<std::string_view> value;
};

// A key line: not blank, not a comment, not a header.
std::optional<Entry> ParseEntry(std::string_view line) {
  std::string_view t = Trim(line, kIniBlanks);
  if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
  size_t eq = t.find('=');
  // A line without '=' is a key with no value, which GetRawValue reports as nullopt, whereas
  // "key=" gives an empty string.
  if (eq == std::string_view::npos) return Entry{t, std::nullopt};
  return Entry{Trim(t.substr(0, eq), kIniBlanks), Trim(t.substr(eq + 1), kIniBlanks)};
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

IniFile IniFile::Parse(std::string_view text) {
  IniFile ini;
  // The section for lines ahead of the first header; it must exist before the loop below calls
  // back().
  ini.m_sections.emplace_back();
  if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
    ini.m_bom = std::string(kUtf8Bom);
    text.remove_prefix(kUtf8Bom.size());
  }
  if (text.empty()) return ini;

  std::vector<std::string_view> pieces;
  for (size_t start = 0;;) {
    size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      break;
    }
    pieces.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  // Text that ends in a line break leaves an empty last piece, which is dropped and remembered
  // here. "a\nb\n" gives two pieces and two breaks; "a\nb" gives two pieces and one break.
  ini.m_finalEol = pieces.back().empty();
  if (ini.m_finalEol) pieces.pop_back();
  // CRLF when every line break is one, so the file keeps its style.
  size_t breaks = ini.m_finalEol ? pieces.size() : pieces.size() - 1;
  bool crlf = breaks > 0;
  // One bare "\n" is enough to turn this off; each '\r' then stays inside its line, so Text still
  // writes it back.
  for (size_t i = 0; i < breaks && crlf; ++i) crlf = !pieces[i].empty() && pieces[i].back() == '\r';
  if (crlf) {
    ini.m_eol = "\r\n";
    for (size_t i = 0; i < breaks; ++i) pieces[i].remove_suffix(1);
  }

  for (std::string_view line : pieces) {
    if (auto name = HeaderName(line)) {
      Section s;
      s.name = std::string(*name);
      s.hasHeader = true;
      ini.m_sections.push_back(std::move(s));
    }
    ini.m_sections.back().lines.emplace_back(line);
  }
  return ini;
}

std::string IniFile::Text() const {
  std::string out = m_bom;
  bool first = true;
  for (const Section& s : m_sections)
    for (const std::string& line : s.lines) {
      if (!first) out += m_eol;
      out += line;
      first = false;
    }
  if (!first && m_finalEol) out += m_eol;
  return out;
}

IniFile::Section* IniFile::FindSection(std::string_view name) {
  name = Trim(name, kIniBlanks);
  for (Section& s : m_sections)
    if (s.hasHeader && EqualNoCase(s.name, name)) return &s;
  return nullptr;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
  return const_cast<IniFile*>(this)->FindSection(name);
}

int IniFile::FindKeyLine(const Section& section, std::string_view key) {
  key = Trim(key, kIniBlanks);
  for (size_t i = section.hasHeader ? 1 : 0; i < section.lines.size(); ++i) {
    auto entry = ParseEntry(section.lines[i]);
    if (entry && EqualNoCase(entry->key, key)) return static_cast<int>(i);
  }
  return -1;
}

std::optional<std::string> IniFile::GetRawValue(std::string_view section,
                                                std::string_view key) const {
  const Section* s = FindSection(section);
  if (!s) return std::nullopt;
  int i = FindKeyLine(*s, key);
  if (i < 0) return std::nullopt;
  auto entry = ParseEntry(s->lines[static_cast<size_t>(i)]);
  if (!entry->value) return std::nullopt;
  return std::string(*entry->value);
}

std::optional<std::string> IniFile::GetValue(std::string_view section, std::string_view key) const {
  auto raw = GetRawValue(section, key);
  // Strips one matching pair of quotes, so "a b" in quotes gives a b; a lone quote character is
  // too short and stays.
  if (raw && raw->size() >= 2 && (raw->front() == '"' || raw->front() == '\'') &&
      raw->back() == raw->front())
    return raw->substr(1, raw->size() - 2);
  return raw;
}

bool IniFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  // A line break, a ']' in a section name, or a key that reads as a header,
  // comment or pair would let a value write other sections and keys.
  std::string_view k = Trim(key, kIniBlanks);
  if (HasLineBreak(section) || section.find(']') != std::string_view::npos || HasLineBreak(key) ||
      HasLineBreak(value) || k.empty() || k.find('=') != std::string_view::npos ||
      k.front() == '[' || k.front() == ';')
    return false;

  std::string line = std::string(k) + "=" + std::string(value);
  Section* s = FindSection(section);
  if (!s) {
    Section fresh;
    fresh.name = std::string(Trim(section, kIniBlanks));
    fresh.hasHeader = true;
    std::string header(1, '[');
    header.append(section).push_back(']');
    fresh.lines.push_back(std::move(header));
    fresh.lines.push_back(std::move(line));
    m_sections.push_back(std::move(fresh));
    // The added lines now end the file, and they get a closing line break even if the old last
    // line had none.
    m_finalEol = true;
    return true;
  }
  int i = FindKeyLine(*s, key);
  if (i >= 0) {
    // The key keeps the spelling found in the file, while blanks around the '=' are not kept.
    std::string spelled(ParseEntry(s->lines[static_cast<size_t>(i)])->key);
    s->lines[static_cast<size_t>(i)] = spelled + "=" + std::string(value);
    return true;
  }
  // A new key goes above the blank lines that close the section, so the gap before the next header
  // remains. With the lines "[Main]", "a=1" and a blank one, at drops from 3 to 2. Stopping at 1
  // keeps the header first.
  size_t at = s->lines.size();
  while (at > 1 && Trim(s->lines[at - 1], kIniBlanks).empty()) --at;
  s->lines.insert(s->lines.begin() + static_cast<long>(at), std::move(line));
  if (&m_sections.back() == s && at == s->lines.size() - 1) m_finalEol = true;
  return true;
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
  Section* s = FindSection(section);
  if (!s) return;
  int i = FindKeyLine(*s, key);
  if (i >= 0) s->lines.erase(s->lines.begin() + i);
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  const Section* s = FindSection(section);
  if (!s) return keys;
  // A repeated key is listed each time it occurs; a line with an empty key, such as "=x", is left
  // out.
  for (size_t i = s->hasHeader ? 1 : 0; i < s->lines.size(); ++i)
    if (auto entry = ParseEntry(s->lines[i]); entry && !entry->key.empty()) keys.emplace_back(entry->key);
  return keys;
}

// Removes the first section with this name, together with its comments and blank lines.
void IniFile::DeleteSection(std::string_view section) {
  section = Trim(section, kIniBlanks);
  for (auto it = m_sections.begin(); it != m_sections.end(); ++it)
    if (it->hasHeader && EqualNoCase(it->name, section)) {
      m_sections.erase(it);
      return;
    }
}

}  // namespace base
