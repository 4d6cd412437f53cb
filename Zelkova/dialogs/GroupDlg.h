// CGroupDlg asks for the name of a new formula group.
#pragma once

#include "DialogHost.h"

namespace zelkova::dialogs {

class CGroupDlg {
 public:
  explicit CGroupDlg(CDlgBase* parent) : m_parent(parent) {}
  int DoModal();
  // The entered name (UTF-8), at most 99 characters.
  const std::string& GetGroupName() const { return m_name; }

  void OnInitDialog();
  LRESULT OnMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  CDlgBase* m_parent;
  CDlgBase* m_dlg = nullptr;
  std::string m_name;
};

}  // namespace zelkova::dialogs
