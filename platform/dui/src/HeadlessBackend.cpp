/*
 * Stands in for a desktop by keeping its state in memory: sounds, wait cursor, pointer and
 * clipboard are stored under m_mutex and read back through the getters. The screen size is set in
 * the constructor and not changed here, so GetScreenRect takes no lock.
 */
#include "dui/DuiBackend.h"

CHeadlessBackend::CHeadlessBackend(int screenWidth, int screenHeight) : m_width(screenWidth), m_height(screenHeight) {}

CRect CHeadlessBackend::GetScreenRect() const { return {0, 0, m_width, m_height}; }

// Nothing is on a screen: windows are painted only when a picture is asked for.
void CHeadlessBackend::OnWindowShown(CDlgBase*) {}
void CHeadlessBackend::OnWindowHidden(CDlgBase*) {}
void CHeadlessBackend::OnWindowRemoved(CDlgBase*) {}
void CHeadlessBackend::Invalidate(CDlgBase*) {}

// Adds the name to a growing list, repeats included; the second argument is ignored.
void CHeadlessBackend::PlaySound(const std::string& name, const std::string&) {
  std::lock_guard lk(m_mutex);
  m_played.push_back(name);
}

void CHeadlessBackend::SetWaitCursor(bool bWait) {
  std::lock_guard lk(m_mutex);
  m_bWait = bWait;
}

void CHeadlessBackend::WarpPointer(int screenX, int screenY) {
  std::lock_guard lk(m_mutex);
  m_pointer = {screenX, screenY};
}

void CHeadlessBackend::SetClipboardText(const std::string& text) {
  std::lock_guard lk(m_mutex);
  m_clipboard = text;
}

std::string CHeadlessBackend::GetClipboardText() {
  std::lock_guard lk(m_mutex);
  return m_clipboard;
}

bool CHeadlessBackend::IsWaitCursor() const {
  std::lock_guard lk(m_mutex);
  return m_bWait;
}

CPoint CHeadlessBackend::GetPointer() const {
  std::lock_guard lk(m_mutex);
  return m_pointer;
}

// Returns a copy, so the caller can walk it while more sounds are added.
std::vector<std::string> CHeadlessBackend::GetPlayedSounds() const {
  std::lock_guard lk(m_mutex);
  return m_played;
}
