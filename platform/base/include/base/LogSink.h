// The one place log lines are written. Each logger of the program (the trace,
// the toolkit threads' logger, the toolkit's log file, the formula compile log)
// formats its own lines and hands each finished line to a sink.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace base {

class LogSink {
 public:
  using Target = std::function<void(std::string_view text)>;

  // A new sink drops what it is given.
  LogSink() = default;
  LogSink(const LogSink&) = delete;
  LogSink& operator=(const LogSink&) = delete;

  // Where the lines go from now on: nowhere, the standard error stream, the
  // end of a file opened once and kept open, or a function.
  void SetNone();
  void SetStdErr();
  // False, and the lines dropped, when the file cannot be opened.
  bool SetFile(const std::string& path);
  void SetTarget(Target target);

  // Hands the text to the target in one piece. The target runs under no lock
  // of the sink, so a caller holding its own locks never waits on another's
  // target, and a sink may be replaced while a line is being written.
  void Write(std::string_view text) const;

 private:
  mutable std::mutex m_lock;
  std::shared_ptr<const Target> m_target;
};

}  // namespace base
