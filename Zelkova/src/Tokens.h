// Token numbers shared by the scanner, the grammar and the library interface
// (the signal and style numbers are visible to callers).
#pragma once

namespace zelkova::tok {

constexpr int kEnd = 0;
constexpr int kVarName = 257;
constexpr int kFuncName = 258;
constexpr int kFormulaName = 259;
constexpr int kParamDef = 261;
constexpr int kParamType = 262;
constexpr int kIf = 263;
constexpr int kIfn = 264;
constexpr int kEnterLong = 265;
constexpr int kExitLong = 266;
constexpr int kEnterShort = 267;
constexpr int kExitShort = 268;
constexpr int kReturn = 269;
// 270 .. 291: the style words, colorred .. nodraw
constexpr int kLe = 292;
constexpr int kGe = 293;
constexpr int kEq = 294;
constexpr int kNe = 295;
constexpr int kAssign = 296;
constexpr int kColon = 297;
constexpr int kAnd = 298;
constexpr int kOr = 299;
constexpr int kNumber = 300;
constexpr int kText = 301;

}  // namespace zelkova::tok
