// Edits, comboboxes and progress bars.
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
  std::string prompt;
  {
    std::lock_guard lk(m_mutex);
    prompt = m_strPrompt;
  }
  if (IsPassword()) t.title.assign(CharCount(t.title), '*');
  Color c = t.color;
  if (t.title.empty()) {
    t.title = prompt;
    c = Color::Rgb(0xA0, 0xA0, 0xA0);
  }
  canvas.DrawText(t.title, t.font, {rc.left + 4.0f, float(rc.top), rc.Width() - 8.0f, float(rc.Height())}, t.format, c);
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
