// One ini file that several parts of the program keep their own sections in
// (the price alerts and the parked orders share "Warn.ini"). The file is read
// and parsed once, when its first user opens it; every later read sees the
// copy in memory, and every save rewrites the whole file once, atomically,
// under the one lock of that path, so that two users saving at the same time
// never lose each other's section and a crash leaves the old or the new file.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/IniFile.h"

namespace base {

class SharedIniFile {
 public:
  using Entries = std::vector<std::pair<std::string, std::string>>;

  // The one instance of the path while anyone holds it; the first caller's
  // open reads the file.
  static std::shared_ptr<SharedIniFile> Open(const std::string& path);

  const std::string& Path() const { return m_path; }
  std::optional<std::string> GetValue(const std::string& section, const std::string& key) const;
  // Whether the file was read (or did not exist yet); a file that exists but
  // cannot be read is never replaced.
  bool Readable() const { return m_readable; }

  // Sets the section to exactly these keys and values, in this order, removes
  // the keys of the section that are not given, leaves every other section
  // as it was and writes the file. False when the file was unreadable, a key
  // or value would break the file's lines, or the write failed; the copy in
  // memory then keeps what it had.
  bool ReplaceSection(const std::string& section, const Entries& entries);

  explicit SharedIniFile(std::string path);

 private:
  const std::string m_path;
  mutable std::mutex m_cs;  // the parsed copy and every write; a leaf
  IniFile m_ini;
  bool m_readable = true;
};

}  // namespace base
