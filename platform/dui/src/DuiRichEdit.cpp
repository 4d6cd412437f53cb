/*
 * Implements a multi-line text editor over one byte string and a parallel array with one style per
 * byte. Typing, deleting, cutting and pasting go through EditAndNotify, which replaces a range,
 * moves the caret, scrolls to it and posts MSG_TEXT_CHANGE; SetTitle and ReplaceRange change the
 * text without that event. The methods ending in Locked expect the caller to hold m_mutex. Lines
 * are not stored: their numbers and offsets are worked out from the text whenever they are needed.
 */
#include "dui/DuiRichEdit.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "DuiInternal.h"
#include "Utf8.h"
#include "dui/DlgBase.h"
#include "dui/DuiKeys.h"

namespace {

using Utf8::NextChar;
using Utf8::PrevChar;

// Searching from i - 1 makes an offset on a newline belong to the line it ends: in "ab\ncd",
// offset 2 gives 0 and offset 3 gives 3.
size_t LineStart(const std::string& s, size_t i) {
  size_t nl = i == 0 ? std::string::npos : s.rfind('\n', i - 1);
  return nl == std::string::npos ? 0 : nl + 1;
}

// Leaves the "\r" of a "\r\n" pair out of the line, so offset 0 in "ab\r\n" gives 2. If i already
// stands after the "\r", the newline's own offset is returned, so the result is not before i.
size_t LineEnd(const std::string& s, size_t i) {
  size_t nl = s.find('\n', i);
  size_t end = nl == std::string::npos ? s.size() : nl;
  return end > LineStart(s, i) && s[end - 1] == '\r' && end - 1 >= i ? end - 1 : end;
}

// The character column of i on its line, and the offset of a column on a line.
size_t ColumnOf(const std::string& s, size_t i) {
  size_t n = 0;
  for (size_t p = LineStart(s, i); p < i; p = NextChar(s, p)) ++n;
  return n;
}

// Columns count characters, not bytes, and a line shorter than the column gives its end.
size_t AtColumn(const std::string& s, size_t lineStart, size_t column) {
  size_t end = LineEnd(s, lineStart), p = lineStart;
  for (size_t n = 0; n < column && p < end; ++n) p = NextChar(s, p);
  return p;
}

size_t LineIndex(const std::string& s, size_t i) { return size_t(std::count(s.begin(), s.begin() + long(i), '\n')); }

// Empty text has one line, and a trailing newline adds an empty one, so "a\n" has two.
size_t LineCount(const std::string& s) { return LineIndex(s, s.size()) + 1; }

// The byte offset where a line starts (the end of the text past the last line).
size_t StartOfLine(const std::string& s, size_t line) {
  size_t at = 0;
  for (size_t n = 0; n < line; ++n) {
    const size_t nl = s.find('\n', at);
    if (nl == std::string::npos) return s.size();
    at = nl + 1;
  }
  return at;
}

// Hit testing, the caret rectangle, the row count and the drawing share this height, so a click
// lands on the line drawn there.
constexpr float kRowHeight = 16.0f;
constexpr float kPad = 4.0f;
constexpr int kTabWidth = 4;
constexpr size_t kWheelLines = 3;

// Formulas and logs line up in a fixed-width face that has the Chinese glyphs.
gfx::Font TextFont(gfx::Font font) {
  font.face = "WenQuanYi Micro Hei Mono";
  return font;
}

// A line as drawn: tabs take kTabWidth spaces, a carriage return nothing.
std::string Expanded(std::string_view line) {
  std::string out;
  for (char c : line) {
    if (c == '\t')
      out.append(kTabWidth, ' ');
    else if (c != '\r')
      out += c;
  }
  return out;
}

// UTF-8 uses bytes from 0x80 up only within multi-byte characters, so counting them all as word
// bytes keeps a word's edges from splitting a character.
bool IsWordByte(unsigned char c) { return c >= 0x80 || std::isalnum(c) || c == '_'; }

}  // namespace

bool CDuiRichEdit::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "readonly") {
    SetReadOnly(DuiAttr::ParseBool(value));
    return true;
  }
  if (name == "title") {
    SetTitle(value);
    return true;
  }
  return CControlBaseFont::SetAttribute(name, value);
}

void CDuiRichEdit::SetTitle(const std::string& title) {
  {
    std::lock_guard lk(m_mutex);
    m_strTitle = title;
    // One plain style per byte: ReplaceLocked applies the same offsets to both containers and
    // needs equal lengths.
    m_styles.assign(title.size(), DuiTextStyle{});
    m_nCaret = m_nAnchor = 0;
    m_nTopLine = 0;
  }
  UpdateControl();
}

