// The base of the controls whose text is edited on one line (the edit, the
// editable combobox): the caret and the selection, the input method's
// composition, and what the pointer does with them (a press places the
// caret, Shift with it or a drag extends the selection).
#pragma once

#include "dui/ControlBase.h"
#include "dui/DuiLineEdit.h"

class CDuiLineField : public CControlBaseFont {
 public:
  using CControlBaseFont::CControlBaseFont;
  void OnLButtonDown(const DuiInput& in, std::vector<DuiEvent>& events) override;
  void OnLButtonUp(const DuiInput& in, std::vector<DuiEvent>& events) override;
  void OnMouseMove(const DuiInput& in) override;
  // Where the caret stands, in window coordinates, for the input method's window.
  CRect GetCaretRect() const override;

 protected:
  // The box the text stands in.
  virtual gfx::RectF TextBox(const CRect& rc) const = 0;
  // Whether the text shows as stars (call with m_mutex held).
  virtual bool MaskedLocked() const { return false; }
  // The line as it shows now.
  DuiLineEdit::Shown ShownLine() const;

  DuiLineEdit m_edit;  // under m_mutex

 private:
  size_t OffsetAtPoint(int x) const;
  bool m_bSelecting = false;  // a press is dragging the selection
};
