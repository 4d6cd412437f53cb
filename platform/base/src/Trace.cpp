#include "base/Trace.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace base {
namespace {

std::mutex g_sinkLock;
TraceSink g_sink;

}  // namespace

void OutputDebugString(std::string_view text) {
  std::lock_guard<std::mutex> lock(g_sinkLock);
  if (g_sink) {
    g_sink(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stderr);
}

void SetTraceSink(TraceSink sink) {
  std::lock_guard<std::mutex> lock(g_sinkLock);
  g_sink = std::move(sink);
}

}  // namespace base
