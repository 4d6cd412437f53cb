/*
 * Keeps one highlight in a popup menu, moved by pointer or keys, and turns Enter or Space into a
 * click on the highlighted item. The panel holds the highlight; items report the pointer to it and
 * ask it, while drawing, whether they are hot. Key handling builds a fresh list of items that are
 * shown and enabled, so stepping passes over the others.
 */
#include "MenuItems.h"

#include "DuiInternal.h"
#include "dui/DuiKeys.h"

std::vector<CDuiMenuItem*> CDuiMenuPanel::Items() const {
  std::vector<CDuiMenuItem*> items;
  for (const auto& c : GetChildren())
    if (auto* item = dynamic_cast<CDuiMenuItem*>(c.get())) items.push_back(item);
  return items;
}

void CDuiMenuPanel::SetHot(const CDuiMenuItem* item) {
  {
    // The lock ends before UpdateControl, so the repaint is requested without m_mutex held; IsHot
    // takes the same mutex.
    std::lock_guard lk(m_mutex);
    if (m_hot == item) return;
    m_hot = item;
  }
  UpdateControl();
}

bool CDuiMenuPanel::IsHot(const CDuiMenuItem* item) const {
  std::lock_guard lk(m_mutex);
  return item != nullptr && m_hot == item;
}

bool CDuiMenuPanel::OnKeyDown(const DuiInput& in, std::vector<DuiEvent>&) {
  std::vector<CDuiMenuItem*> items;
  for (CDuiMenuItem* item : Items())
    if (item->IsShownOnScreen() && item->IsEnabledForInput()) items.push_back(item);
  if (items.empty()) return false;
  // Stays -1 when the highlight is on none of the listed items, for instance on a disabled one.
  int at = -1;
  for (size_t i = 0; i < items.size(); ++i)
    if (IsHot(items[i])) at = int(i);
  const int n = int(items.size());
  switch (in.key) {
    case DuiKey::Up:
      // Adding n before the modulo keeps the index from going negative: with three items, Up from
      // 0 gives (0 + 3 - 1) % 3 = 2. With no highlight, Up starts at the last item and Down at the
      // first.
      SetHot(items[size_t(at < 0 ? n - 1 : (at + n - 1) % n)]);
      return true;
    case DuiKey::Down:
      SetHot(items[size_t(at < 0 ? 0 : (at + 1) % n)]);
      return true;
    case DuiKey::Home:
      SetHot(items.front());
      return true;
    case DuiKey::End:
      SetHot(items.back());
      return true;
    case DuiKey::Return:
    case DuiKey::Space: {
      // With nothing highlighted the key still counts as handled.
      if (at < 0) return true;
      CDuiMenuItem* item = items[size_t(at)];
      const CRect rc = item->GetRect();
      std::vector<DuiEvent> chosen;
      item->OnPlatformClick((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, chosen);
      for (const auto& ev : chosen) DuiInternal::PostControlEvent(item, ev);
      return true;
    }
    default:
      return false;
  }
}

CDuiMenuPanel* CDuiMenuItem::Panel() const {
  return dynamic_cast<CDuiMenuPanel*>(GetParentControl());
}

void CDuiMenuItem::OnMouseMove(const DuiInput&) {
  if (CDuiMenuPanel* panel = Panel()) panel->SetHot(this);
}

void CDuiMenuItem::OnMouseLeave() {
  CDuiMenuPanel* panel = Panel();
  // The check matters when another item has already taken the highlight: a late leave must not
  // clear it.
  if (panel && panel->IsHot(this)) panel->SetHot(nullptr);
}

void CDuiMenuItem::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  const bool enabled = IsEnabledForInput();
  const CDuiMenuPanel* panel = Panel();
  const bool hot = enabled && panel != nullptr && panel->IsHot(this);
  TextSnapshot t = SnapshotText();
  if (hot)
    canvas.FillRect(gfx::Brush::Solid(Color::Rgb(0x2B, 0x6F, 0xD6)), DuiInternal::ToRectF(rc));
  t.format.h = gfx::HAlign::Left;
  t.format.v = gfx::VAlign::Middle;
  const Color text = !enabled ? Color::Rgb(0xA0, 0xA4, 0xAB)
                     : hot    ? Color::Rgb(255, 255, 255)
                              : t.color;
  canvas.DrawText(t.title, t.font,
                  {rc.left + 12.0f, float(rc.top), rc.Width() - 16.0f, float(rc.Height())},
                  t.format, text);
}
