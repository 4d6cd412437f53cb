/*
 * Edits and measures one line of UTF-8 text that the caller owns. The state held here is the
 * caret, the anchor and an uncommitted composition, and the selection runs between caret and
 * anchor. Because the text can change elsewhere, stored offsets are limited to its length before
 * use. Changes to the text pass through Insert, while Show and OffsetAt translate between byte
 * offsets and the drawn line, including a password's asterisks.
 */
#include "dui/DuiLineEdit.h"

#include <algorithm>

#include "Utf8.h"
#include "dui/DuiKeys.h"

void DuiLineEdit::Reset(const std::string& text) {
  caret = anchor = text.size();
  composition.clear();
}

void DuiLineEdit::Clamp(const std::string& text) {
  caret = std::min(caret, text.size());
  anchor = std::min(anchor, text.size());
}

std::string DuiLineEdit::Selected(const std::string& text) const {
  const size_t from = std::min(SelFrom(), text.size()), to = std::min(SelTo(), text.size());
  return text.substr(from, to - from);
}

void DuiLineEdit::Insert(std::string& text, const std::string& typed) {
  Clamp(text);
  // Keeps the part before the first line break, so "ab\r\ncd" inserts "ab"; with no break the
  // search gives npos and substr takes the whole text.
  const std::string line = typed.substr(0, typed.find_first_of("\r\n"));
  const size_t from = SelFrom();
  text.replace(from, SelTo() - from, line);
  caret = anchor = from + line.size();
  composition.clear();
}

void DuiLineEdit::EraseSelection(std::string& text) { Insert(text, ""); }

bool DuiLineEdit::Key(std::string& text, UINT key, bool shift, bool ctrl, bool readOnly) {
  Clamp(text);
  const bool selected = HasSelection();
  auto moveTo = [&](size_t pos) {
    caret = pos;
    if (!shift) anchor = pos;
  };
  switch (key) {
    case 'A':
      if (!ctrl) return false;
      anchor = 0;
      caret = text.size();
      return true;
    case DuiKey::Home:
      moveTo(0);
      return true;
    case DuiKey::End:
      moveTo(text.size());
      return true;
    case DuiKey::Left:
      moveTo(selected && !shift ? SelFrom() : Utf8::PrevChar(text, caret));
      return true;
    case DuiKey::Right:
      moveTo(selected && !shift ? SelTo() : Utf8::NextChar(text, caret));
      return true;
    case DuiKey::Back:
    case DuiKey::Delete:
      if (readOnly) return true;
      if (!selected) {
        // With nothing selected, the neighboring character is selected first so that the erase
        // below removes it.
        anchor = key == DuiKey::Back ? Utf8::PrevChar(text, caret) : caret;
        caret = key == DuiKey::Back ? caret : Utf8::NextChar(text, caret);
      }
      EraseSelection(text);
      return true;
    default:
      return false;
  }
}

void DuiLineEdit::PlaceCaret(const std::string& text, size_t at, bool extend) {
  caret = std::min(at, text.size());
  if (!extend) anchor = caret;
}

DuiLineEdit::Shown DuiLineEdit::Show(const std::string& text, bool password) const {
  Shown s;
  const size_t c = std::min(caret, text.size()), a = std::min(anchor, text.size());
  // A password shows one asterisk per character, so the offset after one three-byte character is
  // 1, not 3.
  auto shown = [&](size_t byte) { return password ? size_t(Utf8::CharCount(text, byte)) : byte; };
  const std::string body =
      password ? std::string(size_t(Utf8::CharCount(text, text.size())), '*') : text;
  const size_t at = shown(c);
  s.text = body.substr(0, at) + composition + body.substr(at);
  // With the caret at 2 and a three-byte composition, position 2 becomes 5, so a selection
  // starting at the caret begins after the composition.
  auto after = [&](size_t pos) { return pos >= at ? pos + composition.size() : pos; };
  s.selFrom = after(shown(std::min(c, a)));
  s.selTo = after(shown(std::max(c, a)));
  s.compFrom = at;
  s.compTo = at + composition.size();
  s.caret = s.compTo;
  return s;
}

size_t DuiLineEdit::OffsetAt(const std::string& text, bool password, const gfx::Font& font,
                             float x) {
  const std::string body =
      password ? std::string(size_t(Utf8::CharCount(text, text.size())), '*') : text;
  // The boundary whose distance from x is least.
  size_t best = 0, at = 0;
  // A point left of the text starts at distance zero, which no boundary can beat, so the result is
  // offset 0.
  float bestDistance = x < 0 ? 0 : x;
  int chars = 0, bestChars = 0;
  while (at < body.size()) {
    at = Utf8::NextChar(body, at);
    ++chars;
    const float w = gfx::MeasureTextLayout(std::string_view(body).substr(0, at), font).w;
    const float d = w > x ? w - x : x - w;
    if (d < bestDistance) {
      bestDistance = d;
      best = at;
      bestChars = chars;
    }
    if (w > x) break;
  }
  return password ? Utf8::ByteOfChar(text, bestChars) : best;
}
