/*
 * Records link events under a mutex so that a test thread can copy them out or block until enough
 * have come. Each delivery wakes the waiters, which recount the whole list, so events that came
 * before the wait count too. The rest prepares a certificate folder named by an environment
 * variable and polls conditions that have no event.
 */
#include "LinkTestSupport.h"

#include <thread>

#include "PollUntil.h"

void EventSink::OnNetEvent(LinkEventPtr ev, unsigned linkId) {
  RecordedEvent r;
  r.kind = ev->kind;
  r.data.assign(ev->packet.begin(), ev->packet.end());
  r.linkId = linkId;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_events.push_back(std::move(r));
  m_cv.notify_all();
}

std::vector<RecordedEvent> EventSink::Events() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_events;
}

std::vector<RecordedEvent> EventSink::Events(unsigned linkId, int kind) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<RecordedEvent> out;
  for (const auto& e : m_events)
    if (e.linkId == linkId && e.kind == kind) out.push_back(e);
  return out;
}

bool EventSink::WaitFor(unsigned linkId, int kind, size_t count,
                        std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(m_mutex);
  return m_cv.wait_for(lock, timeout, [&] {
    size_t n = 0;
    for (const auto& e : m_events)
      if (e.linkId == linkId && e.kind == kind) ++n;
    return n >= count;
  });
}

// The folder member is declared before the environment member, so its path exists when the
// variable is set.
TlsHome::TlsHome(const exsim::SimPki& pki, const std::string& clientPem, const std::string& caCert,
                 bool withClientPem)
    : m_env("KORVANE_HOME", m_dir.Path().c_str()) {
  if (withClientPem) TempDir::Write(m_dir.File("client.pem"), TempDir::Read(clientPem));
  TempDir::Write(m_dir.File("ca.cer"), TempDir::Read(caCert));
  TempDir::Write(m_dir.File("config.ini"), "[Tls]\nKeyPass=" + pki.clientPass + "\n");
}

bool WaitUntil(const std::function<bool()>& cond, std::chrono::milliseconds timeout) {
  return PollUntil(cond, timeout, std::chrono::milliseconds(20));
}
