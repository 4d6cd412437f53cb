// Painting of the base controls, texts and whole windows. Every control
// copies its state under its lock, then draws with no lock held.
#include "DuiInternal.h"
#include "dui/DuiBackend.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiSystem.h"
#include "dui/DuiText.h"

using DuiInternal::ToRectF;

// The order is background, image, frame, so the frame stays visible over a picture that fills the
// control. A colour with zero alpha means that part is not drawn.
void CControlBase::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  Color back, frame;
  std::string image;
  {
    std::lock_guard lk(m_mutex);
    back = m_clrBack;
    frame = m_clrFrame;
    image = m_strImage;
  }
  if (back.a) canvas.FillRect(gfx::Brush::Solid(back), ToRectF(rc));
  DuiInternal::DrawSkinImage(canvas, image, rc);
  // The half-pixel inset centres the one-pixel pen on the outermost pixels. For a control from 10
  // to 30 the line runs from 10.5 to 29.5 and covers columns 10 and 29.
  if (frame.a) canvas.DrawRect(gfx::Pen{frame, 1.0f}, {rc.left + 0.5f, rc.top + 0.5f, rc.Width() - 1.0f, rc.Height() - 1.0f});
}

void CControlBaseFont::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  CControlBase::DrawControl(canvas, rc);
  TextSnapshot t = SnapshotText();
  canvas.DrawText(t.title, t.font, ToRectF(rc), t.format, t.color);
}

void CDuiText::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  CControlBase::DrawControl(canvas, rc);
  TextSnapshot t = SnapshotText();
  std::string mask;
  Color mark;
  {
    std::lock_guard lk(m_mutex);
    mask = m_strMask;
    mark = m_clrMark;
  }
  // Only the first occurrence is marked. The empty mask is tested first because find would report
  // it at position 0 and send plain text down the one-line path.
  size_t at = mask.empty() ? std::string::npos : t.title.find(mask);
  if (at == std::string::npos) {
    t.format.wrap = true;
    canvas.DrawText(t.title, t.font, ToRectF(rc), t.format, t.color);
    return;
  }
  // The masked part is drawn in the mark colour, on one line with the rest.
  std::string parts[3] = {t.title.substr(0, at), mask, t.title.substr(at + mask.size())};
  float widths[3], total = 0;
  // Widths are measured before anything is drawn because the start depends on their sum. With 30,
  // 20 and 10 in a control 100 wide, centred text starts 20 in and right-aligned text 40 in.
  for (int i = 0; i < 3; ++i) total += widths[i] = canvas.MeasureText(parts[i], t.font).w;
  float x = float(rc.left);
  if (t.format.h == gfx::HAlign::Center) x += (rc.Width() - total) / 2;
  if (t.format.h == gfx::HAlign::Right) x += rc.Width() - total;
  gfx::TextFormat f = t.format;
  // Alignment is already worked into x, so each part is drawn from its own left edge.
  f.h = gfx::HAlign::Left;
  f.ellipsis = false;
  for (int i = 0; i < 3; ++i) {
    // The box gets one spare pixel, but x advances by the measured width alone, so the parts stay
    // joined.
    canvas.DrawText(parts[i], t.font, {x, float(rc.top), widths[i] + 1, float(rc.Height())}, f, i == 1 ? mark : t.color);
    x += widths[i];
  }
}

namespace {
// The part of the window the painting on this thread repaints now: controls
// wholly outside it are passed over.
constexpr CRect kEverywhere{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
// Thread-local, so windows painted on different threads do not disturb each other's bounds.
thread_local CRect t_paintBounds = kEverywhere;
}  // namespace

const CRect& DuiInternal::PaintBounds() { return t_paintBounds; }

void CDlgBase::Paint(gfx::Canvas& canvas) {
  LayoutControls();
  PaintLayers(canvas);
}

// Does no layout of its own, unlike Paint, so the controls are drawn where the last layout put
// them. The clip limits the pixels, and the bounds let controls outside the rectangle be skipped.
// The previous bounds come back at the end for a painting that encloses this one.
void CDlgBase::PaintRects(gfx::Canvas& canvas, const std::vector<CRect>& rects) {
  const CRect outer = t_paintBounds;
  for (const CRect& r : rects) {
    canvas.Save();
    canvas.IntersectClip(ToRectF(r));
    t_paintBounds = r;
    PaintLayers(canvas);
    canvas.Restore();
  }
  t_paintBounds = outer;
}

void CDlgBase::PaintLayers(gfx::Canvas& canvas) {
  CRect rc = GetWindowRect();
  Color back;
  std::string image;
  {
    std::lock_guard lk(m_mutex);
    back = m_clrBack;
    image = m_strBackImage;
  }
  CRect client{0, 0, rc.Width(), rc.Height()};
  canvas.Clear(back);
  DuiInternal::DrawSkinImage(canvas, image, client);
  m_root->Paint(canvas);
  // Drawn last so the open panel covers the controls. The reference held in drop keeps its control
  // alive while it paints.
  if (auto drop = GetDropDown(); drop && drop.control->IsShownOnScreen() &&
                                 CDuiDamage::Overlaps(drop->GetDropListRect(), t_paintBounds))
    drop->PaintDropList(canvas);
}

// Returns null when the window cannot be locked or has no area. Everything after the lock goes
// through keep, not the pointer passed in.
std::unique_ptr<gfx::Bitmap> CHeadlessBackend::RenderWindow(CDlgBase* pDlg) {
  auto keep = DuiSystem::LockDialog(pDlg);
  if (!keep) return nullptr;
  CRect rc = keep->GetWindowRect();
  if (rc.Width() <= 0 || rc.Height() <= 0) return nullptr;
  auto bmp = std::make_unique<gfx::Bitmap>(rc.Width(), rc.Height());
  auto canvas = gfx::MakeCairoCanvas(*bmp);
  keep->Paint(*canvas);
  return bmp;
}
