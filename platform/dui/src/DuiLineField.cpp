/*
 * Turns mouse input on a one-line text field into caret and selection changes, and supplies the
 * shown line and caret rectangle. A press places the caret and starts selecting, moves extend the
 * selection, and a release ends it. OffsetAtPoint takes m_mutex itself, so the handlers call it
 * with the lock released.
 */
#include "dui/DuiLineField.h"

size_t CDuiLineField::OffsetAtPoint(int x) const {
  const gfx::Font font = SnapshotText().font;
  const float left = TextBox(GetRect()).x;
  std::lock_guard lk(m_mutex);
  return DuiLineEdit::OffsetAt(m_strTitle, MaskedLocked(), font, float(x) - left);
}

void CDuiLineField::OnLButtonDown(const DuiInput& in, std::vector<DuiEvent>&) {
  const size_t at = OffsetAtPoint(in.x);
  {
    std::lock_guard lk(m_mutex);
    m_edit.PlaceCaret(m_strTitle, at, in.Shift());
    m_bSelecting = true;
  }
  UpdateControl();
}

void CDuiLineField::OnLButtonUp(const DuiInput&, std::vector<DuiEvent>&) {
  std::lock_guard lk(m_mutex);
  m_bSelecting = false;
}

void CDuiLineField::OnMouseMove(const DuiInput& in) {
  {
    std::lock_guard lk(m_mutex);
    if (!m_bSelecting) return;
  }
  const size_t at = OffsetAtPoint(in.x);
  {
    std::lock_guard lk(m_mutex);
    // Extending leaves the anchor alone, so the selection grows from where the press left it.
    m_edit.PlaceCaret(m_strTitle, at, true);
  }
  UpdateControl();
}

DuiLineEdit::Shown CDuiLineField::ShownLine() const {
  std::lock_guard lk(m_mutex);
  return m_edit.Show(m_strTitle, MaskedLocked());
}

CRect CDuiLineField::GetCaretRect() const {
  const DuiLineEdit::Shown line = ShownLine();
  const gfx::Font font = SnapshotText().font;
  const CRect rc = GetRect();
  const int x =
      int(TextBox(rc).x) + int(gfx::MeasureTextLayout(std::string_view(line.text).substr(0, line.caret), font).w);
  return {x, rc.top + 4, x + 1, rc.bottom - 4};
}
