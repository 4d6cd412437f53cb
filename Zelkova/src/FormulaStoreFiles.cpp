// Reading and writing a kind's .dat/.grp/.set files in the formula folder.
//
// Loading opens the files read-only and checks every count and length before use.
// A formula file that does not read back is moved aside (never written over) and
// the kind is treated as having no formula file: kind 0 gets its default formulas,
// the other kinds keep their lists. Saving writes each file through "<key>.tmp",
// flushed and renamed over the old file, so an interrupted save leaves the old one.
//
// Records replaced by a load are retired, not freed: the calculator and callers of
// the period tables may still hold their addresses.
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "base/AtomicFile.h"
#include "base/Folders.h"
#include "FormulaFileFormat.h"
#include "FormulaFolder.h"
#include "FormulaStore.h"

namespace zelkova {
namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Renames a file that failed to load to "<name>.bad" (or .bad1, .bad2, ...),
// never replacing an earlier one: a hard link claims the name atomically; where
// links are refused (a folder, some file systems) a free name is renamed to.
void MoveAside(const std::string& path) {
  for (int i = 0; i < 1000; ++i) {
    std::string target = path + ".bad" + (i ? std::to_string(i) : std::string());
    if (::link(path.c_str(), target.c_str()) == 0) {
      ::unlink(path.c_str());
      return;
    }
    if (errno == EEXIST || Exists(target)) continue;
    ::rename(path.c_str(), target.c_str());
    return;
  }
}

std::string KindPath(int kind, const char* ext) { return FormulaFolder() + FormulaKind(kind).key + ext; }

}  // namespace

void LoadKind(int kind) {
  kind = ClampKind(kind);
  NoteStoreChange();
  stuKindLists& lists = KindLists(kind);
  base::MakeFolders(FormulaFolder());

  if (std::optional<std::string> groups = base::ReadWholeFile(KindPath(kind, ".grp"))) {
    lists.groups.clear();
    DecodeGroupFile(*groups, lists.groups);
  } else if (kind == kKindIndicator) {
    lists.groups.clear();
    SetDefaultGroups(lists);
  }

  const std::string datPath = KindPath(kind, ".dat");
  std::vector<std::shared_ptr<stuFormula>> formulas;
  std::optional<std::string> bytes = base::ReadWholeFile(datPath);
  bool read = bytes.has_value();
  if (read ? !DecodeFormulaFile(std::move(*bytes), kind, formulas) : Exists(datPath)) {
    // There but unreadable or not a formula file: keep it out of the next save's way.
    MoveAside(datPath);
    read = false;
  }
  if (!read) {
    if (kind == kKindIndicator) {
      lists.formulas.clear();
      SetDefaultFormulas(lists);
    }
    return;
  }
  lists.formulas.clear();
  lists.formulas = std::move(formulas);

  if (std::optional<std::string> periods = base::ReadWholeFile(KindPath(kind, ".set"))) {
    lists.periods.clear();
    DecodePeriodFile(*periods, lists.periods);
  }
  LinkPeriodSets(kind);
}

void SaveKind(int kind) {
  kind = ClampKind(kind);
  stuKindLists& lists = KindLists(kind);
  if (!base::MakeFolders(FormulaFolder())) return;
  // An empty list is written as an empty file, so groups or tables deleted in
  // the editor do not come back from an older file.
  base::WriteFileAtomically(KindPath(kind, ".grp"), EncodeGroupFile(lists.groups));
  base::WriteFileAtomically(KindPath(kind, ".dat"), EncodeFormulaFile(lists.formulas));
  base::WriteFileAtomically(KindPath(kind, ".set"), EncodePeriodFile(lists.periods));
}

}  // namespace zelkova
