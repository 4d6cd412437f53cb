// CFormularDlg, the formula editor: a modeless window in which the user
// browses the five kinds of formulas by group, edits a working copy of one
// (names, group, Y-axis lines, parameters, body), compiles it with a logging
// parser of its own and stores it back. Its handlers run on the UI thread;
// the library lock is held only around reads and writes of the store.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DialogHost.h"
#include "FormulaStore.h"
#include "Parser.h"
#include "ScriptEdit.h"

namespace zelkova::dialogs {

// The log after a new message: the message on top, the old log cut so that
// the whole keeps at most 4098 characters, on a character boundary.
std::string CutLog(const std::string& log, const std::string& message);

class CFormularDlg {
 public:
  explicit CFormularDlg(CDlgBase* parent) : m_parent(parent) {}
  ~CFormularDlg();
  CFormularDlg(const CFormularDlg&) = delete;
  CFormularDlg& operator=(const CFormularDlg&) = delete;

  // The formula (GBK) to open, indicator formulas only; at most 19 bytes.
  void SetOpenName(const char* name);
  // Creates the window, hidden, and initialises it on the calling thread.
  bool Create();
  CDlgBase* Window() const { return m_dlg; }
  // The drawing-area selection and the leading number of the Y-axis lines.
  int Area() const;
  long GridNumber() const;
  // Saves the store and forgets the window's log; the window goes afterwards.
  void Destroy();

  void OnInitDialog();
  LRESULT OnMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam);

  // The compile log's newest message goes on top; the log keeps at most
  // 4098 characters, cut on a character boundary.
  void AppendLog(const std::string& utf8);

  void OnNew();
  void OnTest();
  void OnSubmit();
  void OnCancel();
  void OnDeleteFormula();
  void OnAddGroup();
  void OnDeleteGroup();
  void OnImportFunction();
  void OnFormulaNote();
  void OnParamsWizard();
  // The tree's menu where the right button was released (a point of the window).
  void OnRClickTree(LPARAM point);
  void LoadSelectedFormula();
  bool SelectFormulaByName(const std::string& name);

 private:
  void FillTree();
  void FillGroupCombo();
  void UpdateEditState();
  void FillParamTable();
  // The parameter lines from the table (UTF-8).
  void WriteParamLines();
  int Compile();
  void SetFormulaText(const std::string& utf8);
  void SetStatus(Color color, const std::string& text);
  int KindForNew() const;
  // The store record a formula node stands for, while the store still holds it.
  std::shared_ptr<stuFormula> RecordOf(const std::string& nodeId) const;
  std::string FormulaNodeId(const std::shared_ptr<stuFormula>& f);
  int KindOfNode(const std::string& nodeId) const;

  CDlgBase* m_parent;
  CDlgBase* m_dlg = nullptr;
  CTWScriptEdit m_script;
  CLabel m_status;
  CQTPar m_parser;
  stuFormula m_work;
  std::weak_ptr<stuFormula> m_edited;
  std::string m_paramText;  // UTF-8
  std::string m_openName;   // GBK
  bool m_clean = true;
  bool m_noQuestion = false;
  int m_kind = 0;
  int m_mode = 0;
  // Formula nodes keep their ids for as long as their record lives, so a
  // node never stands for a record that was freed.
  std::map<std::weak_ptr<stuFormula>, std::string, std::owner_less<>> m_ids;
  std::map<std::string, std::weak_ptr<stuFormula>> m_nodes;
  uint64_t m_nextId = 0;
};

}  // namespace zelkova::dialogs
