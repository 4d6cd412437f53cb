#include "dui/DuiRichEdit.h"

#include <algorithm>
#include <cmath>

#include "DuiInternal.h"

namespace {

bool IsTrail(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t NextChar(const std::string& s, size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && IsTrail(s[i])) ++i;
  return i;
}

size_t PrevChar(const std::string& s, size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && IsTrail(s[i])) --i;
  return i;
}

size_t LineStart(const std::string& s, size_t i) {
  size_t nl = i == 0 ? std::string::npos : s.rfind('\n', i - 1);
  return nl == std::string::npos ? 0 : nl + 1;
}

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

size_t AtColumn(const std::string& s, size_t lineStart, size_t column) {
  size_t end = LineEnd(s, lineStart), p = lineStart;
  for (size_t n = 0; n < column && p < end; ++n) p = NextChar(s, p);
  return p;
}

size_t LineIndex(const std::string& s, size_t i) { return size_t(std::count(s.begin(), s.begin() + long(i), '\n')); }

constexpr float kRowHeight = 16.0f;
constexpr float kPad = 4.0f;
constexpr int kTabWidth = 4;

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
    DuiTextStyle style = from < m_styles.size() ? m_styles[from] : DuiTextStyle{};
    size_t caret = m_nCaret, anchor = m_nAnchor;
    size_t end = ReplaceLocked(from, to, text, style);
    // A caret beyond the replaced range moves with the text after it.
    auto shift = [&](size_t p) { return p >= to ? p - std::min(p, to) + end : std::min(p, end); };
    m_nCaret = shift(caret);
    m_nAnchor = shift(anchor);
  }
  UpdateControl();
}

