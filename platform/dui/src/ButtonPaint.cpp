/*
 * Paints the push, check and radio buttons. The push button copies its colours and image name
 * under the lock and draws after releasing it. All three take their caption from SnapshotText, so
 * text, font and colour come from one consistent copy.
 */
#include "DuiInternal.h"
#include "dui/DuiButton.h"

using DuiInternal::ToRectF;

void CDuiButton::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  Color fill, back;
  std::string image;
  bool disabled;
  {
    std::lock_guard lk(m_mutex);
    fill = m_clrFill;
    back = m_clrBack;
    image = m_strImage;
  }
  disabled = !IsEnabledForInput();
  // A skin image replaces the fill, with the back colour under it only when that has some alpha.
  // The grey fill of a disabled button is therefore seen only without an image, while its pale
  // caption shows in both cases.
  if (!image.empty()) {
    if (back.a) canvas.FillRect(gfx::Brush::Solid(back), ToRectF(rc));
    DuiInternal::DrawSkinImage(canvas, image, rc);
  } else {
    Color c = back.a ? back : fill;
    if (disabled) c = Color::Rgb(0xA0, 0xA0, 0xA0);
    canvas.FillRect(gfx::Brush::Solid(c), ToRectF(rc));
  }
  TextSnapshot t = SnapshotText();
  t.format.h = gfx::HAlign::Center;
  t.format.v = gfx::VAlign::Middle;
  if (disabled) t.color = Color::Rgb(0xE8, 0xE8, 0xE8);
  canvas.DrawText(t.title, t.font, ToRectF(rc), t.format, t.color);
}

void CDuiCheckButton::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  CControlBase::DrawControl(canvas, rc);
  bool checked = GetCheck();
  // Centres the 14-pixel box: a row 20 high starting at 10 puts it at 13.
  float box = 14, top = rc.top + (rc.Height() - box) / 2;
  gfx::RectF r{rc.left + 1.0f, top, box, box};
  canvas.FillRect(gfx::Brush::Solid(Color::Rgb(255, 255, 255)), r);
  canvas.DrawRect(gfx::Pen{Color::Rgb(0x70, 0x70, 0x70), 1}, r);
  if (checked)
    canvas.DrawPolyline(gfx::Pen{Color::Rgb(0x20, 0x60, 0xC0), 2},
                        {{r.x + 3, r.y + 7}, {r.x + 6, r.y + 11}, {r.x + 11, r.y + 3}});
  TextSnapshot t = SnapshotText();
  canvas.DrawText(t.title, t.font, {r.Right() + 4, float(rc.top), rc.right - r.Right() - 4, float(rc.Height())},
                  t.format, t.color);
}

void CDuiRadioButton::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  CControlBase::DrawControl(canvas, rc);
  bool checked = GetCheck();
  float box = 14, top = rc.top + (rc.Height() - box) / 2;
  gfx::RectF r{rc.left + 1.0f, top, box, box};
  canvas.FillEllipse(gfx::Brush::Solid(Color::Rgb(255, 255, 255)), r);
  canvas.DrawEllipse(gfx::Pen{Color::Rgb(0x70, 0x70, 0x70), 1}, r);
  // The dot is 6 wide and starts 4 in, which leaves 4 on the far side of the 14-pixel circle.
  if (checked) canvas.FillEllipse(gfx::Brush::Solid(Color::Rgb(0x20, 0x60, 0xC0)), {r.x + 4, r.y + 4, 6, 6});
  TextSnapshot t = SnapshotText();
  canvas.DrawText(t.title, t.font, {r.Right() + 4, float(rc.top), rc.right - r.Right() - 4, float(rc.Height())},
                  t.format, t.color);
}
