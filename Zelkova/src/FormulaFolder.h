// Where the formula store lives: the folder of the library's own file followed
// by "Zelkova/" (the store files, TechDesc.tch and ParamsDesc.tch).
#pragma once

#include <string>

namespace zelkova {

// The formula folder, ending in '/'.
std::string FormulaFolder();
// Points the store at another folder (tools and tests); empty restores the default.
void SetFormulaFolder(const std::string& folder);

}  // namespace zelkova
