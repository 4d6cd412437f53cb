// "treectrl": nodes with an id, a title and child nodes; collapsible.
#pragma once

#include "dui/ControlBase.h"

struct DuiTreeNode {
  std::string id;
  std::string parentId;
  std::string title;
  bool expanded = true;
  Color color = Color::Rgb(0, 0, 0);
};

class CDuiTreeCtrl : public CControlBaseFont {
 public:
  using CControlBaseFont::CControlBaseFont;
  void LoadChildNode(const DuiXmlNode& node) override;
  bool IsClickable() const override { return true; }

  // Inserts a node under parentId ("" = root); false when the id is taken or
  // the parent is unknown.
  bool InsertNode(const std::string& parentId, const std::string& id, const std::string& title,
                  Color clr = Color::Rgb(0, 0, 0));
  bool RemoveNode(const std::string& id);
  void ClearNodes();
  int GetNodeCount() const;
  bool GetNode(const std::string& id, DuiTreeNode& out) const;
  void ToggleNode(const std::string& id, bool expand);
  std::string GetSelectNode() const;
  bool SetSelectNode(const std::string& id);
  // Nodes shown now (every ancestor expanded), in display order, with their depth.
  std::vector<std::pair<DuiTreeNode, int>> GetShownNodes() const;

  bool ApplySelect(const std::string& id, std::vector<DuiEvent>& events);

 protected:
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;

 private:
  void LoadNodes(const DuiXmlNode& node, const std::string& parentId);
  std::vector<DuiTreeNode> m_nodes;  // in insertion order
  std::string m_strSelect;
  int m_nRowHeight = 24;
};
