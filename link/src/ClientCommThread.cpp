#include "link/ClientCommThread.h"

#include <arpa/inet.h>

#include <cerrno>
#include <cstdarg>

#include "base/Trace.h"
#include "link/FTMtSockImpl.h"
#include "link/FTMtSockOneLinkThrd.h"
#include "link/PkgHead.h"
#include "link/SockMsg.h"
#include "link/StringUtil.h"

namespace {

int32_t NowSeconds() { return static_cast<int32_t>(GetTickTime().secondsLow); }

}  // namespace

CClientCommThread::CClientCommThread(const stuSockTimes& times) : CFTBaseSockIf(1, 0, times), m_times(times) {
  Name.Set("CClientCommThread");
  ConnectTimeoutS.Set(kConnectTimeoutS);
  Engine()->RecvThrottle.Set(kRecvThrottleMb);
}

CClientCommThread::~CClientCommThread() = default;

void CClientCommThread::ClearAddresses() {
  CFTAutoLock lock(&m_addrLock, CFTRwLock::kWrite);
  m_addrs.clear();
  m_index = 0;
}

bool CClientCommThread::AddAddress(const char* ip, int port) {
  in_addr parsed{};
  if (ip == nullptr || port < 1 || port > 65535 || inet_pton(AF_INET, ip, &parsed) != 1) return false;
  CFTAutoLock lock(&m_addrLock, CFTRwLock::kWrite);
  m_addrs.push_back({ip, port});
  return true;
}

int CClientCommThread::AddressCount() {
  CFTAutoLock lock(&m_addrLock, CFTRwLock::kRead);
  return static_cast<int>(m_addrs.size());
}

bool CClientCommThread::SendData(const char* data, unsigned len) {
  if (data == nullptr || len == 0 || len > static_cast<unsigned>(kMaxPkgLen)) return false;
  const std::shared_ptr<CFTMtSockOneLinkThrd> link = m_upLink.Get();
  if (!link) return false;
  // Stamped before the packet can leave: an answer that comes back at once
  // must find the stamp to clear, or the link would later be dropped as unanswered.
  const stuTickTime now = GetTickTime();
  int32_t stamp = static_cast<int32_t>(now.secondsLow);
  const int32_t previous = m_lastSend.exchange(stamp);
  if (SendBytes(*link, data, static_cast<int>(len), 1, 3, now) != 0) {
    // Nothing went out, so nothing waits for an answer on its account,
    // unless another send or an answer has changed the stamp meanwhile.
    m_lastSend.compare_exchange_strong(stamp, previous);
    return false;
  }
  return true;
}

int CClientCommThread::IsOnLine() {
  const std::string key = m_key.Get();
  return key.empty() ? 0 : IsLinkUp(key);
}

void CClientCommThread::DropConnection() {
  const std::string key = m_key.Get();
  if (!key.empty()) CloseLink(key, 0);
}

std::map<std::string, std::string> CClientCommThread::PeerCertInfo() {
  std::map<std::string, std::string> map;
  const std::string key = m_key.Get();
  if (!key.empty()) Engine()->PeerCertOf(key, &map);
  return map;
}

void CClientCommThread::Connect() { ConnectWith(nullptr); }

void CClientCommThread::ConnectWith(SSL_CTX* sslCtx) {
  CFTAutoLock lock(&m_addrLock, CFTRwLock::kWrite);
  if (m_addrs.empty()) return;
  if (m_index < 0 || m_index >= static_cast<int>(m_addrs.size()) || m_addrs[m_index].port < 1)
    m_index = 0;
  const stuNetAddr& addr = m_addrs[m_index];
  LinkTrace("==>>Connect交易连接开始链接Ip:%s 端口:%d\r\n", "==>>Connect行情连接开始链接Ip:%s 端口:%d\r\n",
            nullptr, addr.ip.c_str(), addr.port);
  std::string key;
  BeginConnect(key, sslCtx, addr.ip.c_str(), static_cast<uint16_t>(addr.port), 0, 0, nullptr, 0, 0);
  m_key.Set(key);
  ++m_index;
}

int CClientCommThread::VGetOnePkgLen(const char* data, int len, const stuLinkInfo*) {
  return PkgHeadLength(data, len);
}

CFTByteBuf* CClientCommThread::MakeHeartbeat(const stuLinkInfo*, PFN_ReleaseBuf* release) {
  LinkTrace("==>>交易心跳\r\n", "==>>行情心跳\r\n", nullptr);
  static const char kHeartbeat[kPkgHeadSize] = {0, 0, 0, 0, kHeartbeatType};
  auto* buf = new CFTByteBuf(kPkgHeadSize + 1);
  buf->Append(kHeartbeat, kPkgHeadSize);
  if (release) *release = FreeByteBuf;
  return buf;
}

int CClientCommThread::OnEnterThread() {
  CFTBaseSockIf::OnEnterThread();
  {
    CFTAutoLock lock(&m_addrLock, CFTRwLock::kWrite);
    m_index = 0;
  }
  Connect();
  if (!m_key.Get().empty()) {
    SetTimer(TIMER_LINK_SWITCH, m_times.linkSwitchMs);
    return 0;
  }
  // Nothing to connect to: the engine started above is stopped again and
  // no event reaches the sink.
  CFTBaseSockIf::OnExitThread();
  return -1;
}

