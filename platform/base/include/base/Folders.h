// The one way the program makes folders.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace base {

// Creates every missing folder of the path; true when the path is a folder
// afterwards. The folders it creates get `perms` when given (the settings
// folder is owner-only), the process's default permissions otherwise.
bool MakeFolders(const std::string& path, std::optional<std::filesystem::perms> perms = std::nullopt);

}  // namespace base
