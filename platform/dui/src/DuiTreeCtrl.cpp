/*
 * Keeps a tree as a flat list in which each node names its parent by id, and works out rows,
 * scrolling, mouse and key handling from it. GetShownNodes walks the list into the rows that can
 * be seen, and a row number is an index into that result. Nodes, selection, top row and scroll bar
 * state are shared under m_mutex; GetShownNodes takes that lock itself, so callers run it before
 * locking. Mouse and key selection goes through SelectRow, which scrolls the row into view and
 * queues the event.
 */
#include "dui/DuiTreeCtrl.h"

#include <algorithm>
#include <functional>

#include "dui/DuiKeys.h"
#include "dui/DuiSystem.h"

void CDuiTreeCtrl::LoadChildNode(const DuiXmlNode& node) {
  if (node.tag != "node") return CControlBaseFont::LoadChildNode(node);
  LoadNodes(node, "");
}

// Inserts the parent before its children, as InsertNode demands. A refused node takes its whole
// subtree with it, because the children would have no parent to hang from.
void CDuiTreeCtrl::LoadNodes(const DuiXmlNode& node, const std::string& parentId) {
  std::string id = node.Attr("id", node.Attr("name"));
  Color clr = Color::Rgb(0, 0, 0);
  DuiAttr::ParseColor(node.Attr("crtext"), clr);
  if (!InsertNode(parentId, id, DuiSystem::ExpandStringRefs(node.Attr("title")), clr)) return;
  // InsertNode leaves a node expanded, so only a given attribute needs to change that.
  if (node.HasAttr("collapse")) ToggleNode(id, !DuiAttr::ParseBool(node.Attr("collapse")));
  for (const auto& c : node.children)
    if (c.tag == "node") LoadNodes(c, id);
}

// Ids are unique and not empty, and a parent must be in the list before its children. The single
// pass in RemoveNode relies on that order, and the walk in GetShownNodes on there being no loops.
bool CDuiTreeCtrl::InsertNode(const std::string& parentId, const std::string& id, const std::string& title,
                              Color clr) {
  {
    std::lock_guard lk(m_mutex);
    // The empty string stands for the root as a parent id, so a node with that id would be its own
    // parent.
    if (id.empty()) return false;
    auto has = [&](const std::string& x) {
      return std::any_of(m_nodes.begin(), m_nodes.end(), [&](const auto& n) { return n.id == x; });
    };
    if (has(id) || (!parentId.empty() && !has(parentId))) return false;
    m_nodes.push_back({id, parentId, title, true, clr});
  }
  UpdateControl();
  return true;
}

bool CDuiTreeCtrl::RemoveNode(const std::string& id) {
  {
    std::lock_guard lk(m_mutex);
    std::vector<std::string> doomed{id};
    bool found = false;
    // Descendants go with the node; nodes follow their parents in insertion order.
    for (const auto& n : m_nodes) {
      if (n.id == id) found = true;
      // With b under a and c under b, removing a grows the list from a to a, b to a, b, c in this
      // one pass.
      if (std::find(doomed.begin(), doomed.end(), n.parentId) != doomed.end()) doomed.push_back(n.id);
    }
    if (!found) return false;
    std::erase_if(m_nodes, [&](const auto& n) { return std::find(doomed.begin(), doomed.end(), n.id) != doomed.end(); });
    // The selection may sit on a descendant, so it is checked against the whole list and not just
    // the given id.
    if (std::find(doomed.begin(), doomed.end(), m_strSelect) != doomed.end()) m_strSelect.clear();
  }
  UpdateControl();
  return true;
}

void CDuiTreeCtrl::ClearNodes() {
  {
    std::lock_guard lk(m_mutex);
    m_nodes.clear();
    m_strSelect.clear();
  }
  UpdateControl();
}

int CDuiTreeCtrl::GetNodeCount() const {
  std::lock_guard lk(m_mutex);
  return int(m_nodes.size());
}

bool CDuiTreeCtrl::GetNode(const std::string& id, DuiTreeNode& out) const {
  std::lock_guard lk(m_mutex);
  for (const auto& n : m_nodes)
    if (n.id == id) {
      out = n;
      return true;
    }
  return false;
}

