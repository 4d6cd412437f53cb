// The navigation map of the issue-market area: the panels of each category
// ("交易", "发行", "交收", "托管") and of each item within it, the current
// selection, and the page code the timers and stores address the current
// trading page by.
#pragma once

#include <map>
#include <string>

class CControlBase;

struct stuNavEntry {
  int id = 0;
  std::string text = "0";  // item: its name; category: the layout loaded into its panel
  CControlBase* panel = nullptr;   // not owned
  CControlBase* parent = nullptr;  // "LeftSel" or "RightDisplay"; not owned
  std::map<std::string, stuNavEntry> items = {};
};

enum E_NavPageCode {
  NAV_PAGE_NONE = -1,
  NAV_PAGE_BUY = 1,
  NAV_PAGE_SELL = 2,
  NAV_PAGE_TWOWAY = 3,
  NAV_PAGE_PREORDER = 5,
  NAV_PAGE_DELIVERY_APPLY = 41,
};

class CNavMap {
 public:
  // A name that exists is replaced and loses its items.
  void AddCategory(const std::string& category, const stuNavEntry& entry);
  // Only under a category that exists and has a panel.
  void AddItem(const std::string& category, const std::string& item, const stuNavEntry& entry);
  void ShowEntry(const std::string& category, const std::string& item, bool visible);
  void Select(const std::string& category, const std::string& item);
  void HideAll();
  int GetPageCode() const;

  const std::string& CurrentCategory() const { return m_strCategory; }
  const std::string& CurrentItem() const { return m_strItem; }

 private:
  std::map<std::string, stuNavEntry> m_categories;
  std::string m_strCategory;
  std::string m_strItem;
};

// The pointer stored under exactly that name, or null.
template <class T>
T* FindByName(const std::string& name, const std::map<std::string, T*>& map) {
  auto it = map.find(name);
  return it != map.end() ? it->second : nullptr;
}
