// The indicator parameter dialogs: CTechSetDlg lists every indicator formula
// and edits the parameters of the selected one; CSingleTechSetDlg edits one
// named formula's and, for MA, the number of its average lines.
#pragma once

#include <memory>

#include "DialogHost.h"
#include "ParamRows.h"

namespace zelkova::dialogs {

class CTechSetDlg {
 public:
  explicit CTechSetDlg(CDlgBase* parent) : m_parent(parent) {}
  int DoModal();
  // In: the formula to select (GBK); out after OK: the one selected.
  void SetFormulaName(const std::string& name) { m_name = name; }
  const std::string& GetFormulaName() const { return m_name; }

  void OnInitDialog();
  LRESULT OnMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  void SelectRow(int row);

  CDlgBase* m_parent;
  CDlgBase* m_dlg = nullptr;
  std::unique_ptr<ParamRowsView> m_rows;
  int m_row = 0;
  std::string m_name;
};

class CSingleTechSetDlg {
 public:
  explicit CSingleTechSetDlg(CDlgBase* parent) : m_parent(parent) {}
  int DoModal();
  void SetFormulaName(const char* name) { m_name = name ? name : ""; }

  void OnInitDialog();
  LRESULT OnMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam);

  // The parameter and body texts (GBK) of MA with `count` lines whose value
  // boxes hold `values` (empty or "0" take 10, then the previous + 5).
  static void MaLines(const ParamRow& first, const std::vector<std::string>& values, int count, std::string& params,
                      std::string& body);

 private:
  void Layout();
  // Applies a changed line count; false when it is outside 1..7.
  bool ApplyLineCount();
  bool IsMa() const;

  CDlgBase* m_parent;
  CDlgBase* m_dlg = nullptr;
  std::unique_ptr<ParamRowsView> m_rows;
  std::string m_name;
  int m_lines = 1;
};

}  // namespace zelkova::dialogs
