// Bars for zelkova-calc: a CSV of time,open,high,low,close,volume,amount.
#pragma once

#include <string>
#include <vector>

#include "zelkova/FormulaFace.h"

// Reads the bars of a CSV file; a first line that does not start with a number is
// a header and skipped. False (with a reason) on a file that cannot be read or a
// line that does not hold seven numbers.
bool ReadBarsCsv(const std::string& path, std::vector<SHistoryUnit>& bars, std::string& error);
