/*
 * Routes debug text to a process-wide log sink that starts on stderr and returns there when an
 * empty sink is set.
 */
#include "base/Trace.h"

#include <utility>

#include "base/LogSink.h"

namespace base {
namespace {

LogSink& TraceLog() {
  // Never freed, so tracing still works while other statics are destroyed.
  static LogSink* sink = [] {
    auto* s = new LogSink();
    s->SetStdErr();
    return s;
  }();
  return *sink;
}

}  // namespace

void OutputDebugString(std::string_view text) { TraceLog().Write(text); }

void SetTraceSink(TraceSink sink) {
  if (sink)
    TraceLog().SetTarget(std::move(sink));
  else
    TraceLog().SetStdErr();
}

}  // namespace base
