/*
 * Keeps the tree of controls and what they share: attributes, placement, visibility, hit testing,
 * painting and captions. Layout runs from the top down and stores each control's rectangle in
 * window coordinates, which hit tests, damage and painting then read. A change of state ends in
 * UpdateControl or Damage, which hands the dialog the area to repaint. Each control guards its own
 * fields with m_mutex and releases it before it calls the dialog or walks its children, since
 * those calls take locks of their own.
 */
#include "dui/ControlBase.h"

#include <algorithm>

#include "DuiInternal.h"
#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "base/Trim.h"

// Turns one coordinate into a window position along one axis. Between 100 and 300, "10" gives 110,
// "-10" gives 290, "|-20" gives 180 and "50%" gives 200.
int DuiPosItem::Resolve(int begin, int end) const {
  switch (ref) {
    case Ref::Begin: return begin + value;
    case Ref::End: return end - value;
    case Ref::Center: return (begin + end) / 2 + value;
    case Ref::Percent: return begin + (end - begin) * value / 100;
  }
  return begin;
}

// A leading minus means a distance from the far edge, not a negative number; "--5" is thus 5
// beyond that edge. Prefix and percent sign do not combine: "-50%" is refused. On failure `out`
// may already be partly written, so the caller passes a scratch item.
static bool ParsePosItem(std::string t, DuiPosItem& out) {
  t = std::string(base::Trim(t));
  if (t.empty()) return false;
  out.ref = DuiPosItem::Ref::Begin;
  if (t[0] == '|') {
    out.ref = DuiPosItem::Ref::Center;
    t.erase(0, 1);
  } else if (t[0] == '-') {
    out.ref = DuiPosItem::Ref::End;
    t.erase(0, 1);
  } else if (t.back() == '%') {
    out.ref = DuiPosItem::Ref::Percent;
    t.pop_back();
  }
  t = std::string(base::Trim(t));
  if (t.empty() || t.find_first_not_of("-0123456789") != std::string::npos) return false;
  out.value = DuiAttr::ParseInt(t);
  return true;
}

// Accepts two items (left, top) or four (left, top, right, bottom). An empty part, as after a
// trailing comma, fails the whole text, and `out` then keeps its former value.
bool DuiPosition::Parse(const std::string& text, DuiPosition& out) {
  DuiPosition p;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // The count is tested first, so a fifth part never reaches past the item array.
    if (p.count == 4 || !ParsePosItem(part, p.item[p.count])) return false;
    ++p.count;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (p.count != 2 && p.count != 4) return false;
  // Width and height come from attributes of their own, which may have been set before the
  // position, so they are carried over.
  p.width = out.width;
  p.height = out.height;
  out = p;
  return true;
}

// Without a parsed position the control fills its parent. Four items in a parent of 200 by 100,
// "10,10,-10,-10", give 10, 10, 190, 90. Two items take the size from width and height, where a
// negative one counts as 0.
CRect DuiPosition::Resolve(const CRect& parent) const {
  if (count == 0) return parent;
  CRect rc;
  rc.left = item[0].Resolve(parent.left, parent.right);
  rc.top = item[1].Resolve(parent.top, parent.bottom);
  if (count == 4) {
    rc.right = item[2].Resolve(parent.left, parent.right);
    rc.bottom = item[3].Resolve(parent.top, parent.bottom);
  } else {
    rc.right = rc.left + std::max(width, 0);
    rc.bottom = rc.top + std::max(height, 0);
  }
  // A parent too small for its margins would turn the rectangle inside out; it collapses to
  // nothing at its left or top edge instead.
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

CControlBase::CControlBase(CDlgBase* pParentDlg, CDuiObject* pParent)
    : m_pParentDlg(pParentDlg), m_pParent(pParent) {}

CControlBase::~CControlBase() = default;

CDlgBase* CControlBase::GetOwnerDialog() const {
  std::lock_guard lk(m_mutex);
  return m_pParentDlg;
}

CDuiObject* CControlBase::GetParentObject() const {
  std::lock_guard lk(m_mutex);
  return m_pParent;
}

CControlBase* CControlBase::GetParentControl() const {
  return dynamic_cast<CControlBase*>(GetParentObject());
}

// Passes the dialog on to the whole subtree. The children are copied first, and the shared
// pointers keep them alive while the recursion runs without this control's lock.
void CControlBase::SetOwnerDialog(CDlgBase* pDlg) {
  std::vector<std::shared_ptr<CControlBase>> children;
  {
    std::lock_guard lk(m_mutex);
    m_pParentDlg = pDlg;
    children = m_children;
  }
  for (auto& c : children) c->SetOwnerDialog(pDlg);
}

void CControlBase::SetParentObject(CDuiObject* pParent) {
  std::lock_guard lk(m_mutex);
  m_pParent = pParent;
}

bool CControlBase::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "pos") {
    SetPositionText(value);
  } else if (name == "tip") {
    std::lock_guard lk(m_mutex);
    m_strTip = value;
  } else if (name == "width" || name == "height") {
    std::lock_guard lk(m_mutex);
    (name == "width" ? m_pos.width : m_pos.height) = DuiAttr::ParseInt(value, -1);
  } else if (name == "visible" || name == "show") {
    SetVisible(DuiAttr::ParseBool(value));
  } else if (name == "disable") {
    SetDisable(DuiAttr::ParseBool(value));
  } else if (name == "crbk" || name == "crback") {
    std::lock_guard lk(m_mutex);
    DuiAttr::ParseColor(value, m_clrBack);
  } else if (name == "crframe") {
    std::lock_guard lk(m_mutex);
    DuiAttr::ParseColor(value, m_clrFrame);
  } else if (name == "image" || name == "skin" || name == "img") {
    std::string image(base::Trim(value));
    std::lock_guard lk(m_mutex);
    // The same picture set again needs no frame.
    if (image == m_strImage) return true;
    m_strImage = std::move(image);
  } else {
    // Names not known here go to the base class, whose answer is returned without asking for a
    // repaint.
    return CDuiObject::SetAttribute(name, value);
  }
  UpdateControl();
  return true;
}

