// "richedit": a multi-line text whose characters carry their own colour and
// weight. A person's edits (typing, editing keys, cut and paste) raise
// MSG_TEXT_CHANGE with the range they touched; text set by the program does not.
// Offsets are byte offsets into the UTF-8 text, on character boundaries.
#pragma once

#include <vector>

#include "dui/ControlBase.h"

// wParam = first byte of the changed range, lParam = end of the new text there.
constexpr UINT MSG_TEXT_CHANGE = 16;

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

 protected:
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;

 private:
  // Replaces [from, to) under the lock; returns the end of the new text.
  size_t ReplaceLocked(size_t from, size_t to, const std::string& text, const DuiTextStyle& style);
  bool EditAndNotify(size_t from, size_t to, const std::string& text);

  std::vector<DuiTextStyle> m_styles;  // one per byte of m_strTitle
  size_t m_nCaret = 0;
  size_t m_nAnchor = 0;
  size_t m_nTopLine = 0;
  bool m_bReadOnly = false;
};
