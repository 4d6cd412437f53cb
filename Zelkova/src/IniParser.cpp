/*
 * Turns INI text into a list of regions whose items are raw lines or key entries, and renders that
 * list back to text. Slot 0 of regions_ holds the lines before the first header; Parse creates it,
 * so SetIniFile or Parse has to run before the other calls. LocateRegion stores a name, which
 * ValOf and <<= then look up anew. <<= leaves its entry in current_, [0] returns that entry and <<
 * stores the text and marks it changed. Nothing reaches the disk until DumpIniFile.
 */
#include "IniParser.h"

#include <optional>
#include <strings.h>

#include "base/AtomicFile.h"
#include "base/Trim.h"

namespace zelkova {
namespace {

// The formula ini files trim spaces and tabs only.
constexpr std::string_view kIniBlanks = " \t";

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

std::string EscapeIniValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out;
}

std::string UnescapeIniValue(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // The pair is consumed together, so \\n gives a backslash and the letter n, not a line feed. A
    // backslash before another character, or at the very end, is copied as it is.
    if (c == '\\' && i + 1 < text.size()) {
      char n = text[i + 1];
      if (n == '\\' || n == 'r' || n == 'n') {
        out += n == '\\' ? '\\' : (n == 'r' ? '\r' : '\n');
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

int KeyVals::operator<<(const char* text) {
  value_ = text ? text : "";
  // Set even when the text equals the old one; Render then rebuilds the line, which drops blanks
  // around the key.
  changed_ = true;
  return 1;
}

CIniParser::CIniParser() = default;
CIniParser::~CIniParser() = default;

int CIniParser::SetIniFile(const char* path) {
  path_ = path ? path : "";
  std::string text;
  std::optional<std::string> content;
  if (!path_.empty()) content = base::ReadWholeFile(path_);
  bool read = content.has_value();
  if (read) text = std::move(*content);
  // Parse runs for a missing file too: it drops the previous file's regions and sets up slot 0.
  // path_ is kept, so DumpIniFile can create the file.
  Parse(read ? text : std::string_view{});
  return read ? 1 : 0;
}

void CIniParser::Parse(std::string_view text) {
  regions_.clear();
  // current_ may point into the regions just freed, so it is cleared with them.
  current_ = nullptr;
  regionName_.clear();
  // Lines keep their own CR, so a file comes back as it was; lines we add follow
  // the first line's style (CR LF for a new file).
  cr_ = "\r";
  size_t firstLf = text.find('\n');
  if (firstLf != std::string_view::npos && (firstLf == 0 || text[firstLf - 1] != '\r')) cr_.clear();

  regions_.push_back(std::make_unique<Region>());
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    const std::string_view full = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line = full;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    std::string_view t = base::Trim(line, kIniBlanks);
    // Tested before the '=' search, so "[a]=1" is a header. Text after the first ']' is not part
    // of the name but survives in header: "[ A ] x" is named "A".
    if (!t.empty() && t.front() == '[' && t.find(']') != std::string_view::npos) {
      auto r = std::make_unique<Region>();
      r->name = std::string(base::Trim(t.substr(1, t.find(']') - 1), kIniBlanks));
      r->header = std::string(full);
      regions_.push_back(std::move(r));
      continue;
    }
    Item item;
    size_t eq = line.find('=');
    bool comment = !t.empty() && (t.front() == ';' || t.front() == '#');
    if (!comment && eq != std::string_view::npos && !base::Trim(line.substr(0, eq), kIniBlanks).empty()) {
      item.entry = std::make_unique<KeyVals>();
      item.entry->key_ = std::string(base::Trim(line.substr(0, eq), kIniBlanks));
      item.entry->value_ = UnescapeIniValue(line.substr(eq + 1));
      item.entry->raw_ = std::string(full);
    } else {
      item.raw = std::string(full);
    }
    regions_.back()->items.push_back(std::move(item));
  }
}

CIniParser::Region* CIniParser::FindRegion(std::string_view name) {
  // Starts at 1 to skip the nameless slot 0. Of two regions with one name the first is found, and
  // FindKey likewise takes the first of duplicate keys.
  for (size_t i = 1; i < regions_.size(); ++i)
    if (EqualNoCase(regions_[i]->name, name)) return regions_[i].get();
  return nullptr;
}

KeyVals* CIniParser::FindKey(Region& region, std::string_view key) {
  for (Item& item : region.items)
    if (item.entry && EqualNoCase(item.entry->key_, key)) return item.entry.get();
  return nullptr;
}

int CIniParser::LocateRegion(const char*, const char* region) {
  regionName_ = region ? region : "";
  current_ = nullptr;
  return FindRegion(regionName_) ? 1 : 0;
}

const char* CIniParser::ValOf(const char* key) {
  Region* r = FindRegion(regionName_);
  if (!r || !key) return nullptr;
  KeyVals* kv = FindKey(*r, base::Trim(key, kIniBlanks));
  if (!kv) return nullptr;
  valBuf_ = kv->value_;
  return valBuf_.c_str();
}

int CIniParser::operator<<=(const char* key) {
  current_ = nullptr;
  std::string_view k = key ? base::Trim(key, kIniBlanks) : std::string_view{};
  if (k.empty() || regionName_.empty()) return 0;
  Region* r = FindRegion(regionName_);
  if (!r) {
    auto fresh = std::make_unique<Region>();
    fresh->name = regionName_;
    fresh->header = "[" + regionName_ + "]" + cr_;
    r = fresh.get();
    regions_.push_back(std::move(fresh));
  }
  current_ = FindKey(*r, k);
  if (!current_) {
    // After the region's last entry, so blank lines that separate regions stay last.
    size_t at = r->items.size();
    // With the items a=1, ;x and one blank line, at goes from 3 to 2, so the new key lands after
    // the comment and before the blank.
    while (at > 0 && !r->items[at - 1].entry &&
           r->items[at - 1].raw.find_first_not_of(" \t\r") == std::string::npos) --at;
    Item item;
    item.entry = std::make_unique<KeyVals>();
    item.entry->key_ = std::string(k);
    // A new entry has an empty raw_, so without this flag Render would write a blank line when no
    // value is assigned.
    item.entry->changed_ = true;
    current_ = item.entry.get();
    r->items.insert(r->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  }
  return 1;
}

KeyVals& CIniParser::operator[](int) {
  if (current_) return *current_;
  // Reset first, so the holder shows no text from an earlier use; what is written to it does not
  // reach Render.
  detached_ = KeyVals{};
  return detached_;
}

std::string CIniParser::Render() const {
  std::string out;
  for (const auto& r : regions_) {
    if (r.get() != regions_.front().get()) out += r->header + "\n";
    for (const Item& item : r->items) {
      if (!item.entry)
        out += item.raw;
      else if (item.entry->changed_)
        out += item.entry->key_ + "=" + EscapeIniValue(item.entry->value_) + cr_;
      else
        out += item.entry->raw_;
      // A last line that was read without LF gains one here.
      out += "\n";
    }
  }
  return out;
}

int CIniParser::DumpIniFile() {
  if (path_.empty()) return 0;
  return base::WriteFileAtomically(path_, Render()) ? 1 : 0;
}

}  // namespace zelkova
