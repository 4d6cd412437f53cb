/*
 * Turns the engine's callbacks into a growing list of events that a test can wait on and inspect.
 * The callbacks build a stuTestEvent and pass it to Record, which appends it under m_mutex and
 * wakes WaitFor; the counting and copying calls read the same list under the same lock. Events are
 * never removed, so counts cover the object's whole life. Run comes before any request, and
 * Shutdown ends the thread before the list is destroyed.
 */
#include "TestSockIf.h"

#include <chrono>

#include "base/TestTimeScale.h"
#include "link/FTMtSockImpl.h"
#include "link/FTMtSockListen.h"
#include "link/PkgHead.h"
#include "link/SockMsg.h"

stuSockTimes FastTimes() {
  stuSockTimes t;
  t.handOverMs = 20;
  t.scheduleMs = 20;
  t.setupStepMs = 20;
  t.connectWaitMs = 20;
  t.acceptWaitMs = 20;
  t.acceptRetryMs = 20;
  t.watchdogMs = 20;
  t.recvWaitMs = 20;
  t.sendWaitMs = 20;
  t.heartbeatCheckMs = 20;
  t.reapTickMs = 20;
  t.reapGraceMs = 20;
  return t;
}

CTestSockIf::CTestSockIf(const stuSockTimes& times, int deliveryMode, int heartbeatFlag)
    : CFTBaseSockIf(deliveryMode, heartbeatFlag, times) {}

// The thread calls the virtual callbacks, so it must end while this class's members and overrides
// still exist. A subclass that adds overrides must call Shutdown in its own destructor, since its
// part is gone by the time this one runs.
CTestSockIf::~CTestSockIf() { Shutdown(); }

void CTestSockIf::Shutdown() {
  // Lets a test shut down early and the destructor call this again without a second quit message
  // or join.
  if (m_bJoined) return;
  m_bJoined = true;
  PostMsg(QUEUEMSG_QUIT, "", 1);
  Join();
}

bool CTestSockIf::Run() {
  if (Start(0) != 0) return false;
  // The accept thread is the engine's last to start.
  return WaitFor([this](const auto&) { return IsRunning() && Engine()->ListenThread()->IsRunning(); });
}

std::string CTestSockIf::Connect(int port, int delaySeconds) {
  std::string key;
  BeginConnect(key, nullptr, "127.0.0.1", port, 0, 0, nullptr, 0, delaySeconds);
  return key;
}

int CTestSockIf::Send(const std::string& key, const std::string& bytes, int priority) {
  auto* buf = new CFTByteBuf(int(bytes.size()));
  buf->Append(bytes.data(), int(bytes.size()));
  // Ownership passes with the buffer: SendPkg releases it through FreeByteBuf even when it refuses
  // the packet, so it must not be touched afterwards.
  return SendPkg(key, buf, FreeByteBuf, 1, 1, priority);
}

bool CTestSockIf::WaitFor(const std::function<bool(const std::vector<stuTestEvent>&)>& pred, int ms) {
  // Woken by every event, and every few milliseconds for conditions that
  // depend on other state (thread counts, descriptors).
  const auto deadline = std::chrono::steady_clock::now() + base::ScaledWait(std::chrono::milliseconds(ms));
  std::unique_lock<std::mutex> lock(m_mutex);
  // pred runs with m_mutex held, so it must not call Count, Events or Packets, which would lock it
  // again. It is tested before the deadline, so a condition that already holds succeeds even with
  // ms of 0.
  while (!pred(m_events)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    m_changed.wait_for(lock, std::chrono::milliseconds(5));
  }
  return true;
}

bool CTestSockIf::WaitCount(int kind, const std::string& key, int n, int ms) {
  return WaitFor(
      [&](const std::vector<stuTestEvent>& evs) {
        int c = 0;
        for (const auto& e : evs) c += e.kind == kind && e.key == key;
        // At least n: with two matching events recorded, waiting for 1 returns at once.
        return c >= n;
      },
      ms);
}

int CTestSockIf::Count(int kind, const std::string& key) {
  std::lock_guard<std::mutex> lock(m_mutex);
  int c = 0;
  for (const auto& e : m_events) c += e.kind == kind && e.key == key;
  return c;
}

std::vector<stuTestEvent> CTestSockIf::Events() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_events;
}

std::vector<std::string> CTestSockIf::Packets(const std::string& key) {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<std::string> pkgs;
  for (const auto& e : m_events)
    if (e.kind == SOCKMSG_PACKET && e.key == key) pkgs.push_back(e.data);
  return pkgs;
}

void CTestSockIf::Record(stuTestEvent ev) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.push_back(std::move(ev));
  }
  m_changed.notify_all();
}

int CTestSockIf::VGetOnePkgLen(const char* data, int len, const stuLinkInfo*) { return PkgHeadLength(data, len); }

CFTByteBuf* CTestSockIf::MakeHeartbeat(const stuLinkInfo*, PFN_ReleaseBuf* release) {
  static const char kHeartbeat[kPkgHeadSize] = {0, 0, 0, 0, kHeartbeatType};
  auto* buf = new CFTByteBuf(kPkgHeadSize);
  buf->Append(kHeartbeat, kPkgHeadSize);
  *release = FreeByteBuf;
  return buf;
}

void CTestSockIf::OnLinkDown(const stuLinkInfo* link, int reason) {
  Record({SOCKMSG_LINK_DOWN, link->key, reason, link->direction, link->sock, {}});
}

void CTestSockIf::OnRecvPkg(const stuLinkInfo* link, CFTByteBuf* pkg, int*) {
  // The bytes are copied, so the event does not depend on the buffer's lifetime.
  Record({SOCKMSG_PACKET, link->key, 0, link->direction, link->sock, std::string(pkg->Data(), pkg->Size())});
}

void CTestSockIf::OnConnectFail(const stuLinkInfo* link) {
  Record({SOCKMSG_CONNECT_FAILED, link->key, 0, link->direction, link->sock, {}});
}

void CTestSockIf::OnConnected(const stuLinkInfo* link) {
  Record({SOCKMSG_LINK_UP, link->key, 0, link->direction, link->sock, {}});
}

void CTestSockIf::OnAccepted(const stuLinkInfo* link, const stuLinkInfo* listener) {
  // Same kind as OnConnected; here data carries the listener's key, or stays empty without a
  // listener.
  Record({SOCKMSG_LINK_UP, link->key, 0, link->direction, link->sock, listener ? listener->key : std::string()});
}
