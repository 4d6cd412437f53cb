// Another program on the X display that owns the clipboard: what it holds
// is what Ctrl+V pastes into the program under test.
#pragma once

#include <atomic>
#include <string>
#include <thread>

class CXClipboard {
 public:
  // Takes the clipboard with the text; false without a display.
  bool Offer(const std::string& text);
  ~CXClipboard();

 private:
  void Serve();
  void* m_display = nullptr;
  unsigned long m_window = 0;
  std::string m_text;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};
