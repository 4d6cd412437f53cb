#include "dui/DuiEdit.h"

#include <algorithm>

#include "DuiInternal.h"

bool CDuiEdit::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "password") {
    std::lock_guard lk(m_mutex);
    m_bPassword = DuiAttr::ParseBool(value);
  } else if (name == "readonly") {
    std::lock_guard lk(m_mutex);
    m_bReadOnly = DuiAttr::ParseBool(value);
  } else if (name == "prompt") {
    std::lock_guard lk(m_mutex);
    m_strPrompt = value;
  } else {
    return CControlBaseFont::SetAttribute(name, value);
  }
  UpdateControl();
  return true;
}

std::string CDuiEdit::GetShownEditText() const { return GetTitle(); }

BOOL CDuiEdit::GetReadOnly() const {
  std::lock_guard lk(m_mutex);
  return m_bReadOnly;
}

void CDuiEdit::SetReadOnly(BOOL bReadOnly) {
  std::lock_guard lk(m_mutex);
  m_bReadOnly = bReadOnly != 0;
}

BOOL CDuiEdit::IsPassword() const {
  std::lock_guard lk(m_mutex);
  return m_bPassword;
}

namespace {

size_t NextChar(const std::string& s, size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

size_t PrevChar(const std::string& s, size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return i;
}

int CharIndex(const std::string& s, size_t byte) {
  int n = 0;
  for (size_t i = 0; i < byte && i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

void CDuiEdit::SetTitle(const std::string& title) {
  {
    std::lock_guard lk(m_mutex);
    m_strTitle = title;
    m_nCaret = m_nAnchor = title.size();
  }
  UpdateControl();
}

bool CDuiEdit::ApplyTyping(const std::string& text, bool bReplace) {
  {
    std::lock_guard lk(m_mutex);
    if (m_bReadOnly) return false;
    if (bReplace) {
      m_strTitle = text;
      m_nCaret = text.size();
    } else {
      size_t from = std::min({m_nCaret, m_nAnchor, m_strTitle.size()});
      size_t to = std::min(std::max(m_nCaret, m_nAnchor), m_strTitle.size());
      m_strTitle.replace(from, to - from, text);
      m_nCaret = from + text.size();
    }
    m_nAnchor = m_nCaret;
    m_strComposition.clear();
  }
  UpdateControl();
  NotifyTextChanged();
  return true;
}

bool CDuiEdit::ApplyEditKey(UINT key, bool bShift, bool bCtrl) {
  constexpr UINT kBack = 8, kEnd = 35, kHome = 36, kLeft = 37, kRight = 39, kDelete = 46, kA = 65;
  bool changed = false;
  {
    std::lock_guard lk(m_mutex);
    const std::string& s = m_strTitle;
    m_nCaret = std::min(m_nCaret, s.size());
    m_nAnchor = std::min(m_nAnchor, s.size());
    bool selected = m_nCaret != m_nAnchor;
    size_t from = std::min(m_nCaret, m_nAnchor), to = std::max(m_nCaret, m_nAnchor);
    auto moveTo = [&](size_t pos) {
      m_nCaret = pos;
      if (!bShift) m_nAnchor = pos;
    };
    if (bCtrl && key == kA) {
      m_nAnchor = 0;
      m_nCaret = s.size();
    } else if (key == kHome) {
      moveTo(0);
    } else if (key == kEnd) {
      moveTo(s.size());
    } else if (key == kLeft) {
      moveTo(selected && !bShift ? from : PrevChar(s, m_nCaret));
    } else if (key == kRight) {
      moveTo(selected && !bShift ? to : NextChar(s, m_nCaret));
    } else if (key == kBack || key == kDelete) {
      if (m_bReadOnly) return true;
      if (!selected) {
        from = key == kBack ? PrevChar(s, m_nCaret) : m_nCaret;
        to = key == kBack ? m_nCaret : NextChar(s, m_nCaret);
      }
      m_strTitle.erase(from, to - from);
      m_nCaret = m_nAnchor = from;
      changed = true;
    } else {
      return false;
    }
  }
  UpdateControl();
  if (changed) NotifyTextChanged();
  return true;
}

std::string CDuiEdit::GetCopyText() const {
  std::lock_guard lk(m_mutex);
  if (m_bPassword) return {};
  size_t from = std::min({m_nCaret, m_nAnchor, m_strTitle.size()});
  size_t to = std::min(std::max(m_nCaret, m_nAnchor), m_strTitle.size());
  return m_strTitle.substr(from, to - from);
}

std::string CDuiEdit::CutSelection() {
  std::string cut;
  {
    std::lock_guard lk(m_mutex);
    if (m_bPassword || m_bReadOnly) return {};
    size_t from = std::min({m_nCaret, m_nAnchor, m_strTitle.size()});
    size_t to = std::min(std::max(m_nCaret, m_nAnchor), m_strTitle.size());
    cut = m_strTitle.substr(from, to - from);
    m_strTitle.erase(from, to - from);
    m_nCaret = m_nAnchor = from;
  }
  UpdateControl();
  if (!cut.empty()) NotifyTextChanged();
  return cut;
}

void CDuiEdit::NotifyTextChanged() {
  DuiInternal::PostControlEvent(this, DuiEvent{MSG_EDIT_CHANGE, 0, 0});
}

int CDuiEdit::GetCaret() const {
  std::lock_guard lk(m_mutex);
  return CharIndex(m_strTitle, m_nCaret);
}

int CDuiEdit::GetSelectionAnchor() const {
  std::lock_guard lk(m_mutex);
  return CharIndex(m_strTitle, m_nAnchor);
}

void CDuiEdit::SetComposition(const std::string& text) {
  {
    std::lock_guard lk(m_mutex);
    m_strComposition = text;
  }
  UpdateControl();
}
