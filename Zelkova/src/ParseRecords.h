// Records the compiler hands around: output lines, parameters, variables and the
// value each token and each grammar symbol carries.
#pragma once

#include <cstdint>

#include "Value.h"

namespace zelkova {

struct stuFuncEntry;
struct stuFormula;

// Drawing property of an output line without a style word.
constexpr int kStyleDefault = 287;
// Signal-line indexes of trading-system formulas.
constexpr int kSignalEnterLong = 265;
constexpr int kSignalExitShort = 268;

#pragma pack(push, 1)
struct stuOutVar {
  const char* name;  // lower case, pooled; null for a signal the formula does not output
  int32_t property;  // drawing property code
  stuValue value;
};

struct stuRegPar {
  char name[10];
  float minimum;
  float maximum;
  float fallback;    // the declared default
  float step;
  float further[12];
  stuValue current;  // what the formula computes with
};

struct stuVarItem {
  uint16_t state;  // 0 not yet defined, 1 temporary, 2 output line, 3 parameter
  const char* name;
  stuValue value;
};
#pragma pack(pop)

constexpr uint16_t kVarNew = 0;
constexpr uint16_t kVarTemporary = 1;
constexpr uint16_t kVarOutput = 2;
constexpr uint16_t kVarParameter = 3;

// A dotted name as the scanner split it.
struct stuDotted {
  const char* whole;  // pooled
  uint8_t count;
  char parts[5][30];
};

// The value of a token or a grammar symbol. Plain data: the parser copies it freely.
struct stuParseValue {
  stuVarItem var;              // VARNAME, signal words, RETURN
  float number;                // NUMBER
  const char* text;            // TEXT: the pooled literal, quotes included
  stuValue value;              // expressions and call results
  int32_t style;               // style words
  const stuFuncEntry* func;    // FUNCNAME
  stuFormula* formula;         // FORMULANAME
  stuDotted dotted;            // FORMULANAME from a dotted name
};

}  // namespace zelkova