void CDuiRichEdit::SetSelection(size_t anchor, size_t caret) {
  {
    std::lock_guard lk(m_mutex);
    m_nAnchor = std::min(anchor, m_strTitle.size());
    m_nCaret = std::min(caret, m_strTitle.size());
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
  size_t end;
  {
    std::lock_guard lk(m_mutex);
    if (m_bReadOnly) return false;
    if (from == to && text.empty()) return false;
    end = ReplaceLocked(from, to, text, DuiTextStyle{});
    m_nCaret = m_nAnchor = end;
    from = std::min(from, end);
  }
  UpdateControl();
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
  constexpr UINT kBack = 8, kTab = 9, kReturn = 13, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38, kRight = 39,
                 kDown = 40, kDelete = 46, kA = 65;
  if (key == kTab) return !bCtrl && ApplyTyping("\t", false);
  if (key == kReturn) return ApplyTyping("\r\n", false);
  if (key == kBack || key == kDelete) {
    size_t from, to;
    {
      std::lock_guard lk(m_mutex);
      const std::string& s = m_strTitle;
      from = std::min({m_nCaret, m_nAnchor, s.size()});
      to = std::min(std::max(m_nCaret, m_nAnchor), s.size());
      if (from == to) {
        if (key == kBack) {
          from = PrevChar(s, from);
          if (from > 0 && s[from] == '\n' && s[from - 1] == '\r') --from;
        } else {
          to = s.compare(to, 2, "\r\n") == 0 ? to + 2 : NextChar(s, to);
        }
      }
    }
    EditAndNotify(from, to, "");
    return true;
  }
  {
    std::lock_guard lk(m_mutex);
    const std::string& s = m_strTitle;
    m_nCaret = std::min(m_nCaret, s.size());
    m_nAnchor = std::min(m_nAnchor, s.size());
    auto moveTo = [&](size_t pos) {
      m_nCaret = pos;
      if (!bShift) m_nAnchor = pos;
    };
    if (bCtrl && key == kA) {
      m_nAnchor = 0;
      m_nCaret = s.size();
    } else if (key == kHome) {
      moveTo(bCtrl ? 0 : LineStart(s, m_nCaret));
    } else if (key == kEnd) {
      moveTo(bCtrl ? s.size() : LineEnd(s, m_nCaret));
    } else if (key == kLeft) {
      size_t p = PrevChar(s, m_nCaret);
      if (p > 0 && s[p] == '\n' && s[p - 1] == '\r') --p;
      moveTo(p);
    } else if (key == kRight) {
      moveTo(s.compare(m_nCaret, 2, "\r\n") == 0 ? m_nCaret + 2 : NextChar(s, m_nCaret));
    } else if (key == kUp || key == kDown) {
      size_t column = ColumnOf(s, m_nCaret), start = LineStart(s, m_nCaret);
      if (key == kUp) {
        if (start > 0) moveTo(AtColumn(s, LineStart(s, start - 1), column));
      } else {
        size_t nl = s.find('\n', m_nCaret);
        if (nl != std::string::npos) moveTo(AtColumn(s, nl + 1, column));
      }
    } else {
      return false;
    }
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
  if (cut.empty() || GetReadOnly()) return {};
  EditAndNotify(from, to, "");
  return cut;
}

bool CDuiRichEdit::Paste(const std::string& text) { return !text.empty() && ApplyTyping(text, false); }

void CDuiRichEdit::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  CDlgBase* dlg = GetOwnerDialog();
  const bool focused = dlg && dlg->GetFocusControl().get() == this && IsEnabledForInput();
  TextSnapshot t = SnapshotText();
  std::string text;
  std::vector<DuiTextStyle> styles;
  size_t caret, selFrom, selTo, top;
  bool readOnly;
  const size_t rows = size_t(std::max(1.0f, std::floor((rc.Height() - 2 * kPad) / kRowHeight)));
  {
    std::lock_guard lk(m_mutex);
    text = m_strTitle;
    styles = m_styles;
    caret = std::min(m_nCaret, text.size());
    selFrom = std::min({m_nCaret, m_nAnchor, text.size()});
    selTo = std::min(std::max(m_nCaret, m_nAnchor), text.size());
    readOnly = m_bReadOnly;
    // The view follows the caret.
    size_t line = LineIndex(text, caret);
    if (line < m_nTopLine) m_nTopLine = line;
    if (line >= m_nTopLine + rows) m_nTopLine = line - rows + 1;
    top = m_nTopLine;
  }
  canvas.FillRect(gfx::Brush::Solid(IsEnabledForInput() && !readOnly ? Color::Rgb(255, 255, 255)
                                                                      : Color::Rgb(0xF7, 0xF8, 0xFA)),
                  DuiInternal::ToRectF(rc));
  canvas.DrawRect(gfx::Pen{Color::Rgb(0xA0, 0xA0, 0xA0), 1},
                  {rc.left + 0.5f, rc.top + 0.5f, rc.Width() - 1.0f, rc.Height() - 1.0f});
  canvas.Save();
  canvas.IntersectClip({rc.left + 1.0f, rc.top + 1.0f, rc.Width() - 2.0f, rc.Height() - 2.0f});
  // Formulas and logs line up in a fixed-width face that has the Chinese glyphs.
  gfx::Font font = t.font;
  font.face = "WenQuanYi Micro Hei Mono";
  gfx::TextFormat fmt;
  fmt.v = gfx::VAlign::Middle;
  size_t lineNo = 0, start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    size_t end = nl == std::string::npos ? text.size() : nl;
    if (lineNo >= top && lineNo < top + rows) {
      float y = rc.top + kPad + float(lineNo - top) * kRowHeight, x = rc.left + kPad;
      auto caretX = x;
      size_t p = start;
      while (p < end) {
        // One run: bytes of one style and selection state, up to a tab.
        size_t q = p;
        bool selected = focused && p >= selFrom && p < selTo;
        if (text[p] == '\t') {
          q = p + 1;
        } else {
          while (q < end && text[q] != '\t' && text[q] != '\r' && styles[q] == styles[p] &&
                 (focused && q >= selFrom && q < selTo) == selected)
            ++q;
          if (q == p) ++q;
        }
        std::string run = text[p] == '\t' ? std::string(kTabWidth, ' ') : text.substr(p, q - p);
        if (run == "\r") run.clear();
        font.bold = styles[p].bold;
        float w = canvas.MeasureText(run, font).w;
        if (selected) canvas.FillRect(gfx::Brush::Solid(Color::Rgb(0xB4, 0xD5, 0xFE)), {x, y, w, kRowHeight});
        canvas.DrawText(run, font, {x, y, w + 2, kRowHeight}, fmt, styles[p].color);
        if (caret > p && caret <= q)
          caretX = caret == q ? x + w : x + canvas.MeasureText(std::string_view(text).substr(p, caret - p), font).w;
        x += w;
        p = q;
      }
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
  // The scroll position, when the text is longer than the view.
  if (lineNo > rows) {
    float track = rc.Height() - 4.0f, thumb = std::max(12.0f, track * float(rows) / float(lineNo));
    float at = (track - thumb) * float(top) / float(lineNo - rows);
    canvas.FillRect(gfx::Brush::Solid(Color::Rgb(0xC4, 0xC9, 0xD2)), {rc.right - 6.0f, rc.top + 2.0f + at, 4.0f, thumb});
  }
}
