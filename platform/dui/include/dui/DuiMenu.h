// A popup menu loaded from a layout. Choosing an item sends MSG_BUTTON_UP
// with the item's name to the handlers of the owner control's window; the
// menu's window is removed once an item is chosen.
#pragma once

#include <map>

#include "dui/DlgBase.h"

struct DuiMenuItem {
  std::string name;
  std::string title;
  bool disabled = false;
  bool separator = false;
};

class CDuiMenu {
 public:
  CDuiMenu();
  ~CDuiMenu();
  // The control the menu belongs to; its window's handlers get the choice.
  void SetParent(CControlBase* pOwner) { m_pOwner = pOwner; }
  // Recorded before loading and applied when the menu is built.
  void SetItemDisable(const std::string& itemName, BOOL bDisable);
  // Builds the menu from a layout at a screen point; false for an unknown layout.
  BOOL LoadXmlFile(const std::string& layoutName, CDlgBase* pParentDlg, CPoint point, UINT uFlags = 0);
  void ShowWindow(int nCmdShow);
  // The menu's window, listed among the open dialogs until an item is chosen.
  CDlgBase* GetWindow() const { return m_pWnd; }
  std::vector<DuiMenuItem> GetItems() const;

 private:
  CControlBase* m_pOwner = nullptr;
  CDlgBase* m_pWnd = nullptr;
  std::map<std::string, bool> m_disabled;
};
