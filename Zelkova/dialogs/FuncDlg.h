// CFuncDlg shows the built-in functions by category with their help texts and
// returns the one the user picks.
#pragma once

#include "DialogHost.h"

namespace zelkova::dialogs {

class CFuncDlg {
 public:
  explicit CFuncDlg(CDlgBase* parent) : m_parent(parent) {}
  int DoModal();
  // The chosen function's index in the built-in table after OK, else -1.
  int GetChosenFunction() const { return m_chosen; }

  void OnInitDialog();
  LRESULT OnMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  // The function index of a tree node, -1 for a category node or none.
  static int FunctionOf(const std::string& nodeId);

  CDlgBase* m_parent;
  CDlgBase* m_dlg = nullptr;
  int m_chosen = -1;
};

}  // namespace zelkova::dialogs
