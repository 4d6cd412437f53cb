// The facade's dialog members. None takes the library lock: a dialog runs a
// modal loop and shows message boxes, and takes the lock itself only around
// its reads and writes of the store and the calculator.
#include "DialogHooks.h"

namespace dlg = zelkova::dialogs;

int CFormulaFace::OnOpenDefineTechDlg(SDefineReturn& ret, const char* name, CDlgBase* parent) {
  return dlg::OpenDefineTech ? dlg::OpenDefineTech(ret, name, parent) : 0;
}

void CFormulaFace::OnOpenFormulaDesc(const char* name) {
  if (dlg::OpenFormulaDesc) dlg::OpenFormulaDesc(name);
}

int CFormulaFace::OnOpenFormulaParasSet(std::string& sel) {
  return dlg::OpenFormulaParasSet ? dlg::OpenFormulaParasSet(sel) : 0;
}

bool CFormulaFace::OnOpenSingleFormulaParasSet(const char* name) {
  return dlg::OpenSingleFormulaParasSet && dlg::OpenSingleFormulaParasSet(name);
}
