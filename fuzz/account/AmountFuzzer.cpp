// The amount a person types: whatever the text, the reading stays within the
// exchange's range and the capital numerals of an accepted amount are numerals.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "account/AmountText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const stuAmount amount = ParseAmount(text);
  const std::string capital = FormatCapitalAmount(text);
  if (amount.eCheck == E_AmountCheck::Ok) {
    if (amount.iHundredths <= 0 || amount.iHundredths > kMaxAmountUnits * 100) std::abort();
    if (capital == "遇到非数字!" || capital == "金额过大!" || capital.empty()) std::abort();
  }
  return 0;
}
