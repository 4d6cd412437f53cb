// Files the library rewrites go through a temporary file in the same folder that
// is flushed to disk and renamed over the old one, so a crash or a kill leaves
// either the old or the new file, never a torn one.
#pragma once

#include <string>
#include <string_view>

namespace zelkova {

// Writes `data` to `path` atomically. `tmpPath` names the temporary file (it must
// lie in the same folder); empty picks a fresh unique name beside `path`. The
// temporary file is removed on failure. False when anything fails; the old file
// is then untouched.
bool WriteFileAtomic(const std::string& path, std::string_view data, const std::string& tmpPath = {});

// Reads a whole file opened read-only; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& out);

}  // namespace zelkova