BOOL CDuiRichEdit::GetReadOnly() const {
  std::lock_guard lk(m_mutex);
  return m_bReadOnly;
}

void CDuiRichEdit::SetReadOnly(BOOL bReadOnly) {
  {
    std::lock_guard lk(m_mutex);
    m_bReadOnly = bReadOnly != 0;
  }
  UpdateControl();
}

void CDuiRichEdit::SetRangeStyle(size_t from, size_t to, const DuiTextStyle& style) {
  {
    std::lock_guard lk(m_mutex);
    to = std::min(to, m_styles.size());
    for (size_t i = from; i < to; ++i) m_styles[i] = style;
  }
  UpdateControl();
}

DuiTextStyle CDuiRichEdit::GetStyleAt(size_t pos) const {
  std::lock_guard lk(m_mutex);
  return pos < m_styles.size() ? m_styles[pos] : DuiTextStyle{};
}

// Returns the offset just past the new text: replacing 1 to 3 of "abcd" with "X" gives "aXd" and
// returns 2. Offsets past the text are pulled back to its end, and a to before from makes the
// range empty.
size_t CDuiRichEdit::ReplaceLocked(size_t from, size_t to, const std::string& text, const DuiTextStyle& style) {
  from = std::min(from, m_strTitle.size());
  to = std::clamp(to, from, m_strTitle.size());
  m_strTitle.replace(from, to - from, text);
  m_styles.erase(m_styles.begin() + long(from), m_styles.begin() + long(to));
  m_styles.insert(m_styles.begin() + long(from), text.size(), style);
  return from + text.size();
}

void CDuiRichEdit::ReplaceRange(size_t from, size_t to, const std::string& text) {
  {
    std::lock_guard lk(m_mutex);
    // The new text takes the style of the first replaced byte, or the plain style when it is added
    // at the end.
    DuiTextStyle style = from < m_styles.size() ? m_styles[from] : DuiTextStyle{};
    size_t caret = m_nCaret, anchor = m_nAnchor;
    size_t end = ReplaceLocked(from, to, text, style);
    // A caret beyond the replaced range moves with the text after it.
    auto shift = [&](size_t p) { return p >= to ? p - std::min(p, to) + end : std::min(p, end); };
    // With to at 5 and end at 8, a caret at 7 moves to 10 and one at 4 stays. If the range shrinks
    // so that end is 2, a caret at 4 is pulled back to 2.
    m_nCaret = shift(caret);
    m_nAnchor = shift(anchor);
  }
  UpdateControl();
}

void CDuiRichEdit::SetSelection(size_t anchor, size_t caret) {
  const size_t rows = ViewRows();
  {
    std::lock_guard lk(m_mutex);
    m_nAnchor = std::min(anchor, m_strTitle.size());
    m_nCaret = std::min(caret, m_strTitle.size());
    RevealCaretLocked(rows);
  }
  UpdateControl();
}

void CDuiRichEdit::GetSelection(size_t& from, size_t& to) const {
  std::lock_guard lk(m_mutex);
  from = std::min({m_nCaret, m_nAnchor, m_strTitle.size()});
  to = std::min(std::max(m_nCaret, m_nAnchor), m_strTitle.size());
}

size_t CDuiRichEdit::GetCaret() const {
  std::lock_guard lk(m_mutex);
  return std::min(m_nCaret, m_strTitle.size());
}

bool CDuiRichEdit::EditAndNotify(size_t from, size_t to, const std::string& text) {
  const size_t rows = ViewRows();
  size_t end;
  {
    std::lock_guard lk(m_mutex);
    if (m_bReadOnly) return false;
    // Replacing nothing with nothing must not post a change event.
    if (from == to && text.empty()) return false;
    end = ReplaceLocked(from, to, text, DuiTextStyle{});
    m_nCaret = m_nAnchor = end;
    m_strComposition.clear();
    from = std::min(from, end);
    RevealCaretLocked(rows);
  }
  UpdateControl();
  // The event carries the byte range of the new text; after a plain deletion both ends are equal.
  DuiInternal::PostControlEvent(this, {MSG_TEXT_CHANGE, WPARAM(from), LPARAM(end)});
  return true;
}

bool CDuiRichEdit::ApplyTyping(const std::string& text, bool bReplace) {
  size_t from, to;
  if (bReplace) {
    std::lock_guard lk(m_mutex);
    from = 0;
    to = m_strTitle.size();
  } else {
    GetSelection(from, to);
  }
  return EditAndNotify(from, to, text);
}

