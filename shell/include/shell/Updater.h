// The updater beside the program, started each time the log-in dialog opens.
#pragma once

#include <string>

inline constexpr const char* kUpdaterName = "updater";

// Starts "updater" of the program folder without a shell, only when it is a
// regular executable file there; true when it was started.
bool StartUpdater(const std::string& programFolder);
