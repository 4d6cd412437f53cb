// The compile log: the logging parser writes one line per statement and per
// error; the formula editor shows them while it is open, otherwise they are dropped.
#pragma once

#include <cstdarg>

namespace zelkova {

// Receives each finished line (GBK, upper-cased, ending in CR LF).
using FormulaLogSink = void (*)(const char* line, void* context);

// The editor (or a tool) registers where lines go; null drops them.
void SetFormulaLogSink(FormulaLogSink sink, void* context);

void FormulaLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void FormulaLogV(const char* fmt, va_list args);

}  // namespace zelkova
