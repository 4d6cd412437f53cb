#include "FormulaLog.h"

#include <cstring>

#include "Parser.h"
#include "base/LogSink.h"

namespace zelkova {
namespace {

base::LogSink& CompileLog() {
  static base::LogSink* sink = new base::LogSink();
  return *sink;
}

}  // namespace

void SetFormulaLogSink(FormulaLogSink sink, void* context) {
  if (sink == nullptr) {
    CompileLog().SetNone();
    return;
  }
  // The line reaches the receiver NUL-terminated, as it was formatted.
  CompileLog().SetTarget([sink, context](std::string_view line) { sink(std::string(line).c_str(), context); });
}

void FormulaLogV(const char* fmt, va_list args) {
  // 1021 characters of message, then CR LF and the terminator.
  char buffer[1024] = {};
  VFormatGbk(buffer, 1022, fmt, args);
  std::strcat(buffer, "\r\n");
  // Upper-case ASCII letters only; the trail byte of a GBK character stays as it is.
  for (size_t i = 0; buffer[i]; ++i) {
    unsigned char c = static_cast<unsigned char>(buffer[i]);
    if (c >= 0x81 && buffer[i + 1]) {
      ++i;
    } else if (c >= 'a' && c <= 'z') {
      buffer[i] = static_cast<char>(c - 'a' + 'A');
    }
  }
  CompileLog().Write(buffer);
}

void FormulaLog(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  FormulaLogV(fmt, args);
  va_end(args);
}

}  // namespace zelkova
