// Store loading over arbitrary bytes. The input is enciphered first, so the
// decoder sees the fuzzer's bytes as the plain image and reaches the count and
// length checks; the raw input is also tried as a file as it stands. A file that
// decodes must encode and decode again to the same formulas.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FormulaFileFormat.h"
#include "StoreCipher.h"

using namespace zelkova;

namespace {

void CheckRoundTrip(const std::vector<std::shared_ptr<stuFormula>>& formulas) {
  std::vector<std::shared_ptr<stuFormula>> again;
  if (!DecodeFormulaFile(EncodeFormulaFile(formulas), 0, again) || again.size() != formulas.size()) std::abort();
  for (size_t i = 0; i < formulas.size(); ++i)
    if (again[i]->body != formulas[i]->body || again[i]->note != formulas[i]->note ||
        std::string(again[i]->name) != formulas[i]->name)
      std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string raw(reinterpret_cast<const char*>(data), size);
  std::vector<std::shared_ptr<stuFormula>> formulas;

  std::string plain = raw;
  plain.resize((plain.size() + 7) / 8 * 8, '\0');
  EncipherStore(reinterpret_cast<uint8_t*>(plain.data()), plain.size());
  if (DecodeFormulaFile(plain, 3, formulas)) CheckRoundTrip(formulas);

  if (DecodeFormulaFile(raw, 0, formulas)) CheckRoundTrip(formulas);

  std::vector<std::shared_ptr<stuFormulaGroup>> groups;
  DecodeGroupFile(raw, groups);
  std::vector<std::shared_ptr<stuPeriodSet>> sets;
  DecodePeriodFile(raw, sets);
  if (EncodePeriodFile(sets).size() != sets.size() * sizeof(stuPeriodSet)) std::abort();
  return 0;
}
