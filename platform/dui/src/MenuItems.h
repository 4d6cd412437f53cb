// The inside of a popup menu's window: a panel that holds the items and
// takes the keyboard (Up and Down move the highlight over the enabled items,
// Home and End go to the ends, Enter and Space choose), and the items, which
// the pointer highlights as it passes and whose click chooses them. A
// disabled item shows greyed and cannot be chosen.
#pragma once

#include "dui/DuiButton.h"
#include "dui/DuiPanel.h"

class CDuiMenuItem;

class CDuiMenuPanel : public CDuiPanel {
 public:
  using CDuiPanel::CDuiPanel;
  bool TakesFocus() const override { return true; }
  bool OnKeyDown(const DuiInput& in, std::vector<DuiEvent>& events) override;
  void SetHot(const CDuiMenuItem* item);
  bool IsHot(const CDuiMenuItem* item) const;

 private:
  std::vector<CDuiMenuItem*> Items() const;
  const CDuiMenuItem* m_hot = nullptr;  // under m_mutex; compared, never followed
};

class CDuiMenuItem : public CDuiButton {
 public:
  using CDuiButton::CDuiButton;
  void OnMouseMove(const DuiInput& in) override;
  void OnMouseLeave() override;

 protected:
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;

 private:
  CDuiMenuPanel* Panel() const;
};
