// The members of a skin: a zip archive (in memory) or a folder. Member names
// are matched without regard to case or slash direction; a trailing blank
// is not part of a name.
#pragma once

#include <map>
#include <memory>
#include <string>

class CSkinArchive {
 public:
  virtual ~CSkinArchive() = default;
  // False when the member does not exist.
  virtual bool Read(const std::string& path, std::string& out) const = 0;

  // "xml\\Korvane\\a.xml " -> "xml/korvane/a.xml".
  static std::string NormalizeName(const std::string& path);

  // Null when the bytes are not a readable zip archive.
  static std::unique_ptr<CSkinArchive> OpenZip(const std::string& bytes);
  // Null when the folder does not exist.
  static std::unique_ptr<CSkinArchive> OpenFolder(const std::string& folder);
};