void CClientCommThread::OnExitThread() {
  {
    CFTAutoLock lock(&m_sinkLock);
    m_bSinkOpen = false;
  }
  m_upLink.Set(nullptr);
  m_key.Set(std::string());
  PauseUnlessQuitting(m_times.exitPauseMs);
  CFTBaseSockIf::OnExitThread();
}

void CClientCommThread::OnMsg(stuQueueMsg* msg) {
  if (msg->kind == QUEUEMSG_TIMER && msg->id == TIMER_RECONNECT) {
    OnReconnectTimer();
    return;
  }
  if (msg->kind == QUEUEMSG_TIMER && msg->id == TIMER_LINK_SWITCH) {
    OnLinkSwitchTimer();
    return;
  }
  CFTBaseSockIf::OnMsg(msg);
}

void CClientCommThread::OnReconnectTimer() {
  const int online = IsOnLine();
  LinkTrace("==>>交易连接重连:%d\r\n", "==>>行情连接重连:%d\r\n", nullptr, online ? 1 : 0);
  if (online) return;
  if (!PauseUnlessQuitting(m_times.reconnectPauseMs)) return;
  Connect();
}

void CClientCommThread::OnLinkSwitchTimer() {
  const int32_t last = m_lastSend.load();
  // The stamp has whole seconds: more than the interval's seconds have passed.
  if (last > 0 && int64_t(NowSeconds() - last) * 1000 > m_times.unansweredMs) {
    CloseLink(m_key.Get(), 0);
    m_lastSend.store(0);
  }
  SetTimer(TIMER_LINK_SWITCH, m_times.linkSwitchMs);
}

void CClientCommThread::OnConnected(const stuLinkInfo* link) {
  LinkTrace("==>>交易连接成功\r\n", "==>>行情连接成功\r\n", nullptr);
  // Before the EConnect: a sink that answers it at once can send.
  m_upLink.Set(link ? Engine()->LinkOf(link->key) : nullptr);
  CFTAutoLock lock(&m_sinkLock);
  RaiseLocked(EConnect);
  m_upKey = link ? link->key : std::string();
}

void CClientCommThread::OnConnectFail(const stuLinkInfo*) {
  LinkTrace("==>>交易连接失败\r\n", "==>>行情连接失败\r\n", "==>>连接失败\r\n");
  RaiseEvent(EClose);
  SetTimer(TIMER_RECONNECT, m_times.reconnectMs);
}

void CClientCommThread::OnLinkDown(const stuLinkInfo* link, int reason) {
  LinkTrace("==>>交易断开:%d-%d\r\n", "==>>行情断开:%d-%d\r\n", nullptr, reason, errno);
  {
    CFTAutoLock lock(&m_sinkLock);
    if (link == nullptr || link->key == m_upKey) m_upKey.clear();
  }
  const std::shared_ptr<CFTMtSockOneLinkThrd> up = m_upLink.Get();
  if (link == nullptr || (up && up->Link().key == link->key)) m_upLink.Set(nullptr);
  if (reason == LINKDOWN_STOPPED) return;
  RaiseEvent(EClose);
  SetTimer(TIMER_RECONNECT, m_times.reconnectMs);
}

// Receive thread. A packet goes to the sink from here when it cannot pass
// an event of its link: the sink has had the connection's EConnect and no
// packet of it waits in this thread's queue. Otherwise it takes the queue,
// behind the link-up and the packets before it.
bool CClientCommThread::TakeRecvPkg(const stuLinkInfo* link, const char* data, int len) {
  // Too short for a head, or a heartbeat answer: nothing to raise.
  if (len < kPkgHeadSize || data[4] == kHeartbeatType) return true;
  CFTAutoLock lock(&m_sinkLock);
  if (link == nullptr || link->key != m_upKey || m_nPostedPkgs > 0) {
    ++m_nPostedPkgs;
    return false;
  }
  m_lastSend.store(0);
  RaiseLocked(EReadMessage, data, len);
  return true;
}

void CClientCommThread::OnRecvPkg(const stuLinkInfo*, CFTByteBuf* pkg, int* keep) {
  *keep = 0;
  CFTAutoLock lock(&m_sinkLock);
  if (m_nPostedPkgs > 0) --m_nPostedPkgs;
  if (pkg == nullptr || pkg->Size() < kPkgHeadSize) return;
  if (pkg->Data()[4] == kHeartbeatType) return;
  m_lastSend.store(0);
  RaiseLocked(EReadMessage, pkg->Data(), pkg->Size());
}

void CClientCommThread::RaiseEvent(int kind, const char* data, int length) {
  CFTAutoLock lock(&m_sinkLock);
  RaiseLocked(kind, data, length);
}

void CClientCommThread::RaiseLocked(int kind, const char* data, int length) {
  if (m_pSink == nullptr || !m_bSinkOpen) return;
  m_pSink->OnNetEvent(MakeLinkEvent(kind, data, data != nullptr && length > 0 ? size_t(length) : 0),
                      m_nLinkId);
}

void CClientCommThread::LinkTrace(const char* trade, const char* quote, const char* manage, ...) {
  const char* format = m_nLinkId == E_LinkId_Trade   ? trade
                       : m_nLinkId == E_LinkId_Quote ? quote
                                                     : manage;
  if (format == nullptr) return;
  va_list args;
  va_start(args, manage);
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  base::OutputDebugString(text);
}