// Sets the given state instead of flipping it; an unknown id changes nothing. The selection stays
// even when its row disappears under a closed node.
void CDuiTreeCtrl::ToggleNode(const std::string& id, bool expand) {
  {
    std::lock_guard lk(m_mutex);
    for (auto& n : m_nodes)
      if (n.id == id) n.expanded = expand;
  }
  UpdateControl();
}

std::string CDuiTreeCtrl::GetSelectNode() const {
  std::lock_guard lk(m_mutex);
  return m_strSelect;
}

// Selects from code, so unlike SelectRow it queues no event. A node under a closed parent can be
// selected too; it has no row, so nothing scrolls.
bool CDuiTreeCtrl::SetSelectNode(const std::string& id) {
  {
    std::lock_guard lk(m_mutex);
    if (std::none_of(m_nodes.begin(), m_nodes.end(), [&](const auto& n) { return n.id == id; })) return false;
    m_strSelect = id;
  }
  // The selection shows.
  auto shown = GetShownNodes();
  for (size_t i = 0; i < shown.size(); ++i)
    if (shown[i].first.id == id) ScrollTo(int(i));
  UpdateControl();
  return true;
}

// Walks depth first over a copy, so the lock is not held meanwhile. The number beside each node is
// its depth, 0 at the top. With a open, its children b and c, and d under a closed b, the rows are
// a 0, b 1, c 1.
std::vector<std::pair<DuiTreeNode, int>> CDuiTreeCtrl::GetShownNodes() const {
  std::vector<DuiTreeNode> nodes;
  {
    std::lock_guard lk(m_mutex);
    nodes = m_nodes;
  }
  std::vector<std::pair<DuiTreeNode, int>> out;
  std::function<void(const std::string&, int)> walk = [&](const std::string& parent, int depth) {
    for (const auto& n : nodes) {
      if (n.parentId != parent) continue;
      out.emplace_back(n, depth);
      if (n.expanded) walk(n.id, depth + 1);
    }
  };
  walk("", 0);
  return out;
}

// Gives the row clamped to what is shown now, which may be less than the stored one.
int CDuiTreeCtrl::GetTopRow() const {
  const int shown = int(GetShownNodes().size());
  const CRect rc = GetRect();
  std::lock_guard lk(m_mutex);
  return Range(rc, shown).pos;
}

void CDuiTreeCtrl::SetTopRow(int nRow) {
  const int shown = int(GetShownNodes().size()), page = PageRows();
  {
    std::lock_guard lk(m_mutex);
    // With 20 rows shown and 8 to a page the top row goes no further than 12; if all fit it is 0.
    m_nTopRow = std::clamp(nRow, 0, std::max(0, shown - page));
  }
  UpdateControl();
}

int CDuiTreeCtrl::PageRows() const {
  const CRect rc = GetRect();
  std::lock_guard lk(m_mutex);
  // A row cut off at the bottom does not count: a height of 90 with rows of 20 gives 4. The result
  // is at least 1, so paging still moves in a tiny view.
  return std::max(1, rc.Height() / std::max(1, m_nRowHeight));
}

// Call with m_mutex held, since it reads the top row and the row height. It clamps only its own
// result; m_nTopRow itself is left as stored.
DuiScrollRange CDuiTreeCtrl::Range(const CRect& rc, int shown) const {
  // Nodes closed or removed since may leave the stored row past the end.
  DuiScrollRange r{shown, std::max(1, rc.Height() / std::max(1, m_nRowHeight)), 0};
  r.pos = std::clamp(m_nTopRow, 0, r.MaxPos());
  return r;
}

CRect CDuiTreeCtrl::BarRect() const {
  const CRect rc = GetRect();
  return {rc.right - DuiScrollBar::kSize, rc.top, rc.right, rc.bottom};
}

void CDuiTreeCtrl::ScrollTo(int row) {
  const int shown = int(GetShownNodes().size());
  const CRect rc = GetRect();
  {
    std::lock_guard lk(m_mutex);
    // A tree not laid out yet has no view to bring the row into.
    if (rc.Height() < m_nRowHeight) return;
    const DuiScrollRange r = Range(rc, shown);
    m_nTopRow = r.pos;
    if (row < m_nTopRow) m_nTopRow = row;
    // Moves just far enough to make the row the last full one: with the top at 0 and 5 rows to a
    // page, row 7 gives 3, so rows 3 to 7 show.
    if (row >= m_nTopRow + r.page) m_nTopRow = row - r.page + 1;
  }
  UpdateControl();
}

