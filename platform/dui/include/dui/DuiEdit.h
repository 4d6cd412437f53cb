// "edit": a one-line text field; "password" shows stars, "readonly" refuses typing.
#pragma once

#include "dui/ControlBase.h"

class CDuiEdit : public CControlBaseFont {
 public:
  using CControlBaseFont::CControlBaseFont;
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
  // Where the caret stands, in window coordinates, for the input method's
  // candidate window.
  CRect GetCaretRect() const;

 protected:
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;
  // Tells the window's handlers that input changed the text (MSG_EDIT_CHANGE).
  void NotifyTextChanged();

 private:
  // The line as it shows: byte offsets into the shown text.
  struct EditLine {
    std::string text, prompt;
    size_t selFrom = 0, selTo = 0, compFrom = 0, compTo = 0, caret = 0;
    bool focused = false;
  };
  EditLine SnapshotLine() const;

  bool m_bPassword = false;
  bool m_bReadOnly = false;
  std::string m_strPrompt;
  size_t m_nCaret = 0;   // byte offsets into the text, on character boundaries
  size_t m_nAnchor = 0;
  std::string m_strComposition;
};
