// CParamsDlg, the parameter wizard: edits the description of a formula's
// parameters ("周期Param#1日" per line) that labels the parameter dialogs.
#pragma once

#include "DialogHost.h"

namespace zelkova::dialogs {

class CParamsDlg {
 public:
  explicit CParamsDlg(CDlgBase* parent) : m_parent(parent) {}
  int DoModal();
  void SetFormula(const std::string& name, int kind) {
    m_name = name;
    m_kind = kind;
  }
  void SetDescText(const std::string& utf8) { m_text = utf8; }
  // The text (GBK) in double quotes, cut to size - 1 bytes; 0 for a null buffer or a negative size.
  int GetQuotedText(char* buf, int size) const;

  void OnInitDialog();
  LRESULT OnMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam);

  // The longest description the wizard takes, in GBK bytes.
  static constexpr size_t kMaxText = 1000;

 private:
  CDlgBase* m_parent;
  CDlgBase* m_dlg = nullptr;
  std::string m_name;
  int m_kind = -1;
  std::string m_text;  // UTF-8
};

}  // namespace zelkova::dialogs
