// The program folder: where the program's files (config.ini, Warn.ini, the
// formula store, certificates) live beside the executable.
#pragma once

#include <string>
#include <string_view>

namespace base {

// KORVANE_HOME when it is set and not empty, else the folder of the running
// executable; without a trailing '/'.
std::string GetProgramFolder();

// The program folder, '/', and name.
std::string ProgramFilePath(std::string_view name);

}  // namespace base
