// Decompression of the compressed quote bodies: stated size, then zlib data.
#include <cstddef>
#include <cstdint>

#include "session/quote/QuoteReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto out = UnzipQuoteBody({data, size});
  if (out && (out.value.empty() || out.value.size() > kQuoteUnzipCeiling)) __builtin_trap();
  return 0;
}