bool CDuiRichEdit::ApplyEditKey(UINT key, bool bShift, bool bCtrl) {
  using namespace DuiKey;
  // Ctrl+Tab inserts nothing and returns false, which leaves the key to the caller.
  if (key == Tab) return !bCtrl && ApplyTyping("\t", false);
  if (key == Return) return ApplyTyping("\r\n", false);
  if (key == Back || key == Delete) {
    size_t from, to;
    {
      std::lock_guard lk(m_mutex);
      const std::string& s = m_strTitle;
      from = std::min({m_nCaret, m_nAnchor, s.size()});
      to = std::min(std::max(m_nCaret, m_nAnchor), s.size());
      // Without a selection the range grows by one character, with "\r\n" taken as one: Back at
      // the end of "a\r\n" removes offsets 1 to 3.
      if (from == to) {
        if (key == Back) {
          from = PrevChar(s, from);
          if (from > 0 && s[from] == '\n' && s[from - 1] == '\r') --from;
        } else {
          to = s.compare(to, 2, "\r\n") == 0 ? to + 2 : NextChar(s, to);
        }
      }
    }
    // The result is ignored, so the key counts as handled even when the text is read-only or there
    // is nothing to delete.
    EditAndNotify(from, to, "");
    return true;
  }
  const size_t rows = ViewRows();
  {
    std::lock_guard lk(m_mutex);
    const std::string& s = m_strTitle;
    m_nCaret = std::min(m_nCaret, s.size());
    m_nAnchor = std::min(m_nAnchor, s.size());
    auto moveTo = [&](size_t pos) {
      m_nCaret = pos;
      if (!bShift) m_nAnchor = pos;
    };
    // The caret a number of lines up or down, in the same column.
    auto lines = [&](long n) {
      const size_t line = LineIndex(s, m_nCaret), column = ColumnOf(s, m_nCaret);
      const long to = std::clamp(long(line) + n, 0L, long(LineCount(s)) - 1);
      // Up on the first line or Down on the last skips moveTo, so an existing selection stays as
      // it is.
      if (size_t(to) != line) moveTo(AtColumn(s, StartOfLine(s, size_t(to)), column));
    };
    if (bCtrl && key == 'A') {
      m_nAnchor = 0;
      m_nCaret = s.size();
    } else if (key == Home) {
      moveTo(bCtrl ? 0 : LineStart(s, m_nCaret));
    } else if (key == End) {
      moveTo(bCtrl ? s.size() : LineEnd(s, m_nCaret));
    } else if (key == Left) {
      size_t p = PrevChar(s, m_nCaret);
      // Steps over a "\r\n" pair as a whole, so the caret does not stop between its two bytes.
      if (p > 0 && s[p] == '\n' && s[p - 1] == '\r') --p;
      moveTo(p);
    } else if (key == Right) {
      moveTo(s.compare(m_nCaret, 2, "\r\n") == 0 ? m_nCaret + 2 : NextChar(s, m_nCaret));
    } else if (key == Up || key == Down) {
      lines(key == Up ? -1 : 1);
    } else if (key == PageUp || key == PageDown) {
      lines(key == PageUp ? -long(rows) : long(rows));
    } else {
      return false;
    }
    RevealCaretLocked(rows);
  }
  UpdateControl();
  return true;
}

std::string CDuiRichEdit::GetCopyText() const {
  size_t from, to;
  GetSelection(from, to);
  std::lock_guard lk(m_mutex);
  return m_strTitle.substr(from, to - from);
}

std::string CDuiRichEdit::CutSelection() {
  size_t from, to;
  GetSelection(from, to);
  std::string cut = GetCopyText();
  // Read-only text can be copied but not cut; the empty result tells the caller that nothing was
  // removed.
  if (cut.empty() || GetReadOnly()) return {};
  EditAndNotify(from, to, "");
  return cut;
}

bool CDuiRichEdit::Paste(const std::string& text) { return !text.empty() && ApplyTyping(text, false); }

size_t CDuiRichEdit::GetTopLine() const {
  std::lock_guard lk(m_mutex);
  return m_nTopLine;
}

size_t CDuiRichEdit::ViewRows() const {
  const CRect rc = GetRect();
  // Counts full rows and gives at least one: a height of 100 leaves (100 - 8) / 16 = 5.75, so 5
  // rows.
  return size_t(std::max(1.0f, std::floor((rc.Height() - 2 * kPad) / kRowHeight)));
}

