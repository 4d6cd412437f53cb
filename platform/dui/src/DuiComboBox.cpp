/*
 * Implements a combo box that is either a pure drop list (read-only) or an editable field with a
 * list. The items, the selected and hot indexes, the text and the edit state share m_mutex, which
 * is released before any call that locks again or repaints. Calls from the program, such as
 * SetSelectItem, change the state without queuing an event. Choices made with the keyboard go
 * through ApplySelect, which also queues MSG_COMBO_SELECT; edits to the text queue
 * MSG_EDIT_CHANGE.
 */
#include "dui/DuiComboBox.h"

#include <cctype>

#include "DuiInternal.h"
#include "base/Trim.h"
#include "dui/DlgBase.h"
#include "dui/DuiKeys.h"

namespace {

// Letters typed this close together add up to one type-ahead prefix.
constexpr auto kTypeAheadPause = std::chrono::milliseconds(1000);

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (prefix.size() > text.size()) return false;
  // The casts to unsigned char matter: std::tolower is undefined for negative values, which bytes
  // above 127 become where char is signed.
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

}  // namespace

bool CDuiComboBox::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "readonly") {
    std::lock_guard lk(m_mutex);
    m_bReadOnly = DuiAttr::ParseBool(value);
    return true;
  }
  if (name == "drop-count" || name == "item-height") {
    // Values below 1 are raised to 1, so neither the number of rows nor their height can become
    // zero.
    std::lock_guard lk(m_mutex);
    (name == "drop-count" ? m_nDropCount : m_nItemHeight) = std::max(1, DuiAttr::ParseInt(value, 1));
    return true;
  }
  if (name == "value") {
    SetComboValue(std::string(base::Trim(value)));
    return true;
  }
  return CControlBaseFont::SetAttribute(name, value);
}

void CDuiComboBox::LoadChildNode(const DuiXmlNode& node) {
  if (node.tag != "item") return CControlBaseFont::LoadChildNode(node);
  Color clr = Color::Rgb(0, 0, 0);
  DuiAttr::ParseColor(node.Attr("crtext"), clr);
  // Missing attributes fall back in a chain: an item with just name="A" gets both the text and the
  // value "A".
  std::string text = node.Attr("text", node.Attr("name"));
  AddItem(text, node.Attr("value", text), node.Attr("desc"), clr);
}

int CDuiComboBox::AddItem(const std::string& strName, const std::string& strValue, const std::string& strDesc,
                          Color clrText) {
  int index;
  {
    std::lock_guard lk(m_mutex);
    m_items.push_back({strName, strValue, strDesc, clrText});
    // Taken under the same lock as the insertion, so an item added by another thread cannot shift
    // the index returned.
    index = int(m_items.size()) - 1;
  }
  UpdateControl();
  return index;
}

void CDuiComboBox::ClearItems() {
  {
    std::lock_guard lk(m_mutex);
    m_items.clear();
    // Both indexes go with the items, so neither points into the emptied list. The text in the box
    // stays.
    m_nSelect = -1;
    m_nHot = -1;
  }
  UpdateControl();
}

int CDuiComboBox::GetItemCount() const {
  std::lock_guard lk(m_mutex);
  return int(m_items.size());
}

bool CDuiComboBox::GetItem(int index, DuiComboItem& out) const {
  std::lock_guard lk(m_mutex);
  if (index < 0 || index >= int(m_items.size())) return false;
  out = m_items[size_t(index)];
  return true;
}

void CDuiComboBox::SetComboValue(const std::string& value) {
  {
    std::lock_guard lk(m_mutex);
    // A value that no item has leaves nothing selected but keeps the old text. Of items with equal
    // values the first wins.
    m_nSelect = -1;
    for (size_t i = 0; i < m_items.size(); ++i) {
      if (m_items[i].value == value) {
        m_nSelect = int(i);
        m_strTitle = m_items[i].name;
        m_edit.Reset(m_strTitle);
        break;
      }
    }
  }
  UpdateControl();
}

std::string CDuiComboBox::GetComboValue() const {
  std::lock_guard lk(m_mutex);
  if (m_nSelect < 0 || m_nSelect >= int(m_items.size())) return "";
  return m_items[size_t(m_nSelect)].value;
}

void CDuiComboBox::SetSelectItem(int index) {
  {
    std::lock_guard lk(m_mutex);
    // Any index out of range, -1 included, clears the selection and leaves the text alone.
    if (index < 0 || index >= int(m_items.size())) {
      m_nSelect = -1;
    } else {
      m_nSelect = index;
      m_strTitle = m_items[size_t(index)].name;
      m_edit.Reset(m_strTitle);
    }
  }
  UpdateControl();
}

