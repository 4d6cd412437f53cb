#include "dui/DuiComboBox.h"

#include "DuiInternal.h"
#include "base/Trim.h"

bool CDuiComboBox::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "readonly") {
    std::lock_guard lk(m_mutex);
    m_bReadOnly = DuiAttr::ParseBool(value);
    return true;
  }
  if (name == "drop-count" || name == "item-height") {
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
  std::string text = node.Attr("text", node.Attr("name"));
  AddItem(text, node.Attr("value", text), node.Attr("desc"), clr);
}

int CDuiComboBox::AddItem(const std::string& strName, const std::string& strValue, const std::string& strDesc,
                          Color clrText) {
  int index;
  {
    std::lock_guard lk(m_mutex);
    m_items.push_back({strName, strValue, strDesc, clrText});
    index = int(m_items.size()) - 1;
  }
  UpdateControl();
  return index;
}

void CDuiComboBox::ClearItems() {
  {
    std::lock_guard lk(m_mutex);
    m_items.clear();
    m_nSelect = -1;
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
    m_nSelect = -1;
    for (size_t i = 0; i < m_items.size(); ++i) {
      if (m_items[i].value == value) {
        m_nSelect = int(i);
        m_strTitle = m_items[i].name;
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
    if (index < 0 || index >= int(m_items.size())) {
      m_nSelect = -1;
    } else {
      m_nSelect = index;
      m_strTitle = m_items[size_t(index)].name;
    }
  }
  UpdateControl();
}

int CDuiComboBox::GetSelectItem() const {
  std::lock_guard lk(m_mutex);
  return m_nSelect;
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

void CDuiComboBox::OnPlatformClick(int x, int, std::vector<DuiEvent>& events) {
  // An editable box's field takes the caret; its button (or a drop list's
  // whole box) opens and closes the list.
  CRect rc = GetRect();
  if (GetReadOnly() || x >= rc.right - DropButtonWidth(rc)) ToggleDropList();
  events.push_back({MSG_BUTTON_UP, 0, 0});
}

bool CDuiComboBox::ApplySelect(int index, std::vector<DuiEvent>& events) {
  {
    std::lock_guard lk(m_mutex);
    if (index < 0 || index >= int(m_items.size())) return false;
    m_nSelect = index;
    m_strTitle = m_items[size_t(index)].name;
    m_bDropOpen = false;
    m_bEditing = false;
  }
  UpdateControl();
  events.push_back({MSG_COMBO_SELECT, WPARAM(index), 0});
  return true;
}

bool CDuiComboBox::ApplyTyping(const std::string& text, bool bReplace) {
  {
    std::lock_guard lk(m_mutex);
    if (m_bReadOnly) return false;
    m_bEditing = true;
    if (bReplace)
      m_strTitle = text;
    else
      m_strTitle += text;
  }
  UpdateControl();
  DuiInternal::PostControlEvent(this, DuiEvent{MSG_EDIT_CHANGE, 0, 0});
  return true;
}
