// What the facade's dialog members call: defined by the dialogs layer when the
// library is built with the toolkit, absent (null) in a build of the engine alone.
#pragma once

#include <string>

#include "zelkova/FormulaFace.h"

namespace zelkova::dialogs {

__attribute__((weak)) int OpenDefineTech(SDefineReturn& ret, const char* name, CDlgBase* parent);
__attribute__((weak)) void OpenFormulaDesc(const char* name);
__attribute__((weak)) int OpenFormulaParasSet(std::string& sel);
__attribute__((weak)) bool OpenSingleFormulaParasSet(const char* name);
// Destroys the editor window when there is one (saving the store as it goes).
__attribute__((weak)) void CloseEditor();

}  // namespace zelkova::dialogs
