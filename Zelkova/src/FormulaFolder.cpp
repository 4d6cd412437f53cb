/*
 * Returns the folder set by SetFormulaFolder or, when none is set, Zelkova/ beside the library
 * file that holds this code.
 */
#include "FormulaFolder.h"

#include <dlfcn.h>

namespace zelkova {
namespace {

std::string& Override() {
  static std::string folder;
  return folder;
}

std::string LibraryFolder() {
  Dl_info info{};
  // dladdr names the file this function was loaded from; "./" stands in when it cannot.
  if (::dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || !info.dli_fname) return "./";
  std::string path = info.dli_fname;
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

}  // namespace

std::string FormulaFolder() {
  if (!Override().empty()) return Override();
  return LibraryFolder() + "Zelkova/";
}

void SetFormulaFolder(const std::string& folder) {
  Override() = folder;
  if (!folder.empty() && folder.back() != '/') Override() += '/';
}

}  // namespace zelkova
