// The crash reporter: fatal signals write the signal, the faulting address
// and a backtrace to a new private file under $XDG_STATE_HOME/korvane/
// (default ~/.local/state/korvane/), then end the process with that signal.
// Sanitizer builds keep their own reports and install nothing.
#pragma once

#include <string>

// True when the handler is installed; the folder of the reports in *folder.
bool InstallCrashHandler(std::string* folder = nullptr);
void UninstallCrashHandler();
// The folder the reports go to.
std::string CrashReportFolder();
