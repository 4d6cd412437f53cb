// The formula store in memory: the five kinds, their formulas, groups and period
// tables. Records are shared: the lists own them, and whoever must keep one past
// the library lock (the calculator's current formula, which keeps its period
// table) holds a share, so a record a reload replaces lives exactly as long as
// someone can still read it. Raw pointers into the lists are good only while
// the library lock is held.
//
// Reading and writing the kind's files is LoadKind / SaveKind, kept apart in
// FormulaStoreFiles.cpp; this file only holds the lists and what is looked up in them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelkova {

constexpr int kFormulaKindCount = 5;
constexpr int kKindIndicator = 0;   // ZBFormu
constexpr int kKindCondition = 1;   // TJFormu
constexpr int kKindTrading = 2;     // JYFormu
constexpr int kKindFiveColour = 3;  // KLFormu
constexpr int kKindFunction = 4;    // FCFormu

struct stuFormulaKind {
  short kind;
  char key[20];   // names the kind's files and its sections in the note files
  char name[30];  // GBK
};

// The kind's row; a kind outside 0..4 is taken as 4 when greater, 0 when negative.
const stuFormulaKind& FormulaKind(int kind);
int ClampKind(int kind);

struct stuPeriodSet;

#pragma pack(push, 1)
// The first 821 bytes of a formula: exactly its record in the formula file.
struct stuFormulaRecord {
  int16_t kind;
  char name[100];        // the formula's code, as written in formulas
  char title[51];        // descriptive name (GBK)
  int32_t groupHash;     // NameHash of its group's name
  char reserved[56];
  char gridInfo[100];    // fixed Y-axis lines: numbers separated by commas
  char paramText[500];   // parameter declarations, compiled ahead of the body
  int32_t bodyLen;       // file: body length including its NUL, 0 when empty
  int32_t noteLen;       // file: second text length including its NUL, 0 when empty
};

struct stuFormulaGroup {
  char name[400];  // NUL-terminated, the rest zero
};

struct stuPeriodSet {
  int16_t kind;
  char name[100];
  float values[8][12];  // one slot per parameter; the empty value marks an unfilled slot
  char reserved[556];

  // Tables live on the heap placed so that `values` is 4-byte aligned: callers
  // get references to a slot's floats.
  static void* operator new(size_t size);
  static void operator delete(void* p);
};
#pragma pack(pop)

static_assert(sizeof(stuFormulaRecord) == 821);
static_assert(sizeof(stuFormulaGroup) == 400);
static_assert(sizeof(stuPeriodSet) == 1042);

struct stuFormula : stuFormulaRecord {
  std::string body;                 // formula text
  std::string note;                 // the second text
  std::shared_ptr<stuPeriodSet> periods;  // shared with the kind's period list

  stuFormula() : stuFormulaRecord{} {}
};

// The three lists of one kind, in file order.
struct stuKindLists {
  std::vector<std::shared_ptr<stuFormula>> formulas;
  std::vector<std::shared_ptr<stuFormulaGroup>> groups;
  std::vector<std::shared_ptr<stuPeriodSet>> periods;
};

// The library-wide lists of a kind (clamped as FormulaKind does).
stuKindLists& KindLists(int kind);

// Name hash of a group name: 0..210; 0 for an empty name.
int NameHash(const char* name);

// First formula of the kind whose name equals `name` ignoring ASCII case, in list
// order; null for a kind outside 0..4, an empty list or no match.
stuFormula* FindFormula(int kind, const char* name);
// The same formula as a share that keeps it readable past the library lock.
std::shared_ptr<stuFormula> ShareFormula(int kind, const char* name);

// Number of formulas of kind 0..4; 0 for any other kind.
int FormulaCount(int kind);

// The seven groups of kind 0 used when its group file is missing.
void SetDefaultGroups(stuKindLists& lists);
// The two formulas of kind 0 used when its formula file is missing.
void SetDefaultFormulas(stuKindLists& lists);
// A period table for `kind` and `name` with every value empty.
std::shared_ptr<stuPeriodSet> NewPeriodSet(int kind, const char* name);
// Builds one table per formula when the kind has none, then links every formula
// to the first table of its name, appending a table for a formula without one.
void LinkPeriodSets(int kind);

// Moves on whenever the store is loaded anew: what was compiled from it before is stale.
uint64_t StoreGeneration();
void NoteStoreChange();

// Copies a text into a fixed field, cut to fit and NUL-terminated, the rest zeroed.
void CopyField(char* field, size_t size, const char* text);

// Load and save of one kind's files (FormulaStoreFiles.cpp); the kind is clamped.
void LoadKind(int kind);
void SaveKind(int kind);

}  // namespace zelkova
