// What the store's file side offers beyond LoadKind / SaveKind (FormulaStore.h).
#pragma once

#include <memory>

#include "FormulaStore.h"

namespace zelkova {

// Keeps a formula taken out of a list (deleted in the editor) alive for the life
// of the process, so a calculator that still points at it never reads freed memory.
void RetireFormula(std::unique_ptr<stuFormula> formula);

}  // namespace zelkova
