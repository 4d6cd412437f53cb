// "scrollarea": a container larger inside than out. Its children are laid
// out from an origin that moves with the scroll position. Bars at the right
// and the bottom show where the view is and work by their arrows, their
// tracks and their thumbs; the wheel moves the view down and up, or left and
// right when everything fits in height; a control that takes the focus
// inside the area is scrolled into view.
#pragma once

#include <atomic>

#include "dui/DuiPanel.h"
#include "dui/DuiScrollBar.h"

class CDuiScrollArea : public CDuiPanel {
 public:
  static constexpr int kBarWidth = DuiScrollBar::kSize;
  static constexpr int kPixelsPerRow = 40;

  using CDuiPanel::CDuiPanel;
  void Layout(const CRect& rcParent) override;
  CRect GetChildArea(const CRect& rc) const override;
  void Paint(gfx::Canvas& canvas) override;

  // Moves the view by rows of kPixelsPerRow (positive = down, or right when
  // the content fits in height); false when it was already at that end.
  bool ScrollRows(int nRows);
  void SetScrollPos(int left, int top);
  int GetScrollTop() const { return m_top.load(); }
  int GetScrollLeft() const { return m_left.load(); }
  // The size of what the children take, from the area's origin.
  int GetContentHeight() const { return m_contentH.load(); }
  int GetContentWidth() const { return m_contentW.load(); }
  // The bars in window coordinates; empty when the content fits that way.
  CRect GetVScrollRect() const;
  CRect GetHScrollRect() const;

  // The wheel anywhere over the area, and presses and drags on its bars.
  bool OnMouseWheel(const DuiInput& in) override;
  void OnLButtonDown(const DuiInput& in, std::vector<DuiEvent>& events) override;
  void OnLButtonDblClk(const DuiInput& in, std::vector<DuiEvent>& events) override;
  void OnLButtonUp(const DuiInput& in, std::vector<DuiEvent>& events) override;
  void OnMouseMove(const DuiInput& in) override;
  void RevealRect(const CRect& rc) override;
  bool HitsSelfAt(int x, int y) const override;

 private:
  int MaxTop() const;
  int MaxLeft() const;
  DuiScrollRange VRange() const;
  DuiScrollRange HRange() const;

  std::atomic<int> m_top{0}, m_left{0};
  std::atomic<int> m_contentH{0}, m_contentW{0};
  std::atomic<int> m_viewH{0}, m_viewW{0};
  DuiScrollBar m_vbar{true}, m_hbar{false};  // under m_mutex
};
