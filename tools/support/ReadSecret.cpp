/*
 * Takes a secret from the environment when the variable is set, even to an empty text, and
 * otherwise from one line of standard input.
 */
#include "ReadSecret.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

bool ReadSecret(const char* variable, const char* prompt, std::string* secret) {
  if (const char* value = std::getenv(variable)) {
    *secret = value;
    return true;
  }
  const bool terminal = isatty(STDIN_FILENO) == 1;
  termios saved{};
  if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // TCSAFLUSH also drops whatever was typed before the prompt appeared.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::fprintf(stderr, "%s: ", prompt);
  }
  char line[256];
  const bool got = std::fgets(line, sizeof line, stdin) != nullptr;
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fprintf(stderr, "\n");
  }
  // "abc\r\n" and "abc\n" both give "abc" below; an empty line succeeds with an empty secret.
  if (!got) return false;
  *secret = line;
  while (!secret->empty() && (secret->back() == '\n' || secret->back() == '\r')) secret->pop_back();
  return true;
}
