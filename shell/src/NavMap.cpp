/*
 * Keeps navigation panels in two levels, categories and the items under them, and switches which
 * category and item panels are visible. Select hides the current pair through ShowEntry, records
 * the new names and shows the new pair. m_strCategory and m_strItem hold that pair, and
 * GetPageCode reads the page code from them. A category has to be added before its items, since
 * AddItem looks it up.
 */
#include "shell/NavMap.h"

#include <strings.h>

#include "dui/ControlBase.h"

namespace {

bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

void Show(CControlBase* panel, bool visible) {
  if (panel != nullptr) panel->SetVisible(visible ? TRUE : FALSE);
}

}  // namespace

void CNavMap::AddCategory(const std::string& category, const stuNavEntry& entry) {
  stuNavEntry copy = entry;
  // Items come in through AddItem only, so adding a category a second time drops the items it had.
  copy.items.clear();
  m_categories[category] = std::move(copy);
}

void CNavMap::AddItem(const std::string& category, const std::string& item, const stuNavEntry& entry) {
  auto it = m_categories.find(category);
  // An item is dropped silently when its category is unknown or has no panel.
  if (it == m_categories.end() || it->second.panel == nullptr) return;
  stuNavEntry copy;
  copy.id = entry.id;
  copy.text = entry.text;
  copy.panel = entry.panel;
  copy.parent = entry.parent;
  it->second.items[item] = std::move(copy);
}

void CNavMap::ShowEntry(const std::string& category, const std::string& item, bool visible) {
  auto it = m_categories.find(category);
  if (it == m_categories.end()) return;
  Show(it->second.panel, visible);
  auto& items = it->second.items;
  if (!item.empty()) {
    auto found = items.find(item);
    if (found == items.end()) return;
    Show(found->second.panel, visible);
    m_strItem = item;
  } else if (!items.empty()) {
    // Without an item name the first entry of the map is shown and becomes the current item.
    Show(items.begin()->second.panel, visible);
    m_strItem = items.begin()->second.text;
  }
}

void CNavMap::Select(const std::string& category, const std::string& item) {
  // The funds page resets its own tabs when it is shown again; that page
  // comes with the issue-market pages.
  if (category.empty() || item.empty() || (SameName(category, m_strCategory) && SameName(item, m_strItem))) {
    ShowEntry(m_strCategory, m_strItem, true);
    return;
  }
  // Hide before the names change, because ShowEntry finds the old panels by them. Going from 买入 to
  // 卖出 within 交易 hides the shared category panel and shows it again in the last step.
  ShowEntry(m_strCategory, m_strItem, false);
  m_strCategory = category;
  m_strItem = item;
  ShowEntry(m_strCategory, m_strItem, true);
}

// The current names stay, so a later Select of the same pair, or with an empty name, brings the
// panels back.
void CNavMap::HideAll() {
  for (auto& [name, category] : m_categories) {
    Show(category.panel, false);
    for (auto& [itemName, item] : category.items) Show(item.panel, false);
  }
}

int CNavMap::GetPageCode() const {
  if (m_strCategory.empty() || m_strItem.empty()) return NAV_PAGE_NONE;
  static const struct {
    const char* category;
    const char* item;
    int code;
  } kPages[] = {{"交易", "买入", NAV_PAGE_BUY},
                {"交易", "卖出", NAV_PAGE_SELL},
                {"交易", "双向委托", NAV_PAGE_TWOWAY},
                {"交易", "预埋单", NAV_PAGE_PREORDER},
                {"交收", "提货申请", NAV_PAGE_DELIVERY_APPLY}};
  for (const auto& page : kPages)
    if (SameName(m_strCategory, page.category) && SameName(m_strItem, page.item)) return page.code;
  return NAV_PAGE_NONE;
}