// Gives -1 above the control and past the last shown row. With row 3 on top and rows of 20, a
// point 45 below the top edge is row 3 + 2 = 5.
int CDuiTreeCtrl::RowAt(int y) const {
  const CRect rc = GetRect();
  const int shown = int(GetShownNodes().size());
  std::lock_guard lk(m_mutex);
  if (y < rc.top) return -1;
  const int row = Range(rc, shown).pos + (y - rc.top) / std::max(1, m_nRowHeight);
  return row < shown ? row : -1;
}

bool CDuiTreeCtrl::GetNodeRect(const std::string& id, CRect& out) const {
  const auto shown = GetShownNodes();
  const CRect rc = GetRect();
  std::lock_guard lk(m_mutex);
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i].first.id != id) continue;
    const int first = Range(rc, int(shown.size())).pos;
    const int top = rc.top + (int(i) - first) * m_nRowHeight;
    // A row that is scrolled off or only partly in view has no rect.
    if (int(i) < first || top + m_nRowHeight > rc.bottom) return false;
    // When the rows overflow, the scroll bar takes its width off the right edge.
    const int right = Range(rc, int(shown.size())).Overflows() ? rc.right - DuiScrollBar::kSize : rc.right;
    out = {rc.left, top, right, top + m_nRowHeight};
    return true;
  }
  return false;
}

bool CDuiTreeCtrl::SelectRow(int row, bool toggle, std::vector<DuiEvent>& events) {
  const auto shown = GetShownNodes();
  if (row < 0 || row >= int(shown.size())) return false;
  // Refers into the local copy, so it keeps the state from before the toggle, whatever happens to
  // m_nodes.
  const DuiTreeNode& node = shown[size_t(row)].first;
  {
    std::lock_guard lk(m_mutex);
    m_strSelect = node.id;
  }
  ScrollTo(row);
  // The children of an open node are among the shown rows. Those of a closed one are not, so a
  // closed node is taken to have some and can be opened.
  const bool hasChildren =
      std::any_of(shown.begin(), shown.end(), [&](const auto& p) { return p.first.parentId == node.id; }) ||
      !node.expanded;
  if (toggle && hasChildren) ToggleNode(node.id, !node.expanded);
  UpdateControl();
  // The row number still fits after a toggle, which only adds or removes rows below this one.
  events.push_back({MSG_BUTTON_SELECT, WPARAM(row), 0});
  return true;
}

void CDuiTreeCtrl::OnLButtonDown(const DuiInput& in, std::vector<DuiEvent>&) {
  const int shown = int(GetShownNodes().size());
  const CRect rc = GetRect(), bar = BarRect();
  {
    std::lock_guard lk(m_mutex);
    // A fresh single press ends any earlier double click, so its click may toggle again.
    m_bSecondPress = false;
    const DuiScrollRange r = Range(rc, shown);
    int pos;
    if (!r.Overflows() || !m_bar.Press(bar, r, 1, in.x, in.y, pos)) return;
    m_nTopRow = pos;
  }
  UpdateControl();
}

void CDuiTreeCtrl::OnLButtonDblClk(const DuiInput& in, std::vector<DuiEvent>& events) {
  const int shown = int(GetShownNodes().size());
  const CRect rc = GetRect(), bar = BarRect();
  bool onBar;
  {
    std::lock_guard lk(m_mutex);
    onBar = Range(rc, shown).Overflows() && bar.PtInRect(in.x, in.y);
  }
  // A double click on the scroll bar is two presses on it.
  if (onBar) return OnLButtonDown(in, events);
  {
    std::lock_guard lk(m_mutex);
    // Tells the click that follows this press, handled in OnPlatformClick, to select without
    // toggling.
    m_bSecondPress = true;
  }
  const int row = RowAt(in.y);
  if (row >= 0) events.push_back({MSG_BUTTON_DBLCLK, WPARAM(row), 0});
}

void CDuiTreeCtrl::OnLButtonUp(const DuiInput&, std::vector<DuiEvent>&) {
  std::lock_guard lk(m_mutex);
  m_bar.EndDrag();
}

