// The value record every operand and intermediate result of a formula is held in,
// and the empty value that marks a bar without a result.
#pragma once

#include <cstdint>
#include <cstring>

namespace zelkova {

// Bit pattern of the empty value: a quiet NaN with the sign bit set, stored
// little-endian as 7F FF FF FF. Tested bit for bit; other NaNs are not empty.
constexpr uint32_t kEmptyBits = 0xFFFFFF7Fu;

inline float EmptyValue() {
  float f;
  std::memcpy(&f, &kEmptyBits, sizeof f);
  return f;
}

inline bool IsEmpty(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits == kEmptyBits;
}

// Type letters of a value.
constexpr char kTypeNumber = '0';
constexpr char kTypeText = '1';
constexpr char kTypeSeries = '2';

#pragma pack(push, 1)
struct stuValue {
  char type;          // '0' number, '1' text, '2' series
  float number;       // the number; 0 for the other types unless stated
  float* series;      // one float per bar of the run; null in check mode; never owned
  const char* text;   // a name-pool entry
  int32_t slot = -1;  // while a plan is recorded: the plan's array that will hold the series
};
#pragma pack(pop)

inline stuValue NumberValue(float v) { return stuValue{kTypeNumber, v, nullptr, nullptr}; }

// Fills n floats with the 32-bit pattern of v.
void FillFloats(float* a, int n, float v);
// Number of leading elements equal (bit for bit) to v; n when all are.
int LeadingEqual(const float* a, int n, float v);
// Two type letters match when equal; a number and a series match each other.
bool TypesMatch(char a, char b);

}  // namespace zelkova
