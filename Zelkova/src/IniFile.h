// The library's small reader of the interface language file: it keeps the
// file's lines (double quotes removed) and hands out one section as a map.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zelkova {

class CIniFile {
 public:
  virtual ~CIniFile() = default;

  // Reads all lines of `path`; 1 when read. When the file cannot be opened and
  // `create` is set, an empty file is created and the result is 1; otherwise 0.
  int Load(const char* path, int create);
  // Fills `out` (key text -> value text) from section `name`; 0 when its header
  // line is missing, else 1.
  int ReadSection(const char* name, std::map<std::string, std::string>& out) const;

 private:
  std::vector<std::string> lines_;
  bool loaded_ = false;
  std::string path_;
};

}  // namespace zelkova
