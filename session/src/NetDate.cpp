/*
 * Other threads post events into one bounded queue, and a single worker thread takes them out in
 * order and hands each to the callback of its link number. m_mutex guards the queue, its byte
 * count, the flood flags, the callbacks and the run flags, and is released before a callback runs.
 * Posts are refused before Start has succeeded and again once Stop begins. A link whose post would
 * pass the bound loses its queued events and stays refused until its next connect or close.
 */
#include "session/NetDate.h"

#include <system_error>

#include "base/Trace.h"

namespace {

// What one queued event costs: the record, its packet and the queue's share.
std::size_t EventBytes(const stuLinkEvent& ev) {
  return sizeof(stuLinkEvent) + ev.packet.size() + 32;
}

}  // namespace

CNetDate::~CNetDate() { Stop(); }

bool CNetDate::Start() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_bRunning) return true;
  m_bStop = false;
  try {
    // The new thread blocks on m_mutex until Start returns. If it cannot be created, m_bRunning
    // stays false and Start may be tried again.
    m_thread = std::thread(&CNetDate::Run, this);
  } catch (const std::system_error&) {
    return false;
  }
  m_bRunning = true;
  return true;
}

void CNetDate::SetCallbacks(Callback manage, Callback trade, Callback quote) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_pfnManage = std::move(manage);
  m_pfnTrade = std::move(trade);
  m_pfnQuote = std::move(quote);
}

// Splits the queue in one pass, so both halves keep their order. It takes no lock itself: the
// caller must hold m_mutex.
std::deque<CNetDate::Item> CNetDate::TakeLinkEvents(uint32_t message) {
  std::deque<Item> taken, kept;
  for (Item& item : m_queue) (item.message == message ? taken : kept).push_back(std::move(item));
  m_queue.swap(kept);
  for (const Item& item : taken) m_nBytes -= item.bytes;
  return taken;
}

E_NetPost CNetDate::PostThreadMessage(uint32_t message, LinkEventPtr ev) {
  if (message != E_LinkId_Manage && message != E_LinkId_Trade && message != E_LinkId_Quote)
    return E_NetPost::Released;
  // The size is read before ev is moved into the queue, so ev must not be null.
  const std::size_t bytes = EventBytes(*ev);
  std::deque<Item> dropped;
  std::size_t events = 0, total = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bRunning || m_bStop) return E_NetPost::Released;
    bool& flooded = m_flooded[message];
    // A connect or a close is a new start for the link; the close the flood
    // brought about is one.
    if (ev->kind == EConnect || ev->kind == EClose) flooded = false;
    if (flooded) return E_NetPost::Released;
    // The byte bound is inclusive: with a bound of 1000 and 900 queued, an event of 100 still fits
    // and one of 101 floods the link.
    if (m_queue.size() < m_bound.events && m_nBytes + bytes <= m_bound.bytes) {
      m_queue.push_back({message, std::move(ev), bytes});
      m_nBytes += bytes;
      m_cv.notify_one();
      return E_NetPost::Queued;
    }
    flooded = true;
    // Both figures are taken before the link's events leave the queue, so the trace shows the
    // backlog that hit the bound.
    events = m_queue.size();
    total = m_nBytes;
    dropped = TakeLinkEvents(message);
  }
  // The dropped events go with `dropped` on return, outside the lock.
  base::OutputDebugString(m_strName + ": link " + std::to_string(message) + " floods its backlog (" +
                          std::to_string(events) + " events, " + std::to_string(total) + " bytes); " +
                          std::to_string(dropped.size()) + " events dropped, the link is closed\r\n");
  return E_NetPost::Flooded;
}

void CNetDate::Stop() {
  std::deque<Item> dropped;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bRunning) return;
    m_bStop = true;
    dropped.swap(m_queue);
    m_nBytes = 0;
    m_cv.notify_one();
  }
  dropped.clear();
  // The join happens without m_mutex, because Run needs it to see m_bStop. Until it is over
  // m_bRunning stays true, which keeps Start from assigning over a joinable thread. A callback
  // must not call Stop, since a thread cannot join itself.
  if (m_thread.joinable()) m_thread.join();
  std::lock_guard<std::mutex> lock(m_mutex);
  m_bRunning = false;
  m_flooded.clear();
}

std::pair<std::size_t, std::size_t> CNetDate::Backlog() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return {m_queue.size(), m_nBytes};
}

CNetDate::Callback CNetDate::CallbackOf(Callback CNetDate::*member) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return this->*member;
}

void CNetDate::Call(Callback CNetDate::*member, LinkEventPtr ev) {
  // The copy lets a callback post events or set callbacks without a deadlock. A callback replaced
  // meanwhile may still finish its current call.
  const Callback callback = CallbackOf(member);
  if (callback) callback(*ev);
}

void CNetDate::OnManageMsg(LinkEventPtr ev) { Call(&CNetDate::m_pfnManage, std::move(ev)); }

void CNetDate::OnTradeMsg(LinkEventPtr ev) { Call(&CNetDate::m_pfnTrade, std::move(ev)); }

void CNetDate::OnQuoteMsg(LinkEventPtr ev) { Call(&CNetDate::m_pfnQuote, std::move(ev)); }

void CNetDate::Run() {
  for (;;) {
    Item item;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_cv.wait(lock, [this] { return m_bStop || !m_queue.empty(); });
      // Stopping comes before any event still queued.
      if (m_bStop) return;
      item = std::move(m_queue.front());
      m_queue.pop_front();
      m_nBytes -= item.bytes;
    }
    switch (item.message) {
      case E_LinkId_Manage:
        OnManageMsg(std::move(item.ev));
        break;
      case E_LinkId_Trade:
        OnTradeMsg(std::move(item.ev));
        break;
      default:
        OnQuoteMsg(std::move(item.ev));
        break;
    }
  }
}