// Uses Damage directly, because UpdateControl skips a control that is out of sight, as this one is
// once hidden. The coming-into-view call goes out only when every ancestor is visible too.
void CControlBase::SetVisible(BOOL bVisible) {
  {
    std::lock_guard lk(m_mutex);
    if (m_bVisible == (bVisible != 0)) return;
    m_bVisible = bVisible != 0;
  }
  // Hidden, it leaves its place to what lies beneath.
  Damage();
  if (bVisible && IsVisibleInTree()) CameIntoView(*this);
}

// Tells a control before its children and passes over hidden children with all that lies under
// them.
void CControlBase::CameIntoView(CControlBase& control) {
  control.OnCameIntoView();
  for (const auto& child : control.GetChildren())
    if (child->GetVisible()) CameIntoView(*child);
}

BOOL CControlBase::GetVisible() const {
  std::lock_guard lk(m_mutex);
  return m_bVisible;
}

void CControlBase::SetDisable(BOOL bDisable) {
  {
    std::lock_guard lk(m_mutex);
    m_bDisable = bDisable != 0;
  }
  UpdateControl();
}

BOOL CControlBase::GetDisable() const {
  std::lock_guard lk(m_mutex);
  return m_bDisable;
}

// Walks up until the parent is no longer a control; one hidden ancestor hides everything below it.
bool CControlBase::IsVisibleInTree() const {
  for (const CControlBase* c = this; c; c = c->GetParentControl())
    if (!c->GetVisible()) return false;
  return true;
}

bool CControlBase::IsShownOnScreen() const {
  if (!IsVisibleInTree()) return false;
  CDlgBase* dlg = GetOwnerDialog();
  return dlg && dlg->IsWindowVisible();
}

bool CControlBase::IsEnabledForInput() const {
  for (const CControlBase* c = this; c; c = c->GetParentControl())
    if (c->GetDisable()) return false;
  return true;
}

void CControlBase::SetPositionText(const std::string& pos) {
  std::lock_guard lk(m_mutex);
  m_strPos = pos;
  // A text that does not parse leaves the former placement in force, though GetPositionText
  // returns the new text. The rectangle itself changes only at the next layout.
  DuiPosition::Parse(pos, m_pos);
}

std::string CControlBase::GetPositionText() const {
  std::lock_guard lk(m_mutex);
  return m_strPos;
}

CRect CControlBase::GetRect() const {
  std::lock_guard lk(m_mutex);
  return m_rc;
}

void CControlBase::SetRect(const CRect& rc) {
  std::lock_guard lk(m_mutex);
  m_rc = rc;
}

void CControlBase::UpdateControl(BOOL) {
  // A control out of sight (hidden, on a tab page not selected, in a window
  // not shown) changes nothing on the screen; showing it repaints it.
  if (IsShownOnScreen()) Damage();
}

void CControlBase::Damage() {
  CDlgBase* dlg = GetOwnerDialog();
  if (!dlg) return;
  // A control not laid out yet has no place: its first layout damages it.
  dlg->InvalidateRect(GetRect());
  // An open panel (a list, a calendar) draws outside its control.
  if (auto* drop = dynamic_cast<CDuiDropDown*>(this)) dlg->InvalidateRect(drop->GetDropListRect());
}