int CDuiComboBox::GetSelectItem() const {
  std::lock_guard lk(m_mutex);
  return m_nSelect;
}

void CDuiComboBox::SetTitle(const std::string& title) {
  {
    std::lock_guard lk(m_mutex);
    // Changes the text alone: m_nSelect stays, so GetComboValue still returns the value of the
    // item selected before.
    m_strTitle = title;
    m_edit.Reset(title);
  }
  UpdateControl();
}

std::string CDuiComboBox::GetEditText() const { return GetTitle(); }

BOOL CDuiComboBox::GetReadOnly() const {
  std::lock_guard lk(m_mutex);
  return m_bReadOnly;
}

void CDuiComboBox::RefreshDropList() { UpdateControl(); }

void CDuiComboBox::EndEditIfClosed() {
  std::lock_guard lk(m_mutex);
  if (!m_bDropOpen) m_bEditing = false;
}

BOOL CDuiComboBox::IsDropListOpen() const {
  std::lock_guard lk(m_mutex);
  return m_bDropOpen;
}

BOOL CDuiComboBox::IsEditing() const {
  std::lock_guard lk(m_mutex);
  return m_bEditing;
}

int CDuiComboBox::GetDropHotItem() const {
  std::lock_guard lk(m_mutex);
  return m_bDropOpen ? m_nHot : -1;
}

gfx::RectF CDuiComboBox::TextBox(const CRect& rc) const {
  // The arrow is a square of at most 20 pixels, with 4 pixels kept free on both sides of the text.
  // A box 100 wide and 24 high gives text from 4 to 76 and the arrow from 80.
  const float arrow = float(std::min(rc.Height(), 20));
  return {rc.left + 4.0f, float(rc.top), rc.Width() - arrow - 8, float(rc.Height())};
}

bool CDuiComboBox::ApplySelect(int index, std::vector<DuiEvent>& events) {
  {
    std::lock_guard lk(m_mutex);
    // Checked again under the lock, because the list may have changed since the index was worked
    // out.
    if (index < 0 || index >= int(m_items.size())) return false;
    m_nSelect = index;
    m_strTitle = m_items[size_t(index)].name;
    m_edit.Reset(m_strTitle);
    m_bDropOpen = false;
    m_bEditing = false;
  }
  UpdateControl();
  events.push_back({MSG_COMBO_SELECT, WPARAM(index), 0});
  return true;
}

int CDuiComboBox::FindPrefix(const std::string& prefix) const {
  std::lock_guard lk(m_mutex);
  // An empty prefix would match the first item, so it counts as no match.
  if (prefix.empty()) return -1;
  for (size_t i = 0; i < m_items.size(); ++i)
    if (StartsWithNoCase(m_items[i].name, prefix)) return int(i);
  return -1;
}

bool CDuiComboBox::Step(int delta, std::vector<DuiEvent>& events) {
  int from, count;
  bool open;
  {
    std::lock_guard lk(m_mutex);
    open = m_bDropOpen;
    from = open ? m_nHot : m_nSelect;
    count = int(m_items.size());
  }
  // Must come before the clamp, whose upper bound would be -1 for an empty list, and std::clamp is
  // undefined when the bounds cross.
  if (count == 0) return false;
  // With five items, a step of 10 from item 3 stops at 4. With no current item, a step down starts
  // at the first and a step up at the last.
  const int to = from < 0 ? (delta > 0 ? 0 : count - 1) : std::clamp(from + delta, 0, count - 1);
  // An open list just moves its highlight; the selection waits for Return or a click. A closed one
  // selects at once.
  if (open) {
    SetHot(to);
    return true;
  }
  // At either end the index does not move, so holding an arrow key down queues no repeated
  // MSG_COMBO_SELECT.
  return to != from && ApplySelect(to, events);
}

void CDuiComboBox::OnPlatformClick(int x, int, std::vector<DuiEvent>& events) {
  // An editable box's field takes the caret; its button (or a drop list's
  // whole box) opens and closes the list.
  CRect rc = GetRect();
  if (GetReadOnly() || x >= rc.right - DropButtonWidth(rc)) ToggleDropList();
  events.push_back({MSG_BUTTON_UP, 0, 0});
}

void CDuiComboBox::OnLButtonDown(const DuiInput& in, std::vector<DuiEvent>& events) {
  // Only an editable box's field takes the caret.
  const CRect rc = GetRect();
  // A press on the button part does nothing here; OnPlatformClick toggles the list for it.
  if (!GetReadOnly() && in.x < rc.right - DropButtonWidth(rc)) CDuiLineField::OnLButtonDown(in, events);
}

