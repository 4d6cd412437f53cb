// Starting another program without a shell: the arguments go to the program
// as they are, so no text in them can run a command.
#pragma once

#include <string>
#include <vector>

namespace base {

// Starts `program` with argv = {program, args...}. A program without '/' is
// looked up in PATH. The child runs on its own: nobody waits for it and it
// leaves no zombie. True when the program was started.
bool StartProgram(const std::string& program, const std::vector<std::string>& args);

}  // namespace base
