/*
 * Turns a text file into bars, one for each line that is not blank, appended to the caller's
 * vector in file order. Bars read before a bad line stay in the vector when the read fails.
 */
#include "BarsCsv.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace {

bool ParseLine(const std::string& line, SHistoryUnit& bar) {
  double v[7];
  const char* p = line.c_str();
  for (int i = 0; i < 7; ++i) {
    char* end = nullptr;
    errno = 0;
    v[i] = std::strtod(p, &end);
    // A field without a number leaves end at p; errno tells of one out of range, such as 1e999.
    if (end == p || errno) return false;
    p = end;
    while (*p == ' ' || *p == '\t') ++p;
    if (i < 6) {
      if (*p != ',') return false;
      ++p;
    }
  }
  while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
  if (*p) return false;
  if (v[5] < 0 || v[5] > 4294967295.0 || v[6] < 0 || v[6] > 4294967295.0) return false;
  bar.time = static_cast<int32_t>(v[0]);
  bar.open = static_cast<float>(v[1]);
  bar.high = static_cast<float>(v[2]);
  bar.low = static_cast<float>(v[3]);
  bar.close = static_cast<float>(v[4]);
  bar.volume = static_cast<uint32_t>(v[5]);
  bar.amount = static_cast<uint32_t>(v[6]);
  return true;
}

}  // namespace

bool ReadBarsCsv(const std::string& path, std::vector<SHistoryUnit>& bars, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line == "\r") continue;
    SHistoryUnit bar{};
    if (ParseLine(line, bar)) {
      bars.push_back(bar);
      continue;
    }
    // The count includes blank lines, so a header is skipped on the very first line alone; after a
    // blank line it is an error.
    if (number == 1) continue;  // header
    error = path + ":" + std::to_string(number) + ": expected time,open,high,low,close,volume,amount";
    return false;
  }
  return true;
}
