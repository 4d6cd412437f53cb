// The text of one private-profile (ini) file, kept line by line so that a
// change rewrites only the line it touches and everything else stays as it
// was, comments and blank lines included. Sections and keys match without
// regard to ASCII letter case; the first of duplicate sections or keys wins.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

class IniFile {
 public:
  // Any text parses; Parse(t).Text() == t.
  static IniFile Parse(std::string_view text);

  // The value trimmed of blanks, with one pair of enclosing quotes (" or ') removed;
  // nullopt when the section or key is absent or the key has no '='.
  std::optional<std::string> GetValue(std::string_view section, std::string_view key) const;
  // The value trimmed of blanks only.
  std::optional<std::string> GetRawValue(std::string_view section, std::string_view key) const;

  // Replaces the key's value in place, or adds the key after the last line of
  // its section, or adds the section at the end. False, with nothing changed,
  // when a name or the value would break the file's line structure.
  bool SetValue(std::string_view section, std::string_view key, std::string_view value);
  void DeleteKey(std::string_view section, std::string_view key);
  // The keys of a section in file order, as spelled there.
  std::vector<std::string> Keys(std::string_view section) const;
  void DeleteSection(std::string_view section);

  std::string Text() const;

 private:
  struct Section {
    std::string name;
    bool hasHeader = false;
    std::vector<std::string> lines;  // the header line first when there is one
  };

  Section* FindSection(std::string_view name);
  const Section* FindSection(std::string_view name) const;
  static int FindKeyLine(const Section& section, std::string_view key);

  std::vector<Section> m_sections;  // the first holds the lines before any header
  std::string m_bom;
  std::string m_eol = "\n";
  bool m_finalEol = true;
};

}  // namespace base