// Returns the topmost visible control at the point, or null outside this one. A child is found
// only where it lies inside its parent. HitsSelfAt lets a control claim a point before its
// children are asked.
CControlBase* CControlBase::HitTest(int x, int y) {
  if (!GetVisible() || !GetRect().PtInRect(x, y)) return nullptr;
  if (HitsSelfAt(x, y)) return this;
  auto children = GetChildren();
  // Later children are painted over earlier ones.
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (CControlBase* hit = (*it)->HitTest(x, y)) return hit;
  return this;
}

void CControlBase::SetFocus() {
  if (CDlgBase* dlg = GetOwnerDialog()) dlg->SetFocusControl(this);
}

// The tree takes ownership of the control. One already held by a shared pointer joins that
// ownership, because a second, separate count would delete it twice. Adding the same child again
// does not list it twice.
void CControlBase::AddControl(CControlBase* pControl) {
  if (!pControl || pControl == this) return;
  std::shared_ptr<CControlBase> sp = pControl->weak_from_this().lock();
  if (!sp) sp.reset(pControl);
  pControl->SetParentObject(this);
  pControl->SetOwnerDialog(GetOwnerDialog());
  {
    std::lock_guard lk(m_mutex);
    if (std::find(m_children.begin(), m_children.end(), sp) == m_children.end()) m_children.push_back(sp);
  }
  ControlsChanged();
  UpdateControl();
}

// The local pointer keeps the control alive until it has been told that it leaves. If nobody else
// shares it, it is destroyed on return, so the caller must not use pControl after TRUE.
BOOL CControlBase::RemoveControl(CControlBase* pControl) {
  std::shared_ptr<CControlBase> removed;
  {
    std::lock_guard lk(m_mutex);
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [&](const auto& c) { return c.get() == pControl; });
    if (it == m_children.end()) return FALSE;
    removed = *it;
    m_children.erase(it);
  }
  ControlsChanged();
  Leave(*removed);
  UpdateControl();
  return TRUE;
}

void CControlBase::RemoveAllControls() {
  LeaveWindow();
  UpdateControl();
}

// Empties the list under the lock and tells the children afterwards, so whatever they call in
// reply already finds them gone.
void CControlBase::LeaveWindow() {
  std::vector<std::shared_ptr<CControlBase>> removed;
  {
    std::lock_guard lk(m_mutex);
    removed.swap(m_children);
  }
  if (!removed.empty()) ControlsChanged();
  for (const auto& child : removed) Leave(*child);
}

void CControlBase::ControlsChanged() const {
  if (CDlgBase* dlg = GetOwnerDialog()) dlg->ControlsChanged();
}

// Works from the bottom up: the control's own children are detached and told first, then the
// control. A removed control therefore comes out without its subtree.
void CControlBase::Leave(CControlBase& control) {
  control.LeaveWindow();
  control.OnLeaveWindow();
}

std::vector<std::shared_ptr<CControlBase>> CControlBase::GetChildren() const {
  std::lock_guard lk(m_mutex);
  return m_children;
}

std::vector<std::shared_ptr<CControlBase>> CControlBase::GetPaintChildren() const { return GetChildren(); }

// Direct children are checked before anything deeper, so a near control wins over a nested one of
// the same name. The pointer returned carries no ownership.
CControlBase* CControlBase::GetControl(const std::string& name) const {
  if (name.empty()) return nullptr;
  auto children = GetChildren();
  for (auto& c : children)
    if (c->GetName() == name) return c.get();
  for (auto& c : children)
    if (CControlBase* found = c->GetControl(name)) return found;
  return nullptr;
}

// Unlike the search by name, this goes through each child's subtree before the next child, so a
// nested control can win over a later direct child.
CControlBase* CControlBase::GetControl(UINT uID) const {
  auto children = GetChildren();
  for (auto& c : children) {
    if (c->GetID() == uID) return c.get();
    if (CControlBase* found = c->GetControl(uID)) return found;
  }
  return nullptr;
}

void CControlBase::LoadChildNode(const DuiXmlNode& node) {
  // These tags make no control: their children are attached to this one as if the wrapper were
  // absent.
  if (node.tag == "base" || node.tag == "body") {
    for (const auto& child : node.children) LoadChildNode(child);
    return;
  }
  CControlBase* c = DuiSystem::CreateControlByName(node.tag, GetOwnerDialog(), this);
  // A tag that yields no control is skipped together with everything nested in it.
  if (!c) return;
  // A check state goes last: a radio button needs its group to clear the others.
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& [k, v] : node.attrs)
      if ((k == "check" || k == "checked") == (pass == 1)) c->SetAttribute(k, DuiSystem::ExpandStringRefs(v));
  AddControl(c);
  for (const auto& child : node.children) c->LoadChildNode(child);
}

