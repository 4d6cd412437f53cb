#include "session/NetDate.h"

#include <system_error>

CNetDate::~CNetDate() { Stop(); }

bool CNetDate::Start() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_bRunning) return true;
  try {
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

bool CNetDate::PostThreadMessage(uint32_t message, stuLinkEvent* ev) {
  if (message == E_LinkId_Manage || message == E_LinkId_Trade || message == E_LinkId_Quote) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bRunning && !m_bStop) {
      m_queue.emplace_back(message, ev);
      m_cv.notify_one();
      return true;
    }
  }
  FreeLinkEvent(ev);
  return false;
}

void CNetDate::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bRunning) return;
    m_bStop = true;
    m_cv.notify_one();
  }
  if (m_thread.joinable()) m_thread.join();
  std::lock_guard<std::mutex> lock(m_mutex);
  m_bRunning = false;
}

void CNetDate::Call(const Callback& callback, stuLinkEvent* ev) {
  if (callback) callback(ev);
  FreeLinkEvent(ev);
}

void CNetDate::OnManageMsg(stuLinkEvent* ev) {
  Callback callback;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    callback = m_pfnManage;
  }
  Call(callback, ev);
}

void CNetDate::OnTradeMsg(stuLinkEvent* ev) {
  Callback callback;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    callback = m_pfnTrade;
  }
  Call(callback, ev);
}

void CNetDate::OnQuoteMsg(stuLinkEvent* ev) {
  Callback callback;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    callback = m_pfnQuote;
  }
  Call(callback, ev);
}

void CNetDate::Run() {
  for (;;) {
    std::pair<uint32_t, stuLinkEvent*> item;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_cv.wait(lock, [this] { return m_bStop || !m_queue.empty(); });
      if (m_queue.empty()) return;
      item = m_queue.front();
      m_queue.pop_front();
    }
    switch (item.first) {
      case E_LinkId_Manage: OnManageMsg(item.second); break;
      case E_LinkId_Trade: OnTradeMsg(item.second); break;
      default: OnQuoteMsg(item.second); break;
    }
  }
}
