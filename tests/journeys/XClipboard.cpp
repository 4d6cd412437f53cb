/*
 * Takes ownership of the X clipboard with a tiny window that is never mapped, then serves paste
 * requests from a background thread. X keeps no copy of the text: the owner must answer each
 * request itself, so the object has to live as long as pasting should work. Offer sets up display,
 * text and window before the thread starts, and the destructor joins the thread before freeing
 * them.
 */
#include "XClipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>

bool CXClipboard::Offer(const std::string& text) {
  // One offer per object; a second call is refused.
  if (m_display != nullptr) return false;
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return false;
  m_display = d;
  m_text = text;
  m_window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False), m_window, CurrentTime);
  XSync(d, False);
  // Ownership is confirmed by asking the server. On failure no thread starts, and the destructor
  // still frees the window and display.
  if (XGetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False)) != m_window) return false;
  m_thread = std::thread([this] { Serve(); });
  return true;
}

// Answers the requests for the text as UTF-8 (or plain string) and for the
// list of targets, until it is destroyed.
void CXClipboard::Serve() {
  auto* d = static_cast<Display*>(m_display);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False), targets = XInternAtom(d, "TARGETS", False);
  pollfd pfd{ConnectionNumber(d), POLLIN, 0};
  while (!m_stop.load()) {
    // XPending comes first because events already read into Xlib's queue would not wake poll. The
    // 50 ms limit lets the loop notice m_stop.
    if (XPending(d) == 0) {
      poll(&pfd, 1, 50);
      continue;
    }
    XEvent ev;
    XNextEvent(d, &ev);
    if (ev.type != SelectionRequest) continue;
    const XSelectionRequestEvent& req = ev.xselectionrequest;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = req.display;
    reply.requestor = req.requestor;
    reply.selection = req.selection;
    reply.target = req.target;
    reply.time = req.time;
    // Old requestors may name no property; the convention is then to use the target's name.
    reply.property = req.property == None ? req.target : req.property;
    if (req.target == targets) {
      // Format 32 data is passed to Xlib as an array of longs, which is what Atom is, even where a
      // long has 64 bits.
      const Atom offered[] = {targets, utf8, XA_STRING};
      XChangeProperty(d, req.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 3);
    } else if (req.target == utf8 || req.target == XA_STRING) {
      XChangeProperty(d, req.requestor, reply.property, req.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(m_text.data()), static_cast<int>(m_text.size()));
    } else {
      // None tells the requestor that this format is refused; the reply still goes out, so it need
      // not wait in vain.
      reply.property = None;
    }
    XSendEvent(d, req.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    XFlush(d);
  }
}

CXClipboard::~CXClipboard() {
  // Stop and join first: Serve uses the display until it returns.
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  if (m_display != nullptr) {
    auto* d = static_cast<Display*>(m_display);
    if (m_window != 0) XDestroyWindow(d, m_window);
    XCloseDisplay(d);
  }
}
