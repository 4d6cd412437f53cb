/*
 * Shows a strip of equal-width tabs and, beneath it, the page panel of the selected one. The
 * items, the selected index and the tab sizes are shared under m_mutex. Calls that change the
 * items or the selection release the lock and then run ApplyPageVisibility, which shows the
 * selected page and hides the others. A platform click is turned into an item index by counting
 * visible tabs and goes through ApplySelect, which also queues the event.
 */
#include "dui/DuiTabCtrl.h"

#include "dui/DuiSystem.h"
#include "base/Trim.h"

bool CDuiTabCtrl::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "tabheight" || name == "tab-height") {
    std::lock_guard lk(m_mutex);
    m_nTabHeight = DuiAttr::ParseInt(value, 28);
    return true;
  }
  if (name == "tabwidth" || name == "tab-width") {
    std::lock_guard lk(m_mutex);
    m_nTabWidth = DuiAttr::ParseInt(value, 90);
    return true;
  }
  if (name == "select" || name == "selectitem") {
    // The result is dropped: an index that is out of range or belongs to a hidden tab leaves the
    // selection alone, yet the attribute counts as handled.
    SetSelectItem(DuiAttr::ParseInt(value));
    return true;
  }
  return CControlBaseFont::SetAttribute(name, value);
}

void CDuiTabCtrl::LoadChildNode(const DuiXmlNode& node) {
  if (node.tag != "tab") return CControlBaseFont::LoadChildNode(node);
  int index = InsertItem(-1, node.Attr("name"), DuiSystem::ExpandStringRefs(node.Attr("title")));
  // Not null here, since the index comes from the insert just made.
  CDuiPanel* page = GetItemPage(index);
  std::string layout = std::string(base::Trim(node.Attr("xml")));
  // The layout file fills the page first; inline children are loaded into the same panel after it.
  if (!layout.empty()) page->LoadXmlFile(layout);
  for (const auto& child : node.children) page->LoadChildNode(child);
  if (node.HasAttr("visible")) SetItemVisible(index, DuiAttr::ParseBool(node.Attr("visible")));
}

int CDuiTabCtrl::InsertItem(int nIndex, const std::string& name, const std::string& title, CDuiPanel* pPage) {
  if (!pPage) pPage = new CDuiPanel(GetOwnerDialog(), this);
  pPage->SetName(name);
  // Done before m_mutex is taken, so the base class is not called with the lock held.
  AddControl(pPage);
  int index;
  {
    std::lock_guard lk(m_mutex);
    TabItem item{name, title, true, pPage};
    // A negative index or one past the end appends: with three items, -1 and 7 both become 3.
    if (nIndex < 0 || nIndex > int(m_items.size())) nIndex = int(m_items.size());
    m_items.insert(m_items.begin() + nIndex, item);
    index = nIndex;
    // A tab put in at or before the selected one pushes it right, so the index follows: with 2
    // selected, an insert at 1 makes it 3 and the same page stays shown.
    if (m_nSelect < 0) m_nSelect = 0;
    else if (index <= m_nSelect && m_items.size() > 1) ++m_nSelect;
  }
  ApplyPageVisibility();
  return index;
}

int CDuiTabCtrl::GetItemCount() const {
  std::lock_guard lk(m_mutex);
  return int(m_items.size());
}

BOOL CDuiTabCtrl::SetSelectItem(int nItem) {
  {
    std::lock_guard lk(m_mutex);
    if (nItem < 0 || nItem >= int(m_items.size()) || !m_items[size_t(nItem)].visible) return FALSE;
    m_nSelect = nItem;
  }
  ApplyPageVisibility();
  return TRUE;
}

int CDuiTabCtrl::GetSelectItem() const {
  std::lock_guard lk(m_mutex);
  return m_nSelect;
}

int CDuiTabCtrl::GetItemIndex(const std::string& name) const {
  std::lock_guard lk(m_mutex);
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].name == name) return int(i);
  return -1;
}

std::string CDuiTabCtrl::GetItemTitle(int nItem) const {
  std::lock_guard lk(m_mutex);
  if (nItem < 0 || nItem >= int(m_items.size())) return "";
  return m_items[size_t(nItem)].title;
}

