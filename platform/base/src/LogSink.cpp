/*
 * Passes log text to a replaceable target: nothing, stderr, an appended file or a given function.
 * SetTarget swaps a shared pointer under the lock; Write copies that pointer and calls the target
 * unlocked.
 */
#include "base/LogSink.h"

#include <cstdio>
#include <utility>

namespace base {

void LogSink::SetNone() { SetTarget(nullptr); }

void LogSink::SetStdErr() {
  // One stdio call per line: the stream's own lock keeps lines whole.
  SetTarget([](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); });
}

bool LogSink::SetFile(const std::string& path) {
  std::shared_ptr<std::FILE> file(std::fopen(path.c_str(), "ab"), [](std::FILE* f) {
    if (f != nullptr) std::fclose(f);
  });
  // A failed open silences the sink instead of keeping the previous target.
  if (!file) {
    SetNone();
    return false;
  }
  // The captured pointer keeps the file open until the last Write using this target ends.
  SetTarget([file](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), file.get());
    std::fflush(file.get());
  });
  return true;
}

void LogSink::SetTarget(Target target) {
  auto next = target ? std::make_shared<const Target>(std::move(target)) : nullptr;
  std::lock_guard<std::mutex> lock(m_lock);
  m_target = std::move(next);
}

void LogSink::Write(std::string_view text) const {
  std::shared_ptr<const Target> target;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    target = m_target;
  }
  if (target) (*target)(text);
}

}  // namespace base
