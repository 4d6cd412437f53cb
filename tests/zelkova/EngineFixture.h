// Helpers that put formulas into the store and run them over small bar sets.
#pragma once

#include <string>
#include <vector>

#include "FormulaStore.h"
#include "Parser.h"
#include "zelkova/FormulaFace.h"

namespace ztest {

// Empties every kind of the store.
void ClearStore();
// Adds a formula; body and parameter text are UTF-8 and stored as GBK.
zelkova::stuFormula* AddFormula(int kind, const char* name, const std::string& body, const std::string& params = "");
// Bars whose close is the given value; open = close - 0.5, high = close + 1, low = close - 1.
std::vector<SHistoryUnit> BarsFromCloses(const std::vector<float>& closes);

struct Outcome {
  bool ok = false;
  std::string error;  // UTF-8
  std::vector<std::string> names;
  std::vector<int> styles;
  std::vector<std::vector<float>> lines;
};

// Runs (or only checks, with no bars) a formula text of the given kind.
Outcome RunText(const std::string& body, const std::vector<SHistoryUnit>& bars, int kind = 0,
                const std::string& params = "");
Outcome CheckText(const std::string& body, int kind = 0, const std::string& params = "");

bool Same(float a, float b, float tolerance = 1e-5f);  // empty only equals empty
float E();  // the empty value

}  // namespace ztest
