// "键盘精灵": the modeless window that lists the issue-market goods whose
// code, name or initials begin with what the user types, and opens the one
// double-clicked (or taken with Enter) through the main window's callback.
// Created once, then only hidden and shown again.
#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "dui/DuiHandler.h"

class CDlgBase;
class CSlDataStore;

class CDuiKeyboardWizard : public CDuiHandler {
 public:
  using GoodsOpener = std::function<void(const std::string& code)>;
  CDuiKeyboardWizard(CDlgBase* dlg, CSlDataStore& store, GoodsOpener opener);

  void SetText(const std::string& text);
  // What opens a goods from now on (the main window's chart of the moment).
  void SetOpener(GoodsOpener opener);
  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT uTimerID, const std::string& strTimerName) override;
  // One filtering round, as the timer runs it.
  void Filter();
  CDlgBase* Dialog() const { return m_pDlg; }

 private:
  void OpenRow(int row);

  CDlgBase* m_pDlg;
  CSlDataStore& m_store;
  std::mutex m_openerMutex;
  GoodsOpener m_opener;  // under m_openerMutex
  std::mutex m_mutex;  // guards m_strLastText: the timer and the window's thread both filter
  std::string m_strLastText;
  UINT m_uTimerId = 0;
};

// Shows the wizard (creating it the first time) with the typed character
// in its edit; an empty text when the key came through the input method.
// A given opener replaces the one kept. Null when the dialog cannot be created.
CDuiKeyboardWizard* ShowKeyboardWizard(CSlDataStore& store, CDuiKeyboardWizard::GoodsOpener opener,
                                       const std::string& typed);
