// "richedit": a multi-line text whose characters carry their own colour and
// weight. A person's edits (typing, editing keys, cut and paste) raise
// MSG_TEXT_CHANGE with the range they touched; text set by the program does not.
// Offsets are byte offsets into the UTF-8 text, on character boundaries.
#pragma once

#include <vector>

#include "dui/ControlBase.h"
#include "dui/DuiScrollBar.h"

// wParam = first byte of the changed range, lParam = end of the new text there.
constexpr UINT MSG_TEXT_CHANGE = 18;

struct DuiTextStyle {
  Color color = Color::Rgb(0, 0, 0);
  bool bold = false;
  bool operator==(const DuiTextStyle& o) const { return color == o.color && bold == o.bold; }
};

class CDuiRichEdit : public CControlBaseFont {
 public:
  using CControlBaseFont::CControlBaseFont;
  bool SetAttribute(const std::string& name, const std::string& value) override;
  bool TakesFocus() const override { return true; }

  // Replaces the whole text in the plain style; the caret goes to its start.
  void SetTitle(const std::string& title) override;
  BOOL GetReadOnly() const;
  void SetReadOnly(BOOL bReadOnly);

  // Styles of [from, to); clipped to the text.
  void SetRangeStyle(size_t from, size_t to, const DuiTextStyle& style);
  DuiTextStyle GetStyleAt(size_t pos) const;
  // Replaces [from, to) by text as the program does (no notification); the
  // new bytes take the style of the first byte they replace, or plain.
  void ReplaceRange(size_t from, size_t to, const std::string& text);
  // Caret and anchor; the selection is the range between them.
  void SetSelection(size_t anchor, size_t caret);
  void GetSelection(size_t& from, size_t& to) const;
  size_t GetCaret() const;

  // A person's editing, as the platform side applies it; false when refused
  // (read-only, or nothing changed). Typing goes in at the caret over the selection.
  bool ApplyTyping(const std::string& text, bool bReplace);
  // Backspace 8, Tab 9, Return 13, End 35, Home 36, Left 37, Up 38, Right 39,
  // Down 40, Delete 46, Ctrl+A; Shift extends the selection. Tab with Ctrl is
  // left to the window. False when the key is not one of these.
  bool ApplyEditKey(UINT key, bool bShift, bool bCtrl);
  // The clipboard's side: the selection; cutting removes it; pasting types text.
  std::string GetCopyText() const;
  std::string CutSelection();
  bool Paste(const std::string& text);
  // The first line in view; the view follows the caret as it moves and the
  // wheel and the scroll bar move it.
  size_t GetTopLine() const;

  // Input: a press puts the caret at the point and a drag selects, a double
  // click selects the word; Page Up and Page Down move by a view; typing,
  // the input method's composition (shown at the caret) and the clipboard.
  void OnLButtonDown(const DuiInput& in, std::vector<DuiEvent>& events) override;
  void OnLButtonDblClk(const DuiInput& in, std::vector<DuiEvent>& events) override;
  void OnLButtonUp(const DuiInput& in, std::vector<DuiEvent>& events) override;
  void OnMouseMove(const DuiInput& in) override;
  bool OnMouseWheel(const DuiInput& in) override;
  bool OnKeyDown(const DuiInput& in, std::vector<DuiEvent>& events) override;
  bool AcceptsText() const override { return !GetReadOnly(); }
  bool OnTextInput(const std::string& text, std::vector<DuiEvent>& events) override;
  void OnComposition(const std::string& text) override;
  bool OnCopy(bool bCut, std::string& text, std::vector<DuiEvent>& events) override;
  bool OnPaste(const std::string& text, std::vector<DuiEvent>& events) override;
  CRect GetCaretRect() const override;
  DuiCursor GetCursor(int x, int y) const override;

 protected:
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;

 private:
  // Replaces [from, to) under the lock; returns the end of the new text.
  size_t ReplaceLocked(size_t from, size_t to, const std::string& text, const DuiTextStyle& style);
  bool EditAndNotify(size_t from, size_t to, const std::string& text);
  // The lines that fit the view, and the scroll bar's place when the text overflows.
  size_t ViewRows() const;
  CRect BarRect() const;
  // Scrolls so that the caret's line shows (call with m_mutex held).
  void RevealCaretLocked(size_t rows);
  // The byte offset under a point of the window.
  size_t OffsetAtPoint(int x, int y) const;
  bool PressScrollBar(int x, int y);

  std::vector<DuiTextStyle> m_styles;  // one per byte of m_strTitle
  size_t m_nCaret = 0;
  size_t m_nAnchor = 0;
  size_t m_nTopLine = 0;
  bool m_bReadOnly = false;
  bool m_bSelecting = false;  // a press is dragging the selection
  std::string m_strComposition;
  DuiScrollBar m_bar{true};
};