void CDuiTreeCtrl::OnPlatformClick(int x, int y, std::vector<DuiEvent>& events) {
  const int shown = int(GetShownNodes().size());
  const CRect rc = GetRect(), bar = BarRect();
  bool second;
  {
    std::lock_guard lk(m_mutex);
    // Read and cleared together, even for a click on the bar, so the mark counts for one click
    // only.
    second = std::exchange(m_bSecondPress, false);
    if (Range(rc, shown).Overflows() && bar.PtInRect(x, y)) return;
  }
  // The double click's first click opened or closed the node already.
  SelectRow(RowAt(y), !second, events);
}

void CDuiTreeCtrl::OnRButtonUp(const DuiInput& in, std::vector<DuiEvent>& events) {
  // Off the rows the event carries -1 cast to WPARAM. The selection is not touched.
  events.push_back({MSG_MOUSE_RUP, WPARAM(RowAt(in.y)), MakePointParam(in.x, in.y)});
}

void CDuiTreeCtrl::OnMouseMove(const DuiInput& in) {
  const int shown = int(GetShownNodes().size());
  const CRect rc = GetRect(), bar = BarRect();
  {
    std::lock_guard lk(m_mutex);
    int pos;
    if (!m_bar.Drag(bar, Range(rc, shown), in.x, in.y, pos)) return;
    m_nTopRow = pos;
  }
  UpdateControl();
}

bool CDuiTreeCtrl::OnMouseWheel(const DuiInput& in) {
  const int shown = int(GetShownNodes().size());
  const CRect rc = GetRect();
  {
    std::lock_guard lk(m_mutex);
    const DuiScrollRange r = Range(rc, shown);
    if (!r.Overflows()) return false;
    // Three rows a notch, upwards when key is 0: a count of 2 with key 0 gives -6. A count below 1
    // is taken as one notch.
    const int step = 3 * std::max(in.count, 1) * (in.key == 0 ? -1 : 1);
    m_nTopRow = std::clamp(r.pos + step, 0, r.MaxPos());
  }
  UpdateControl();
  return true;
}

// Runs in two steps: keys that move to a row work without a selection, while Left, Right and Space
// need the selected node to have a row.
bool CDuiTreeCtrl::OnKeyDown(const DuiInput& in, std::vector<DuiEvent>& events) {
  const auto shown = GetShownNodes();
  const std::string selected = GetSelectNode();
  int at = -1;
  for (size_t i = 0; i < shown.size(); ++i)
    if (shown[i].first.id == selected) at = int(i);
  const int last = int(shown.size()) - 1, page = PageRows();
  auto go = [&](int row) {
    // Clamping keeps a move past either end on the first or last row, and the event is queued even
    // if the row does not change.
    SelectRow(std::clamp(row, 0, std::max(last, 0)), false, events);
    return true;
  };
  if (shown.empty()) return false;
  switch (in.key) {
    case DuiKey::Up: return go(at < 0 ? 0 : at - 1);
    // With nothing selected at is -1, so this goes to row 0.
    case DuiKey::Down: return go(at + 1);
    case DuiKey::Home: return go(0);
    case DuiKey::End: return go(last);
    case DuiKey::PageUp: return go(at - page);
    // With nothing selected this goes to the last row of the first page, row 7 for a page of 8.
    case DuiKey::PageDown: return go(at < 0 ? page - 1 : at + page);
    default: break;
  }
  if (at < 0) return false;
  const DuiTreeNode& node = shown[size_t(at)].first;
  // The walk puts a first child right after its parent, so the next row is enough to tell. It is
  // false for a closed node.
  const bool parent = at < last && shown[size_t(at) + 1].first.parentId == node.id;
  switch (in.key) {
    case DuiKey::Left:
      if (parent && node.expanded) {
        ToggleNode(node.id, false);
        return true;
      }
      // A parent stands above its children, so the search goes upwards. A top-level node finds
      // none, and the key still counts as handled.
      for (int i = at - 1; i >= 0; --i)
        if (shown[size_t(i)].first.id == node.parentId) return go(i);
      return true;
    case DuiKey::Right:
      // The first press opens the node, and the next one moves to its first child.
      if (!node.expanded) {
        ToggleNode(node.id, true);
        return true;
      }
      return parent ? go(at + 1) : true;
    case DuiKey::Space: ToggleNode(node.id, !node.expanded); return true;
    default: return false;
  }
}
