// What the window needs of a control that opens a panel over the other
// controls (a combobox's list, a date picker's calendar): the window draws
// the open panel last and gives it the clicks and the wheel first.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "dui/ControlBase.h"

class CDuiDropDown {
 public:
  virtual ~CDuiDropDown() = default;
  virtual BOOL IsDropListOpen() const = 0;
  virtual void OpenDropList() = 0;
  virtual void CloseDropList() = 0;
  // What a click on the control's drop button does.
  void ToggleDropList() {
    if (IsDropListOpen())
      CloseDropList();
    else
      OpenDropList();
  }
  // The part at the right of the control whose click opens the panel.
  static int DropButtonWidth(const CRect& rc) { return std::min(rc.Height(), 20) + 4; }
  // Empty while the panel is closed; window coordinates as last laid out.
  virtual CRect GetDropListRect() const = 0;
  // A press inside the panel that the panel's scroll bar takes (its arrows,
  // its track, its thumb); the moves until the release then drag the thumb.
  // A press it does not take becomes a click on release.
  virtual bool OnDropListPress(int /*x*/, int /*y*/) { return false; }
  virtual void OnDropListDrag(int /*x*/, int /*y*/) {}
  virtual void OnDropListRelease() {}
  // The pointer over the panel with no button held.
  virtual void OnDropListHover(int /*x*/, int /*y*/) {}
  // A click inside the panel, with the events it raises on the control.
  virtual void OnDropListClick(int x, int y, std::vector<DuiEvent>& events) = 0;
  // The wheel over the open panel (positive = down); false when nothing moved.
  virtual bool ScrollDropList(int nSteps) = 0;
  virtual void PaintDropList(gfx::Canvas& canvas) = 0;
};

// The open panel of a window and the control that owns it, kept alive
// together for the caller.
struct DuiDropRef {
  std::shared_ptr<CControlBase> control;
  CDuiDropDown* drop = nullptr;
  explicit operator bool() const { return drop != nullptr; }
  CDuiDropDown* operator->() const { return drop; }
  CControlBase* get() const { return control.get(); }
};
