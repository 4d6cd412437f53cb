// The editing of one line of text, shared by the edit and the editable
// combobox: a caret and a selection anchor (byte offsets on character
// boundaries) and the input method's text while composing, which stands at
// the caret. The owner keeps the text and calls these under its own lock.
#pragma once

#include <string>

#include "dui/DuiDefs.h"

struct DuiLineEdit {
  size_t caret = 0;
  size_t anchor = 0;
  std::string composition;

  // The text was replaced by the program: the caret goes to its end.
  void Reset(const std::string& text);
  // Keeps caret and anchor inside the text.
  void Clamp(const std::string& text);
  bool HasSelection() const { return caret != anchor; }
  size_t SelFrom() const { return caret < anchor ? caret : anchor; }
  size_t SelTo() const { return caret < anchor ? anchor : caret; }
  std::string Selected(const std::string& text) const;
  // Typing at the caret, over the selection; a line takes no line break, so
  // the typed text ends at its first one.
  void Insert(std::string& text, const std::string& typed);
  void EraseSelection(std::string& text);
  // The editing keys (DuiKeys.h): Backspace, Delete, Home, End, Left, Right
  // and Ctrl+A; Shift extends the selection. A read-only text only moves the
  // caret. False when the key is not one of these.
  bool Key(std::string& text, UINT key, bool shift, bool ctrl, bool readOnly);
  // Puts the caret at a byte offset (extending the selection with extend).
  void PlaceCaret(const std::string& text, size_t at, bool extend);

  // The line as it shows: a password shows one star per character, and the
  // composition stands at the caret. Offsets are into the shown text.
  struct Shown {
    std::string text;
    size_t selFrom = 0, selTo = 0, compFrom = 0, compTo = 0, caret = 0;
  };
  Shown Show(const std::string& text, bool password) const;
  // The byte offset of the text nearest to x pixels from the start of the
  // shown line.
  static size_t OffsetAt(const std::string& text, bool password, const gfx::Font& font, float x);
};
