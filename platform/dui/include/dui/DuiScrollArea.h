// "scrollarea": a container larger inside than out. Its children are laid
// out from an origin that moves with the scroll position; the wheel (or the
// driver's Scroll) moves it down and up, or left and right when everything
// fits in height, and bars at the right and bottom show where the view is.
#pragma once

#include <atomic>

#include "dui/DuiPanel.h"

class CDuiScrollArea : public CDuiPanel {
 public:
  static constexpr int kBarWidth = 12;
  static constexpr int kPixelsPerRow = 40;

  using CDuiPanel::CDuiPanel;
  void Layout(const CRect& rcParent) override;
  CRect GetChildArea(const CRect& rc) const override;
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;

  // Moves the view by rows of kPixelsPerRow (positive = down, or right when
  // the content fits in height); false when it was already at that end.
  bool ScrollRows(int nRows);
  void SetScrollPos(int left, int top);
  int GetScrollTop() const { return m_top.load(); }
  int GetScrollLeft() const { return m_left.load(); }
  // The size of what the children take, from the area's origin.
  int GetContentHeight() const { return m_contentH.load(); }
  int GetContentWidth() const { return m_contentW.load(); }

 private:
  int MaxTop() const;
  int MaxLeft() const;

  std::atomic<int> m_top{0}, m_left{0};
  std::atomic<int> m_contentH{0}, m_contentW{0};
  std::atomic<int> m_viewH{0}, m_viewW{0};
};
