// Any bytes cut into tokens: every token moves the input on, so scanning ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FormulaStore.h"
#include "Scanner.h"
#include "Tokens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    zelkova::SetDefaultFormulas(zelkova::KindLists(0));
    return true;
  }();
  (void)once;
  std::string text(reinterpret_cast<const char*>(data), size);
  zelkova::CQTFX scanner;
  scanner.SetInput(text.c_str());
  zelkova::stuParseValue value{};
  size_t last = 0;
  for (size_t tokens = 0; scanner.Next(value) != zelkova::tok::kEnd; ++tokens) {
    if (tokens > size || scanner.TokenStart() < last) std::abort();
    last = scanner.TokenStart();
  }
  return 0;
}
