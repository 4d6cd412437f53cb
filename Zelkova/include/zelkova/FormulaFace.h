// The one class that libzelkova.so exports, and the records of its interface.
// All texts crossing this interface are GBK.
#pragma once

#include <cstdint>
#include <string>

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

// The toolkit's window (libduikit.so); the program's main dialog is the parent
// of the library's dialogs.
class CDlgBase;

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

  // The library's dialogs. Without the toolkit (a build of the engine alone)
  // they open nothing and return 0 or false.
  // Opens the formula editor beside the program's windows (it stays open after
  // the call) on the indicator formula `name` when given; always 1.
  static int OnOpenDefineTechDlg(SDefineReturn& ret, const char* name, CDlgBase* parent);
  // Shows the note of the formula `name` (any kind) modally.
  static void OnOpenFormulaDesc(const char* name);
  // The indicator parameter dialog, modal; `sel` names the formula to select
  // and receives the one selected after OK. Returns the dialog's result (1 = OK).
  static int OnOpenFormulaParasSet(std::string& sel);
  // The parameter dialog of one indicator formula, modal; true when confirmed.
  static bool OnOpenSingleFormulaParasSet(const char* name);
};