void CDuiTabCtrl::SetItemVisible(int nItem, BOOL bVisible) {
  {
    std::lock_guard lk(m_mutex);
    if (nItem < 0 || nItem >= int(m_items.size())) return;
    m_items[size_t(nItem)].visible = bVisible != 0;
    // A hidden selected tab hands the selection to the first visible one.
    if (!bVisible && m_nSelect == nItem) {
      // The flag was cleared above, so the search cannot pick this tab again. With no visible tab
      // left the index stays -1, which matches no page, and all of them are hidden.
      m_nSelect = -1;
      for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].visible) {
          m_nSelect = int(i);
          break;
        }
    }
  }
  ApplyPageVisibility();
}

// An unknown name gives -1, which the index overload ignores; of several tabs with the same name
// the first is meant.
void CDuiTabCtrl::SetItemVisible(const std::string& name, BOOL bVisible) {
  SetItemVisible(GetItemIndex(name), bVisible);
}

BOOL CDuiTabCtrl::GetItemVisible(int nItem) const {
  std::lock_guard lk(m_mutex);
  if (nItem < 0 || nItem >= int(m_items.size())) return FALSE;
  return m_items[size_t(nItem)].visible;
}

CDuiPanel* CDuiTabCtrl::GetItemPage(int nItem) const {
  std::lock_guard lk(m_mutex);
  if (nItem < 0 || nItem >= int(m_items.size())) return nullptr;
  return m_items[size_t(nItem)].page;
}

bool CDuiTabCtrl::GetItemRect(int nItem, CRect& out) const {
  const CRect rc = GetRect();
  std::lock_guard lk(m_mutex);
  if (nItem < 0 || nItem >= int(m_items.size()) || !m_items[size_t(nItem)].visible) return false;
  // Hidden tabs take no room in the strip.
  int slot = 0;
  for (int i = 0; i < nItem; ++i) slot += m_items[size_t(i)].visible ? 1 : 0;
  // With a width of 90 and tab 1 hidden, tab 2 sits in slot 1 and spans rc.left + 90 to rc.left +
  // 180.
  out = {rc.left + slot * m_nTabWidth, rc.top, rc.left + (slot + 1) * m_nTabWidth, rc.top + m_nTabHeight};
  return true;
}

// Copies the page pointers under the lock and calls SetVisible after releasing it, so no other
// control runs while m_mutex is held.
void CDuiTabCtrl::ApplyPageVisibility() {
  std::vector<std::pair<CDuiPanel*, bool>> pages;
  {
    std::lock_guard lk(m_mutex);
    for (size_t i = 0; i < m_items.size(); ++i) pages.emplace_back(m_items[i].page, int(i) == m_nSelect);
  }
  for (auto& [page, shown] : pages) page->SetVisible(shown);
  // The strip of tabs shows which one is selected and which are there.
  UpdateControl();
}

void CDuiTabCtrl::OnPlatformClick(int x, int, std::vector<DuiEvent>& events) {
  int tabW;
  {
    std::lock_guard lk(m_mutex);
    tabW = m_nTabWidth;
  }
  CRect rc = GetRect();
  // A tab width of 0 would divide by zero below.
  if (x < 0 || tabW <= 0) return;
  // Hidden tabs take no room in the strip.
  int slot = (x - rc.left) / tabW, shown = 0;
  for (int i = 0; i < GetItemCount(); ++i) {
    if (!GetItemVisible(i)) continue;
    // Slots count visible tabs only: with rc.left 10, width 90 and x 200 the slot is 2, which is
    // item 3 when item 1 is hidden.
    if (shown++ == slot) {
      ApplySelect(i, events);
      return;
    }
  }
}

// The event carries the item index, hidden tabs included, and is queued even when the tab was
// selected already. A refused index queues nothing.
bool CDuiTabCtrl::ApplySelect(int nItem, std::vector<DuiEvent>& events) {
  if (!SetSelectItem(nItem)) return false;
  events.push_back({MSG_BUTTON_SELECT, WPARAM(nItem), 0});
  return true;
}

CRect CDuiTabCtrl::GetChildArea(const CRect& rc) const {
  std::lock_guard lk(m_mutex);
  return {rc.left, rc.top + m_nTabHeight, rc.right, rc.bottom};
}
