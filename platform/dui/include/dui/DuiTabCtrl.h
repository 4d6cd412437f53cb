// "tabctrl": tab items, each with a title and a page panel; only the
// selected page is shown.
#pragma once

#include "dui/DuiPanel.h"

class CDuiTabCtrl : public CControlBaseFont {
 public:
  using CControlBaseFont::CControlBaseFont;
  bool SetAttribute(const std::string& name, const std::string& value) override;
  void LoadChildNode(const DuiXmlNode& node) override;
  bool IsClickable() const override { return true; }

  // Adds a tab with its page; the page panel is created when null.
  int InsertItem(int nIndex, const std::string& name, const std::string& title, CDuiPanel* pPage = nullptr);
  int GetItemCount() const;
  // False for an index out of range or a hidden tab.
  BOOL SetSelectItem(int nItem);
  int GetSelectItem() const;
  int GetItemIndex(const std::string& name) const;
  std::string GetItemTitle(int nItem) const;
  void SetItemVisible(int nItem, BOOL bVisible);
  void SetItemVisible(const std::string& name, BOOL bVisible);
  BOOL GetItemVisible(int nItem) const;
  CDuiPanel* GetItemPage(int nItem) const;
  // A shown tab's place in the strip, window coordinates as last laid out.
  bool GetItemRect(int nItem, CRect& out) const;

  void OnPlatformClick(int x, int y, std::vector<DuiEvent>& events) override;
  bool ApplySelect(int nItem, std::vector<DuiEvent>& events);

 protected:
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;
  CRect GetChildArea(const CRect& rc) const override;

 private:
  struct TabItem {
    std::string name, title;
    bool visible = true;
    CDuiPanel* page = nullptr;  // a child of the tab control
  };
  void ApplyPageVisibility();
  std::vector<TabItem> m_items;
  int m_nSelect = -1;
  int m_nTabHeight = 28;
  int m_nTabWidth = 90;
};
