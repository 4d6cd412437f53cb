// The trace sink: where a Windows program would write to the debugger output.
#pragma once

#include <functional>
#include <string_view>

namespace base {

using TraceSink = std::function<void(std::string_view text)>;

// Hands `text` to the sink as it is (callers add their own line ends).
void OutputDebugString(std::string_view text);

// Replaces the sink; an empty one restores the default, the standard error
// stream. The sink runs under no lock of the trace, so callers may trace while
// holding their own locks; it must not trace itself.
void SetTraceSink(TraceSink sink);

}  // namespace base
