// "treectrl": nodes with an id, a title and child nodes; collapsible. A
// click on a node selects it (MSG_BUTTON_SELECT, wParam = its place among the
// nodes shown) and opens or closes a node that has children; a double click
// raises MSG_BUTTON_DBLCLK. With the focus, Up, Down, Home, End, Page Up and
// Page Down select, Left closes a node (or goes to its parent), Right opens
// it (or goes to its first child), Space opens or closes it. A tree longer
// than its control scrolls by the wheel and its scroll bar.
#pragma once

#include "dui/ControlBase.h"
#include "dui/DuiScrollBar.h"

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
  bool TakesFocus() const override { return true; }
  bool RemoveNode(const std::string& id);
  void ClearNodes();
  int GetNodeCount() const;
  bool GetNode(const std::string& id, DuiTreeNode& out) const;
  void ToggleNode(const std::string& id, bool expand);
  std::string GetSelectNode() const;
  bool SetSelectNode(const std::string& id);
  // Nodes shown now (every ancestor expanded), in display order, with their depth.
  std::vector<std::pair<DuiTreeNode, int>> GetShownNodes() const;
  // The first node row in view.
  int GetTopRow() const;
  void SetTopRow(int nRow);
  // A shown node's row in window coordinates, as last laid out; false when
  // it is not shown or scrolled out of view.
  bool GetNodeRect(const std::string& id, CRect& out) const;

  void OnLButtonDown(const DuiInput& in, std::vector<DuiEvent>& events) override;
  void OnLButtonDblClk(const DuiInput& in, std::vector<DuiEvent>& events) override;
  void OnLButtonUp(const DuiInput& in, std::vector<DuiEvent>& events) override;
  void OnPlatformClick(int x, int y, std::vector<DuiEvent>& events) override;
  void OnRButtonUp(const DuiInput& in, std::vector<DuiEvent>& events) override;
  void OnMouseMove(const DuiInput& in) override;
  bool OnMouseWheel(const DuiInput& in) override;
  bool OnKeyDown(const DuiInput& in, std::vector<DuiEvent>& events) override;

 protected:
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;

 private:
  void LoadNodes(const DuiXmlNode& node, const std::string& parentId);
  // The shown node under a point's height, -1 for none.
  int RowAt(int y) const;
  int PageRows() const;
  CRect BarRect() const;
  DuiScrollRange Range(const CRect& rc, int shown) const;  // call with m_mutex held
  // Selects the shown node at a place, scrolling it into view, and raises
  // the selection; toggle also opens or closes it.
  bool SelectRow(int row, bool toggle, std::vector<DuiEvent>& events);
  void ScrollTo(int row);

  std::vector<DuiTreeNode> m_nodes;  // in insertion order
  std::string m_strSelect;
  int m_nRowHeight = 24;
  int m_nTopRow = 0;
  DuiScrollBar m_bar{true};
  bool m_bSecondPress = false;  // the press is a double click's second
};