CRect CDuiRichEdit::BarRect() const {
  const CRect rc = GetRect();
  return {rc.right - 1 - DuiScrollBar::kSize, rc.top + 1, rc.right - 1, rc.bottom - 1};
}

void CDuiRichEdit::RevealCaretLocked(size_t rows) {
  const size_t line = LineIndex(m_strTitle, std::min(m_nCaret, m_strTitle.size()));
  if (line < m_nTopLine) m_nTopLine = line;
  if (line >= m_nTopLine + rows) m_nTopLine = line - rows + 1;
}

size_t CDuiRichEdit::OffsetAtPoint(int x, int y) const {
  const CRect rc = GetRect();
  const gfx::Font font = TextFont(SnapshotText().font);
  std::lock_guard lk(m_mutex);
  const std::string& s = m_strTitle;
  const float row = (float(y) - rc.top - kPad) / kRowHeight;
  const size_t lines = LineCount(s);
  const size_t line = std::min(size_t(std::max(0.0f, row)) + m_nTopLine, lines - 1);
  const size_t start = StartOfLine(s, line), end = LineEnd(s, start);
  const float want = float(x) - rc.left - kPad;
  // The character boundary nearest to the point.
  size_t best = start;
  float bestDistance = std::abs(want);
  for (size_t p = start; p < end;) {
    p = NextChar(s, p);
    const float w = gfx::MeasureTextLayout(Expanded(std::string_view(s).substr(start, p - start)), font).w;
    if (std::abs(w - want) < bestDistance) {
      bestDistance = std::abs(w - want);
      best = p;
    }
    // Prefix widths grow along the line, so boundaries after the first one past the point are
    // farther away.
    if (w > want) break;
  }
  return best;
}

bool CDuiRichEdit::PressScrollBar(int x, int y) {
  const size_t rows = ViewRows();
  const CRect bar = BarRect();
  int pos;
  {
    std::lock_guard lk(m_mutex);
    const DuiScrollRange range{int(LineCount(m_strTitle)), int(rows), int(m_nTopLine)};
    // False means that the press was not for the scroll bar, and the caller goes on to treat it as
    // a press in the text.
    if (!range.Overflows() || !m_bar.Press(bar, range, 1, x, y, pos)) return false;
    m_nTopLine = size_t(pos);
  }
  UpdateControl();
  return true;
}

void CDuiRichEdit::OnLButtonDown(const DuiInput& in, std::vector<DuiEvent>&) {
  // A press on the scroll bar must not move the caret or start a selection.
  if (PressScrollBar(in.x, in.y)) return;
  const size_t at = OffsetAtPoint(in.x, in.y);
  {
    std::lock_guard lk(m_mutex);
    m_nCaret = at;
    if (!in.Shift()) m_nAnchor = at;
    m_bSelecting = true;
  }
  UpdateControl();
}

void CDuiRichEdit::OnLButtonDblClk(const DuiInput& in, std::vector<DuiEvent>&) {
  if (BarRect().PtInRect(in.x, in.y) && PressScrollBar(in.x, in.y)) return;
  const size_t at = OffsetAtPoint(in.x, in.y);
  {
    std::lock_guard lk(m_mutex);
    // The word around the point: letters, digits, underscores and Chinese.
    const std::string& s = m_strTitle;
    // Between two bytes that are not word bytes neither loop moves, so the double click just
    // places the caret.
    size_t from = at, to = at;
    while (from > 0 && IsWordByte(static_cast<unsigned char>(s[from - 1]))) --from;
    while (to < s.size() && IsWordByte(static_cast<unsigned char>(s[to]))) ++to;
    m_nAnchor = from;
    m_nCaret = to;
  }
  UpdateControl();
}

void CDuiRichEdit::OnLButtonUp(const DuiInput&, std::vector<DuiEvent>&) {
  std::lock_guard lk(m_mutex);
  m_bSelecting = false;
  m_bar.EndDrag();
}

