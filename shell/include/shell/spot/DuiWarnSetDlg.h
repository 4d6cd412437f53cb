// The alert set-up dialog "dlg_WarnSet": a new alert, or the alert of a grid
// row to change, with its kind, watched item, condition, threshold, daily
// window, state and the way it is raised. The alert store keeps the result.
#pragma once

#include <string>

#include "account/ViewerDialogs.h"

class CDataProcess;
class CWarnStore;

class CDuiWarnSetDlg : public CViewerDialog {
 public:
  // row and number -1 for a new alert.
  CDuiWarnSetDlg(CWarnStore& store, CDataProcess& session, int row = -1, int number = -1)
      : m_store(store), m_session(session), m_iRow(row), m_iNumber(number) {}

  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam) override;

  // Adds or changes the alert of the controls and closes the dialog (1), or
  // refuses with a box and stays open (0).
  int SaveWarn();

 private:
  // The items and conditions of a kind; the shown texts emptied.
  void FillKindLists(int kind);

  CWarnStore& m_store;
  CDataProcess& m_session;
  int m_iRow;
  int m_iNumber;
};

// A threshold the alerts can compare with: a decimal number ("-12", "85.5"),
// for the risk ratio (kind 1) also with a trailing "%".
bool WarnThresholdValid(int kind, const std::string& text);

// Runs "dlg_WarnSet" modally on the calling thread; false when it could not be created.
bool ShowWarnSetDlg(CWarnStore& store, CDataProcess& session, int row = -1, int number = -1);
