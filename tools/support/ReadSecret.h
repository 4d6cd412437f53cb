// Secrets never come on a command line, where every user's process list
// shows them: a tool takes each from an environment variable or else from one
// line of standard input.
#pragma once

#include <string>

// The variable's value, or a line of standard input (asked for with the
// prompt and without echo on a terminal); false when both are missing.
bool ReadSecret(const char* variable, const char* prompt, std::string* secret);
