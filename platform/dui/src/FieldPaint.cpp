// Edits, comboboxes and progress bars.
#include <algorithm>
#include <cmath>

#include "DuiInternal.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiEdit.h"
#include "dui/DuiProgress.h"

using DuiInternal::ToRectF;

namespace {

// The border is inset by half a pixel so a pen of width 1 covers whole pixels: with left 10 and
// width 100 it runs from 10.5 to 109.5, filling columns 10 and 109.
void DrawField(gfx::Canvas& canvas, const CRect& rc, bool enabled) {
  canvas.FillRect(gfx::Brush::Solid(enabled ? Color::Rgb(255, 255, 255) : Color::Rgb(0xEE, 0xEE, 0xEE)), ToRectF(rc));
  canvas.DrawRect(gfx::Pen{Color::Rgb(0xA0, 0xA0, 0xA0), 1},
                  {rc.left + 0.5f, rc.top + 0.5f, rc.Width() - 1.0f, rc.Height() - 1.0f});
}

}  // namespace

// Paints in layers: selection, text, composition underline, caret. Without the focus only the text
// is drawn.
void DuiInternal::DrawEditLine(gfx::Canvas& canvas, const gfx::RectF& box, const DuiLineEdit::Shown& line,
                               const gfx::Font& font, const gfx::TextFormat& format, Color color, bool focused) {
  // Positions in the line are byte offsets; each becomes an x by measuring the text before it,
  // counted from the left edge of the box.
  auto xAt = [&](size_t byte) { return box.x + canvas.MeasureText(std::string_view(line.text).substr(0, byte), font).w; };
  const float top = box.y + 4.0f, height = box.h - 8.0f;
  // The selection is filled before the text is drawn, or it would cover the letters.
  if (focused && line.selFrom != line.selTo)
    canvas.FillRect(gfx::Brush::Solid(Color::Rgb(0xB4, 0xD5, 0xFE)),
                    {xAt(line.selFrom), top, xAt(line.selTo) - xAt(line.selFrom), height});
  canvas.DrawText(line.text, font, box, format, color);
  if (!focused) return;
  if (line.compFrom != line.compTo)
    canvas.DrawLine(gfx::Pen{color, 1}, {xAt(line.compFrom), top + height - 1}, {xAt(line.compTo), top + height - 1});
  // Snaps the caret to the middle of a pixel column: 37.3 becomes 37.5, so the line fills column
  // 37 instead of blurring over two.
  const float x = std::floor(xAt(line.caret)) + 0.5f;
  canvas.DrawLine(gfx::Pen{color, 1}, {x, top}, {x, top + height});
}

// A read-only edit gets the grey field but can still show a selection and caret, because the focus
// test looks only at IsEnabledForInput.
void CDuiEdit::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  DrawField(canvas, rc, IsEnabledForInput() && !GetReadOnly());
  TextSnapshot t = SnapshotText();
  CDlgBase* dlg = GetOwnerDialog();
  const bool focused = dlg && dlg->GetFocusControl().get() == this && IsEnabledForInput();
  std::string prompt;
  {
    // The lock covers just the copy of the prompt; the drawing runs without it.
    std::lock_guard lk(m_mutex);
    prompt = m_strPrompt;
  }
  const DuiLineEdit::Shown line = ShownLine();
  const gfx::RectF box = TextBox(rc);
  // The prompt shows only while the line is empty. DrawEditLine still runs then, since it draws
  // the caret.
  if (line.text.empty()) canvas.DrawText(prompt, t.font, box, t.format, Color::Rgb(0xA0, 0xA0, 0xA0));
  DuiInternal::DrawEditLine(canvas, box, line, t.font, t.format, t.color, focused);
}

// An editable box draws its line like an edit; a read-only one draws the title alone, with no
// caret or selection.
void CDuiComboBox::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  DrawField(canvas, rc, IsEnabledForInput());
  TextSnapshot t = SnapshotText();
  CDlgBase* dlg = GetOwnerDialog();
  const bool focused = dlg && dlg->GetFocusControl().get() == this && IsEnabledForInput();
  const DuiLineEdit::Shown line = ShownLine();
  const bool editable = !GetReadOnly();
  const gfx::RectF box = TextBox(rc);
  if (editable)
    DuiInternal::DrawEditLine(canvas, box, line, t.font, t.format, t.color, focused);
  else
    canvas.DrawText(t.title, t.font, box, t.format, t.color);
  // The arrow is centred in a square of at most 20 at the right edge: with rc.right 200 and height
  // 24, cx is 200 - 10 - 2 = 188.
  const float arrow = float(std::min(rc.Height(), 20));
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
    // A background colour with zero alpha counts as not set and gives way to light grey.
    back = m_clrBack.a ? m_clrBack : Color::Rgb(0xDD, 0xDD, 0xDD);
  }
  canvas.FillRect(gfx::Brush::Solid(back), ToRectF(rc));
  // The filled part is proportional: 30 of 120 in a bar 200 wide fills 50.
  float w = float(rc.Width()) * float(value) / float(max);
  canvas.FillRect(gfx::Brush::Solid(fore), {float(rc.left), float(rc.top), w, float(rc.Height())});
}