void CDuiRichEdit::OnMouseMove(const DuiInput& in) {
  const size_t rows = ViewRows();
  const CRect bar = BarRect();
  bool selecting;
  {
    std::lock_guard lk(m_mutex);
    int pos;
    const DuiScrollRange range{int(LineCount(m_strTitle)), int(rows), int(m_nTopLine)};
    // Dragging the scroll bar goes before selecting text, and a move with neither under way
    // returns without an update.
    if (m_bar.Drag(bar, range, in.x, in.y, pos)) {
      m_nTopLine = size_t(pos);
      selecting = false;
    } else {
      selecting = m_bSelecting;
      if (!selecting) return;
    }
  }
  if (selecting) {
    const size_t at = OffsetAtPoint(in.x, in.y);
    std::lock_guard lk(m_mutex);
    m_nCaret = at;
    // A drag below the view reaches a later line, and revealing the caret there scrolls the text
    // along.
    RevealCaretLocked(rows);
  }
  UpdateControl();
}

bool CDuiRichEdit::OnMouseWheel(const DuiInput& in) {
  const size_t rows = ViewRows();
  {
    std::lock_guard lk(m_mutex);
    const size_t lines = LineCount(m_strTitle);
    if (lines <= rows) return false;
    // A key of 0 scrolls toward the start and other values toward the end; a count below 1 is
    // taken as 1, and a count of 2 moves 6 lines.
    const long step = long(kWheelLines) * std::max(in.count, 1) * (in.key == 0 ? -1 : 1);
    // The early return above guarantees lines > rows, so this unsigned subtraction cannot wrap.
    m_nTopLine = size_t(std::clamp(long(m_nTopLine) + step, 0L, long(lines - rows)));
  }
  UpdateControl();
  return true;
}

bool CDuiRichEdit::OnKeyDown(const DuiInput& in, std::vector<DuiEvent>&) {
  return ApplyEditKey(in.key, in.Shift(), in.Ctrl());
}

bool CDuiRichEdit::OnTextInput(const std::string& text, std::vector<DuiEvent>&) { return ApplyTyping(text, false); }

void CDuiRichEdit::OnComposition(const std::string& text) {
  {
    std::lock_guard lk(m_mutex);
    if (m_bReadOnly) return;
    // The composition stays out of m_strTitle, so it causes no change event; EditAndNotify clears
    // it when text is committed.
    m_strComposition = text;
  }
  UpdateControl();
}

bool CDuiRichEdit::OnCopy(bool bCut, std::string& text, std::vector<DuiEvent>&) {
  text = bCut ? CutSelection() : GetCopyText();
  return true;
}

bool CDuiRichEdit::OnPaste(const std::string& text, std::vector<DuiEvent>&) { return Paste(text); }

CRect CDuiRichEdit::GetCaretRect() const {
  const CRect rc = GetRect();
  const gfx::Font font = TextFont(SnapshotText().font);
  std::lock_guard lk(m_mutex);
  const std::string& s = m_strTitle;
  const size_t caret = std::min(m_nCaret, s.size()), start = LineStart(s, caret);
  // Signed, because a caret scrolled out above the view has a negative row.
  const long row = long(LineIndex(s, caret)) - long(m_nTopLine);
  const int x = rc.left + int(kPad) +
                int(gfx::MeasureTextLayout(Expanded(std::string_view(s).substr(start, caret - start)) + m_strComposition,
                                           font).w);
  const int y = rc.top + int(kPad + float(row) * kRowHeight);
  return {x, y, x + 1, y + int(kRowHeight)};
}

DuiCursor CDuiRichEdit::GetCursor(int x, int y) const {
  size_t lines;
  {
    std::lock_guard lk(m_mutex);
    lines = LineCount(m_strTitle);
  }
  // The arrow appears over the bar's strip only while the text overflows; otherwise that strip is
  // part of the text.
  return lines > ViewRows() && BarRect().PtInRect(x, y) ? DuiCursor::Arrow : DuiCursor::IBeam;
}

