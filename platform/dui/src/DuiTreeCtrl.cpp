#include "dui/DuiTreeCtrl.h"

#include <algorithm>
#include <functional>

#include "dui/DuiSystem.h"

void CDuiTreeCtrl::LoadChildNode(const DuiXmlNode& node) {
  if (node.tag != "node") return CControlBaseFont::LoadChildNode(node);
  LoadNodes(node, "");
}

void CDuiTreeCtrl::LoadNodes(const DuiXmlNode& node, const std::string& parentId) {
  std::string id = node.Attr("id", node.Attr("name"));
  Color clr = Color::Rgb(0, 0, 0);
  DuiAttr::ParseColor(node.Attr("crtext"), clr);
  if (!InsertNode(parentId, id, DuiSystem::ExpandStringRefs(node.Attr("title")), clr)) return;
  if (node.HasAttr("collapse")) ToggleNode(id, !DuiAttr::ParseBool(node.Attr("collapse")));
  for (const auto& c : node.children)
    if (c.tag == "node") LoadNodes(c, id);
}

bool CDuiTreeCtrl::InsertNode(const std::string& parentId, const std::string& id, const std::string& title,
                              Color clr) {
  {
    std::lock_guard lk(m_mutex);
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
      if (std::find(doomed.begin(), doomed.end(), n.parentId) != doomed.end()) doomed.push_back(n.id);
    }
    if (!found) return false;
    std::erase_if(m_nodes, [&](const auto& n) { return std::find(doomed.begin(), doomed.end(), n.id) != doomed.end(); });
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

bool CDuiTreeCtrl::SetSelectNode(const std::string& id) {
  {
    std::lock_guard lk(m_mutex);
    if (std::none_of(m_nodes.begin(), m_nodes.end(), [&](const auto& n) { return n.id == id; })) return false;
    m_strSelect = id;
  }
  UpdateControl();
  return true;
}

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

bool CDuiTreeCtrl::ApplySelect(const std::string& id, std::vector<DuiEvent>& events) {
  auto shown = GetShownNodes();
  auto it = std::find_if(shown.begin(), shown.end(), [&](const auto& p) { return p.first.id == id; });
  if (it == shown.end()) return false;
  SetSelectNode(id);
  // A click on a node with children also opens or closes it.
  bool hasChildren = std::any_of(shown.begin(), shown.end(), [&](const auto& p) { return p.first.parentId == id; }) ||
                     !it->first.expanded;
  if (hasChildren) ToggleNode(id, !it->first.expanded);
  events.push_back({MSG_BUTTON_SELECT, WPARAM(it - shown.begin()), 0});
  return true;
}
