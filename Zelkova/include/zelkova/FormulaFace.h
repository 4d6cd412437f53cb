// The one class that libzelkova.so exports, and the records of its interface.
// All texts crossing this interface are GBK.
#pragma once

#include <cstdint>

#if defined(ZELKOVA_BUILDING)
#define ZELKOVA_API __attribute__((visibility("default")))
#else
#define ZELKOVA_API
#endif

// One bar, 28 bytes, handed over as a plain array.
struct SHistoryUnit {
  int32_t time;     // time code; never read by the library
  float open;
  float high;
  float low;
  float close;
  uint32_t volume;
  uint32_t amount;  // hundredths
};
static_assert(sizeof(SHistoryUnit) == 28);

// First argument of the data callback; the library never fills or reads it.
struct SCodeInfo {
  char data[8];
};

// Second argument of the data callback; no value is used.
enum DATA_TYPE : int {};

// The callback the library keeps and never calls.
using PDataIO = long (*)(SCodeInfo, DATA_TYPE, void*, short);

struct SDefineReturn {
  int32_t area;
  int32_t number;
};

class ZELKOVA_API CFormulaFace {
 public:
  CFormulaFace();
  CFormulaFace(const CFormulaFace&);
  virtual ~CFormulaFace();
  CFormulaFace& operator=(const CFormulaFace&);

  // Float array of output line i of the last run; null when there is none.
  float* operator[](int i);
  const char* GetLastErr();
  static int SizeAtSet(short kind);
  char* GetFormulaGridInfo(char* name);
  void RegisterDataIO(PDataIO fn);
  void ResetIt();
  int SelectFormular(short kind, const char* name);
  int Calc(short kind, const char* name, const SHistoryUnit* bars, short count);
  int GetOutVarSize();
  int GetRegParSize();
  const char* GetOutVarWord(int i);
  const char* GetParaName(int i);
  float GetRegParFloat(int i);
  int GetOutVarProperty(int i);
  float (&PeriodsPar(int i))[12];
  int SetRegParFloat(int i, float v);
  static const char* FormuCode(int i, short kind);
  static const char* FormuName(int i, short kind);
  static const char* FormuEnumName(int i);
  static void InitDefineTech();
  static void ExitDefineTech();
};
