/*
 * Backs a text box: the title string is the text, and an edit state beside it holds the caret, the
 * selection anchor and the composition text. Typing, keys and cuts change title and edit state
 * together under m_mutex, then call UpdateControl once the lock is released. The input handlers
 * sit on top of these methods and queue MSG_EDIT_CHANGE for the caller; a title set through
 * SetTitle queues nothing.
 */
#include "dui/DuiEdit.h"

#include <algorithm>

#include "DuiInternal.h"
#include "Utf8.h"
#include "dui/DlgBase.h"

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

void CDuiEdit::SetTitle(const std::string& title) {
  {
    std::lock_guard lk(m_mutex);
    m_strTitle = title;
    // Done under the same lock as the title, because caret and anchor are offsets into that string
    // and must not be read against another one.
    m_edit.Reset(title);
  }
  UpdateControl();
}

bool CDuiEdit::ApplyTyping(const std::string& text, bool bReplace) {
  {
    std::lock_guard lk(m_mutex);
    if (m_bReadOnly) return false;
    if (bReplace) {
      // Stretches the selection over the whole title before the insert. Both ends are byte
      // offsets, so the end is size() and not a character count.
      m_edit.anchor = 0;
      m_edit.caret = m_strTitle.size();
    }
    m_edit.Insert(m_strTitle, text);
  }
  UpdateControl();
  return true;
}

bool CDuiEdit::ApplyEditKey(UINT key, bool bShift, bool bCtrl) {
  {
    std::lock_guard lk(m_mutex);
    if (!m_edit.Key(m_strTitle, key, bShift, bCtrl, m_bReadOnly)) return false;
  }
  UpdateControl();
  return true;
}

std::string CDuiEdit::GetCopyText() const {
  std::lock_guard lk(m_mutex);
  return m_bPassword ? std::string() : m_edit.Selected(m_strTitle);
}

std::string CDuiEdit::CutSelection() {
  std::string cut;
  {
    std::lock_guard lk(m_mutex);
    // A read-only text can still be copied, but not cut; a password allows neither.
    if (m_bPassword || m_bReadOnly) return {};
    cut = m_edit.Selected(m_strTitle);
    m_edit.EraseSelection(m_strTitle);
  }
  UpdateControl();
  return cut;
}

int CDuiEdit::GetCaret() const {
  std::lock_guard lk(m_mutex);
  // Callers get characters, not bytes: behind a single two-byte letter the stored offset is 2 and
  // the result 1.
  return Utf8::CharCount(m_strTitle, m_edit.caret);
}

int CDuiEdit::GetSelectionAnchor() const {
  std::lock_guard lk(m_mutex);
  return Utf8::CharCount(m_strTitle, m_edit.anchor);
}

void CDuiEdit::SetComposition(const std::string& text) {
  {
    std::lock_guard lk(m_mutex);
    m_edit.composition = text;
  }
  UpdateControl();
}

gfx::RectF CDuiEdit::TextBox(const CRect& rc) const {
  return {rc.left + 4.0f, float(rc.top), rc.Width() - 8.0f, float(rc.Height())};
}

void CDuiEdit::OnLButtonDblClk(const DuiInput&, std::vector<DuiEvent>&) { ApplyEditKey('A', false, true); }

bool CDuiEdit::OnKeyDown(const DuiInput& in, std::vector<DuiEvent>& events) {
  // A key may be handled and only move the caret, so the text itself decides whether a change is
  // reported.
  const std::string before = GetTitle();
  if (!ApplyEditKey(in.key, in.Shift(), in.Ctrl())) return false;
  if (GetTitle() != before) events.push_back({MSG_EDIT_CHANGE, 0, 0});
  return true;
}

bool CDuiEdit::AcceptsText() const { return !GetReadOnly(); }

bool CDuiEdit::OnTextInput(const std::string& text, std::vector<DuiEvent>& events) {
  if (!ApplyTyping(text, false)) return false;
  events.push_back({MSG_EDIT_CHANGE, 0, 0});
  return true;
}

bool CDuiEdit::OnCopy(bool bCut, std::string& text, std::vector<DuiEvent>& events) {
  text = bCut ? CutSelection() : GetCopyText();
  // An empty cut means that nothing was removed, so no change is reported.
  if (bCut && !text.empty()) events.push_back({MSG_EDIT_CHANGE, 0, 0});
  return true;
}

DuiCursor CDuiEdit::GetCursor(int, int) const { return DuiCursor::IBeam; }
