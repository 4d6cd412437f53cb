#include "dui/LayoutListener.h"

#include <map>
#include <mutex>

#include "LayoutListeners.h"

namespace {

struct stuListener {
  std::function<void(int, int)> tell;
  int width = -1, height = -1;  // the size it heard last
};

// Held while a listener is told, so that removing one waits for the call in flight.
std::mutex g_mutex;
std::map<CDlgBase*, stuListener> g_listeners;  // under g_mutex

}  // namespace

void SetLayoutListener(CDlgBase* pDlg, std::function<void(int width, int height)> listener) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (listener)
    g_listeners[pDlg] = stuListener{std::move(listener)};
  else
    g_listeners.erase(pDlg);
}

namespace DuiInternal {

void TellLaidOut(CDlgBase* pDlg, int width, int height) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_listeners.find(pDlg);
  if (it == g_listeners.end() || (it->second.width == width && it->second.height == height)) return;
  it->second.width = width;
  it->second.height = height;
  it->second.tell(width, height);
}

void ForgetLayoutListener(CDlgBase* pDlg) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_listeners.erase(pDlg);
}

}  // namespace DuiInternal