// Copies the text, styles and offsets under the lock and paints from the copies, so measuring and
// drawing run with the lock released.
void CDuiRichEdit::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  CDlgBase* dlg = GetOwnerDialog();
  const bool focused = dlg && dlg->GetFocusControl().get() == this && IsEnabledForInput();
  TextSnapshot t = SnapshotText();
  std::string text;
  std::vector<DuiTextStyle> styles;
  size_t caret, selFrom, selTo, top, compFrom, compTo;
  bool readOnly;
  DuiScrollBar bar{true};
  const size_t rows = ViewRows();
  {
    std::lock_guard lk(m_mutex);
    caret = std::min(m_nCaret, m_strTitle.size());
    selFrom = std::min({m_nCaret, m_nAnchor, m_strTitle.size()});
    selTo = std::min(std::max(m_nCaret, m_nAnchor), m_strTitle.size());
    // The composition stands at the caret, in the plain style, until it is committed.
    text = m_strTitle.substr(0, caret) + m_strComposition + m_strTitle.substr(caret);
    styles = m_styles;
    // The styles are widened at the same place as the text, so styles[p] still describes text[p].
    styles.insert(styles.begin() + long(caret), m_strComposition.size(), DuiTextStyle{});
    compFrom = caret;
    compTo = caret + m_strComposition.size();
    auto shifted = [&](size_t p) { return p >= caret ? p + m_strComposition.size() : p; };
    selFrom = shifted(selFrom);
    selTo = shifted(selTo);
    // Must come after the two shifts, since the lambda reads caret by reference and needs its
    // value before the composition.
    caret = compTo;
    readOnly = m_bReadOnly;
    top = m_nTopLine;
    bar = m_bar;
  }
  canvas.FillRect(gfx::Brush::Solid(IsEnabledForInput() && !readOnly ? Color::Rgb(255, 255, 255)
                                                                      : Color::Rgb(0xF7, 0xF8, 0xFA)),
                  DuiInternal::ToRectF(rc));
  canvas.DrawRect(gfx::Pen{Color::Rgb(0xA0, 0xA0, 0xA0), 1},
                  {rc.left + 0.5f, rc.top + 0.5f, rc.Width() - 1.0f, rc.Height() - 1.0f});
  // Text that overflows leaves the scroll bar its strip.
  const size_t total = LineCount(text);
  const float barWidth = total > rows ? float(DuiScrollBar::kSize) : 0.0f;
  canvas.Save();
  canvas.IntersectClip({rc.left + 1.0f, rc.top + 1.0f, rc.Width() - 2.0f - barWidth, rc.Height() - 2.0f});
  gfx::Font font = TextFont(t.font);
  gfx::TextFormat fmt;
  fmt.v = gfx::VAlign::Middle;
  size_t lineNo = 0, start = 0;
  // Allowing start to equal the size lets empty text, and the empty line after a trailing newline,
  // get a pass in which the caret can be drawn.
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    size_t end = nl == std::string::npos ? text.size() : nl;
    if (lineNo >= top && lineNo < top + rows) {
      float y = rc.top + kPad + float(lineNo - top) * kRowHeight, x = rc.left + kPad;
      auto caretX = x;
      size_t p = start;
      while (p < end) {
        // One run: bytes of one style, selection and composition state, up to a tab.
        size_t q = p;
        bool selected = focused && p >= selFrom && p < selTo;
        bool composing = p >= compFrom && p < compTo;
        if (text[p] == '\t') {
          q = p + 1;
        } else {
          while (q < end && text[q] != '\t' && text[q] != '\r' && styles[q] == styles[p] &&
                 (focused && q >= selFrom && q < selTo) == selected && (q >= compFrom && q < compTo) == composing)
            ++q;
          // A "\r" stops the scan at once, so one byte is taken here; otherwise the outer loop
          // would not advance.
          if (q == p) ++q;
        }
        std::string run = Expanded(std::string_view(text).substr(p, q - p));
        // Set before measuring, because bold text can have a different width.
        font.bold = styles[p].bold;
        float w = canvas.MeasureText(run, font).w;
        if (selected) canvas.FillRect(gfx::Brush::Solid(Color::Rgb(0xB4, 0xD5, 0xFE)), {x, y, w, kRowHeight});
        canvas.DrawText(run, font, {x, y, w + 2, kRowHeight}, fmt, styles[p].color);
        if (composing)
          canvas.DrawLine(gfx::Pen{styles[p].color, 1}, {x, y + kRowHeight - 1.5f}, {x + w, y + kRowHeight - 1.5f});
        // A caret at the start of a run was already placed by the run before it, or by the initial
        // caretX at the start of the line.
        if (caret > p && caret <= q)
          caretX = caret == q ? x + w : x + canvas.MeasureText(Expanded(std::string_view(text).substr(p, caret - p)), font).w;
        x += w;
        p = q;
      }
      // Comparing line starts draws the caret on one line only, even when it stands on that line's
      // closing newline.
      if (focused && LineStart(text, caret) == start) {
        if (caret == start) caretX = rc.left + kPad;
        float cx = std::floor(caretX) + 0.5f;
        canvas.DrawLine(gfx::Pen{t.color, 1}, {cx, y + 1}, {cx, y + kRowHeight - 1});
      }
    }
    ++lineNo;
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  canvas.Restore();
  // Painted after the clip is restored, because the text's clip leaves out the bar's strip.
  bar.Paint(canvas, BarRect(), {int(total), int(rows), int(top)}, true);
}