bool CDuiComboBox::OnKeyDown(const DuiInput& in, std::vector<DuiEvent>& events) {
  const bool open = IsDropListOpen(), readOnly = GetReadOnly();
  const int page = std::max(1, GetDropVisibleCount());
  // Tested before the switch, where Alt with an arrow would be taken as a plain step.
  if (in.key == DuiKey::F4 || (in.Alt() && (in.key == DuiKey::Up || in.key == DuiKey::Down))) {
    ToggleDropList();
    return true;
  }
  switch (in.key) {
    case DuiKey::Up:
    case DuiKey::Down:
      // The result is ignored on purpose of the return below: an arrow key counts as taken even
      // when the selection cannot move.
      Step(in.key == DuiKey::Up ? -1 : 1, events);
      return true;
    case DuiKey::PageUp:
      if (!open && !readOnly) return false;
      Step(-page, events);
      return true;
    case DuiKey::PageDown:
      if (!open && !readOnly) return false;
      Step(page, events);
      return true;
    case DuiKey::Escape:
      if (!open) return false;
      CloseDropList();
      return true;
    case DuiKey::Return: {
      if (!open) return false;
      const int hot = GetDropHotItem();
      // With no highlighted item, or one that has gone meanwhile, Return still closes the list,
      // without an event.
      if (hot < 0 || !ApplySelect(hot, events)) CloseDropList();
      return true;
    }
    default: break;
  }
  if (readOnly) {
    if (in.key == DuiKey::Home || in.key == DuiKey::End) {
      Step(in.key == DuiKey::Home ? -GetItemCount() : GetItemCount(), events);
      return true;
    }
    return false;
  }
  bool changed;
  {
    std::lock_guard lk(m_mutex);
    // Keys that just move the caret are taken too, so the old text is kept to tell whether
    // MSG_EDIT_CHANGE is due.
    const std::string before = m_strTitle;
    if (!m_edit.Key(m_strTitle, in.key, in.Shift(), in.Ctrl(), false)) return false;
    m_bEditing = true;
    changed = m_strTitle != before;
  }
  UpdateControl();
  if (changed) events.push_back({MSG_EDIT_CHANGE, 0, 0});
  return true;
}

bool CDuiComboBox::OnTextInput(const std::string& text, std::vector<DuiEvent>& events) {
  if (GetReadOnly()) {
    const auto now = std::chrono::steady_clock::now();
    std::string prefix;
    {
      std::lock_guard lk(m_mutex);
      // "s" and then "h" within a second search for "sh"; after a longer pause "h" starts a new
      // prefix.
      if (now - m_lastTyped > kTypeAheadPause) m_strTyped.clear();
      m_strTyped += text;
      m_lastTyped = now;
      prefix = m_strTyped;
    }
    const int found = FindPrefix(prefix);
    // Input without a match is still taken, and it stays in the prefix until the pause runs out.
    if (found < 0) return true;
    if (IsDropListOpen())
      SetHot(found);
    else if (found != GetSelectItem())
      ApplySelect(found, events);
    return true;
  }
  std::string typed;
  {
    std::lock_guard lk(m_mutex);
    m_edit.Insert(m_strTitle, text);
    m_bEditing = true;
    // Copied out because FindPrefix locks m_mutex itself and so runs after this block.
    typed = m_strTitle;
  }
  // An open list shows the first item that begins with what is in the box.
  if (IsDropListOpen()) SetHot(FindPrefix(typed));
  UpdateControl();
  events.push_back({MSG_EDIT_CHANGE, 0, 0});
  return true;
}

void CDuiComboBox::OnComposition(const std::string& text) {
  {
    std::lock_guard lk(m_mutex);
    if (m_bReadOnly) return;
    // Unfinished input is kept apart from m_strTitle and queues no event; the finished text
    // arrives through OnTextInput.
    m_edit.composition = text;
  }
  UpdateControl();
}

bool CDuiComboBox::OnCopy(bool bCut, std::string& text, std::vector<DuiEvent>& events) {
  {
    std::lock_guard lk(m_mutex);
    if (m_bReadOnly) return false;
    // Read before the cut erases the selection.
    text = m_edit.Selected(m_strTitle);
    if (bCut) {
      m_edit.EraseSelection(m_strTitle);
      m_bEditing = true;
    }
  }
  UpdateControl();
  if (bCut && !text.empty()) events.push_back({MSG_EDIT_CHANGE, 0, 0});
  return true;
}

DuiCursor CDuiComboBox::GetCursor(int x, int) const {
  const CRect rc = GetRect();
  if (!IsEnabledForInput()) return DuiCursor::Arrow;
  return GetReadOnly() || x >= rc.right - DropButtonWidth(rc) ? DuiCursor::Hand : DuiCursor::IBeam;
}
