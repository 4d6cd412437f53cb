// "edit": a one-line text field; "password" shows stars, "readonly" refuses typing.
#pragma once

#include "dui/DuiLineField.h"

class CDuiEdit : public CDuiLineField {
 public:
  using CDuiLineField::CDuiLineField;
  bool SetAttribute(const std::string& name, const std::string& value) override;
  bool TakesFocus() const override { return true; }
  // The text as typed so far (the title once editing ends).
  std::string GetShownEditText() const;
  BOOL GetReadOnly() const;
  void SetReadOnly(BOOL bReadOnly);
  BOOL IsPassword() const;
  void SetTitle(const std::string& title) override;
  // Typing, as the platform thread applies it; false when refused. Without
  // bReplace the text goes in at the caret, over the selection.
  virtual bool ApplyTyping(const std::string& text, bool bReplace);

  // Editing keys as the platform thread applies them (key codes: Backspace 8,
  // End 35, Home 36, Left 37, Right 39, Delete 46; Ctrl+A = 65 with bCtrl).
  // Shift extends the selection. False when the key is not an editing key.
  virtual bool ApplyEditKey(UINT key, bool bShift, bool bCtrl);
  // The selected text for the clipboard; empty for a password edit, whose
  // text never leaves it.
  std::string GetCopyText() const;
  // Removes the selection and returns it (Ctrl+X); nothing for a password or
  // read-only edit.
  std::string CutSelection();
  // Caret and selection as character indexes (anchor = caret when nothing is selected).
  int GetCaret() const;
  int GetSelectionAnchor() const;
  // The input method's text while composing, drawn at the caret; empty ends it.
  void SetComposition(const std::string& text);
  // Input: a double click selects all; editing keys, typing, the clipboard
  // and the input method's composition.
  void OnLButtonDblClk(const DuiInput& in, std::vector<DuiEvent>& events) override;
  bool OnKeyDown(const DuiInput& in, std::vector<DuiEvent>& events) override;
  bool AcceptsText() const override;
  bool OnTextInput(const std::string& text, std::vector<DuiEvent>& events) override;
  void OnComposition(const std::string& text) override { SetComposition(text); }
  bool OnCopy(bool bCut, std::string& text, std::vector<DuiEvent>& events) override;
  DuiCursor GetCursor(int x, int y) const override;

 protected:
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;
  gfx::RectF TextBox(const CRect& rc) const override;
  bool MaskedLocked() const override { return m_bPassword; }

 private:
  bool m_bPassword = false;
  bool m_bReadOnly = false;
  std::string m_strPrompt;
};
