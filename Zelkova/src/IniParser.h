// The INI layer for the note and parameter-description files (TechDesc.tch,
// ParamsDesc.tch): regions ("[name]"), keys and values, in the calling style the
// formula library expects (SetIniFile, LocateRegion, ValOf, <<=, [0] <<, DumpIniFile).
//
// File syntax: lines end with LF (a CR before it is kept with the line); "[name]" starts a
// region; "key=value" is an entry (key trimmed, value taken as it stands); lines
// starting with ';' or '#' and anything else are kept untouched. Region names and
// keys compare ignoring ASCII case. Values are bytes (GBK stays GBK). Inside a
// value, CR, LF and backslash are written as \r, \n and \\, so a multi-line value
// comes back exactly; any other backslash is an ordinary byte.
//
// Write-back keeps every line and its order; only changed entries are rewritten,
// new keys go at the end of their region, a new region at the end of the file.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelkova {

class CIniParser;

// The value holder of one key.
class KeyVals {
 public:
  // Sets the key's value to `text` (null counts as empty).
  int operator<<(const char* text);
  const std::string& Key() const { return key_; }
  const std::string& Value() const { return value_; }

 private:
  friend class CIniParser;
  std::string key_;
  std::string value_;
  std::string raw_;      // the line as read; rewritten when the value changed
  bool changed_ = false;
};

class CIniParser {
 public:
  CIniParser();
  virtual ~CIniParser();
  CIniParser(const CIniParser&) = delete;
  CIniParser& operator=(const CIniParser&) = delete;

  // Reads the file (a missing one counts as empty). Result 1 when read, 0 when missing.
  int SetIniFile(const char* path);
  // Parses text as the file's content (what SetIniFile does after reading).
  void Parse(std::string_view text);
  // Makes `region` current; 1 when it exists. The first argument is unused.
  int LocateRegion(const char* unused, const char* region);
  // The value of `key` in the current region, valid until the next call on the
  // parser; null when the region or the key is missing.
  const char* ValOf(const char* key);
  // Makes `key` of the current region the current key, adding it (and the region)
  // when missing. 1 when a key is current afterwards.
  int operator<<=(const char* key);
  // The holder of the current key (a detached one when none is current).
  KeyVals& operator[](int);
  // Writes the file back atomically, creating it when missing. 1 on success.
  int DumpIniFile();
  // The file's text as DumpIniFile would write it.
  std::string Render() const;

 private:
  struct Item {
    std::string raw;                // a line that is not an entry
    std::unique_ptr<KeyVals> entry; // or an entry
  };
  struct Region {
    std::string name;
    std::string header;  // the header line as read; empty for the part before the first region
    std::vector<Item> items;
  };

  Region* FindRegion(std::string_view name);
  KeyVals* FindKey(Region& region, std::string_view key);

  std::string path_;
  std::string cr_ = "\r";  // ending of lines we add: "\r" before the LF, or nothing
  std::vector<std::unique_ptr<Region>> regions_;
  std::string regionName_;   // the located region's name, also when it is missing
  KeyVals* current_ = nullptr;
  KeyVals detached_;
  std::string valBuf_;
};

// Escaping of values in the file (exposed for the tests and the fuzz target).
std::string EscapeIniValue(std::string_view value);
std::string UnescapeIniValue(std::string_view text);

}  // namespace zelkova
