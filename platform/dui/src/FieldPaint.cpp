// Edits, comboboxes and progress bars.
#include <algorithm>
#include <cmath>

#include "DuiInternal.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiEdit.h"
#include "dui/DuiProgress.h"

using DuiInternal::ToRectF;

namespace {

void DrawField(gfx::Canvas& canvas, const CRect& rc, bool enabled) {
  canvas.FillRect(gfx::Brush::Solid(enabled ? Color::Rgb(255, 255, 255) : Color::Rgb(0xEE, 0xEE, 0xEE)), ToRectF(rc));
  canvas.DrawRect(gfx::Pen{Color::Rgb(0xA0, 0xA0, 0xA0), 1},
                  {rc.left + 0.5f, rc.top + 0.5f, rc.Width() - 1.0f, rc.Height() - 1.0f});
}

// The number of characters (not bytes) of a UTF-8 text.
size_t CharCount(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

void CDuiEdit::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  DrawField(canvas, rc, IsEnabledForInput() && !GetReadOnly());
  TextSnapshot t = SnapshotText();
  EditLine line = SnapshotLine();
  gfx::RectF box{rc.left + 4.0f, float(rc.top), rc.Width() - 8.0f, float(rc.Height())};
  if (line.text.empty()) canvas.DrawText(line.prompt, t.font, box, t.format, Color::Rgb(0xA0, 0xA0, 0xA0));
  auto xAt = [&](size_t byte) { return box.x + canvas.MeasureText(std::string_view(line.text).substr(0, byte), t.font).w; };
  float top = rc.top + 4.0f, height = rc.Height() - 8.0f;
  if (line.focused && line.selFrom != line.selTo)
    canvas.FillRect(gfx::Brush::Solid(Color::Rgb(0xB4, 0xD5, 0xFE)),
                    {xAt(line.selFrom), top, xAt(line.selTo) - xAt(line.selFrom), height});
  canvas.DrawText(line.text, t.font, box, t.format, t.color);
  if (!line.focused) return;
  if (line.compFrom != line.compTo)
    canvas.DrawLine(gfx::Pen{t.color, 1}, {xAt(line.compFrom), top + height - 1}, {xAt(line.compTo), top + height - 1});
  float x = std::floor(xAt(line.caret)) + 0.5f;
  canvas.DrawLine(gfx::Pen{t.color, 1}, {x, top}, {x, top + height});
}

CDuiEdit::EditLine CDuiEdit::SnapshotLine() const {
  EditLine line;
  CDlgBase* dlg = GetOwnerDialog();
  line.focused = dlg && dlg->GetFocusControl().get() == this && IsEnabledForInput();
  std::lock_guard lk(m_mutex);
  line.prompt = m_strPrompt;
  const std::string& s = m_strTitle;
  size_t caret = std::min(m_nCaret, s.size()), anchor = std::min(m_nAnchor, s.size());
  // Byte offsets of the stored text, moved to the shown one: a password shows
  // one star per character, and the composition stands at the caret.
  auto shown = [&](size_t byte) { return m_bPassword ? CharCount(s.substr(0, byte)) : byte; };
  std::string text = m_bPassword ? std::string(CharCount(s), '*') : s;
  size_t at = shown(caret);
  line.text = text.substr(0, at) + m_strComposition + text.substr(at);
  auto after = [&](size_t pos) { return pos >= at ? pos + m_strComposition.size() : pos; };
  line.selFrom = after(shown(std::min(caret, anchor)));
  line.selTo = after(shown(std::max(caret, anchor)));
  line.compFrom = at;
  line.compTo = at + m_strComposition.size();
  line.caret = line.compTo;
  return line;
}

CRect CDuiEdit::GetCaretRect() const {
  EditLine line = SnapshotLine();
  TextSnapshot t = SnapshotText();
  CRect rc = GetRect();
  int x = rc.left + 4 + int(gfx::MeasureTextLayout(std::string_view(line.text).substr(0, line.caret), t.font).w);
  return {x, rc.top + 4, x + 1, rc.bottom - 4};
}

void CDuiComboBox::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  DrawField(canvas, rc, IsEnabledForInput());
  TextSnapshot t = SnapshotText();
  float arrow = float(std::min(rc.Height(), 20));
  canvas.DrawText(t.title, t.font, {rc.left + 4.0f, float(rc.top), rc.Width() - arrow - 8, float(rc.Height())},
                  t.format, t.color);
  float cx = rc.right - arrow / 2 - 2, cy = rc.top + rc.Height() / 2.0f;
  canvas.FillPolygon(gfx::Brush::Solid(Color::Rgb(0x50, 0x50, 0x50)),
                     {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 3}});
}

void CDuiProgress::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  int value, max;
  Color fore, back;
  {
    std::lock_guard lk(m_mutex);
    value = m_nProgress;
    max = m_nMax;
    fore = m_clrFore;
    back = m_clrBack.a ? m_clrBack : Color::Rgb(0xDD, 0xDD, 0xDD);
  }
  canvas.FillRect(gfx::Brush::Solid(back), ToRectF(rc));
  float w = float(rc.Width()) * float(value) / float(max);
  canvas.FillRect(gfx::Brush::Solid(fore), {float(rc.left), float(rc.top), w, float(rc.Height())});
}