// Stores the new rectangle under the lock and reports damage after it. An unchanged place reports
// nothing, so repeated layouts cost no repaint.
CRect CControlBase::PlaceIn(const CRect& rcParent) {
  CRect rc, before;
  {
    std::lock_guard lk(m_mutex);
    before = m_rc;
    m_rc = m_pos.Resolve(rcParent);
    rc = m_rc;
  }
  // A control that moved or changed size leaves its old place and takes a new one.
  if (rc != before && GetVisible())
    if (CDlgBase* dlg = GetOwnerDialog()) {
      dlg->InvalidateRect(before);
      dlg->InvalidateRect(rc);
    }
  return rc;
}

void CControlBase::Layout(const CRect& rcParent) {
  // Children are placed within what GetChildArea returns, which need not be the control's whole
  // rectangle.
  CRect area = GetChildArea(PlaceIn(rcParent));
  for (auto& c : GetChildren()) c->Layout(area);
}

// Clips nest, so a child cannot draw outside its parent. Later children are painted over earlier
// ones, the reverse of the order HitTest searches. A control outside the area being painted is
// skipped with its whole subtree.
void CControlBase::Paint(gfx::Canvas& canvas) {
  if (!GetVisible()) return;
  CRect rc = GetRect();
  if (!CDuiDamage::Overlaps(rc, DuiInternal::PaintBounds())) return;
  canvas.Save();
  canvas.IntersectClip(gfx::RectF{float(rc.left), float(rc.top), float(rc.Width()), float(rc.Height())});
  DrawControl(canvas, rc);
  for (auto& c : GetPaintChildren()) c->Paint(canvas);
  canvas.Restore();
}

std::string CControlBase::GetTip() const {
  std::lock_guard lk(m_mutex);
  return m_strTip;
}

// ---- CControlBaseFont

bool CControlBaseFont::SetAttribute(const std::string& name, const std::string& value) {
  // The title is taken untrimmed, unlike the values below, so spaces in a caption survive.
  if (name == "title" || name == "text") {
    SetTitle(value);
    return true;
  }
  bool known = true;
  {
    std::lock_guard lk(m_mutex);
    std::string v = std::string(base::Trim(value));
    if (name == "crtext") {
      DuiAttr::ParseColor(v, m_clrText);
    } else if (name == "font") {
      m_strFont = v;
    } else if (name == "align" || name == "halign") {
      // An unknown word falls back to left here, and to middle for the vertical alignment.
      m_hAlign = v == "center" ? gfx::HAlign::Center : v == "right" ? gfx::HAlign::Right : gfx::HAlign::Left;
    } else if (name == "valign") {
      m_vAlign = v == "top" ? gfx::VAlign::Top : v == "bottom" ? gfx::VAlign::Bottom : gfx::VAlign::Middle;
    } else {
      known = false;
    }
  }
  // Must wait until the lock is released, as the base class takes m_mutex itself.
  if (!known) return CControlBase::SetAttribute(name, value);
  UpdateControl();
  return true;
}

void CControlBaseFont::SetTitle(const std::string& title) {
  {
    std::lock_guard lk(m_mutex);
    // A refresh sets every text again: one that shows the same needs no frame.
    if (m_strTitle == title) return;
    m_strTitle = title;
  }
  UpdateControl();
}

std::string CControlBaseFont::GetTitle() const {
  std::lock_guard lk(m_mutex);
  return m_strTitle;
}

void CControlBaseFont::SetTextColor(Color clr) {
  {
    std::lock_guard lk(m_mutex);
    if (m_clrText == clr) return;
    m_clrText = clr;
  }
  UpdateControl();
}

Color CControlBaseFont::GetTextColor() const {
  std::lock_guard lk(m_mutex);
  return m_clrText;
}

void CControlBaseFont::SetFont(const std::string& fontName) {
  {
    std::lock_guard lk(m_mutex);
    m_strFont = fontName;
  }
  UpdateControl();
}

std::string CControlBaseFont::GetFontName() const {
  std::lock_guard lk(m_mutex);
  return m_strFont;
}

// Copies everything a caption needs under one lock, so a change from another thread cannot mix old
// text with a new colour. The font is looked up by name after the lock is released, on each call,
// so a new font name takes effect at the next paint.
CControlBaseFont::TextSnapshot CControlBaseFont::SnapshotText() const {
  TextSnapshot s;
  std::string fontName;
  {
    std::lock_guard lk(m_mutex);
    s.title = m_strTitle;
    s.color = m_clrText;
    s.format.h = m_hAlign;
    s.format.v = m_vAlign;
    s.format.ellipsis = true;
    fontName = m_strFont;
  }
  s.font = DuiInternal::ResolveFont(fontName);
  return s;
}
