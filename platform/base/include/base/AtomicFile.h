// Rewrites a file so that a crash leaves either the old or the new content,
// never a torn file: a temporary file in the same folder is written, flushed
// and renamed over the old one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

// The whole file; nullopt when it cannot be read. *missing tells whether it did not exist.
std::optional<std::string> ReadWholeFile(const std::string& path, bool* missing = nullptr);

// Replaces `path` with `content`. An existing file keeps its permissions; a new
// one gets the default permissions (0666 less the umask) or `newMode` when given.
// Temporary files of `path` ("<path>.tmp.<pid>.<n>") that processes no longer
// running left behind are removed first.
bool WriteFileAtomically(const std::string& path, std::string_view content,
                         std::optional<unsigned> newMode = std::nullopt);

}  // namespace base
