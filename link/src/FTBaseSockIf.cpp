/*
 * Gives the application its way into the socket layer: callers open, feed and close links by key,
 * and a derived class hears of events through virtual handlers. Connects go to the engine's
 * connect thread or its schedule and closes to its listen thread, while sends reach the link's
 * send queue on the caller's own thread. Events come back as messages on this object's queue, and
 * OnMsg turns them into handler calls on this object's thread. The engine is created with the
 * object, started when this thread enters and joined when it exits.
 */
#include "link/FTBaseSockIf.h"

#include <algorithm>
#include <cstdio>

#include "link/FTMtSockConn.h"
#include "link/FTMtSockImpl.h"
#include "link/FTMtSockListen.h"
#include "link/FTMtSockOneLinkThrd.h"
#include "link/FTMtSockSendThrd.h"
#include "link/PeerCertInfo.h"
#include "link/SockFuncs.h"
#include "link/SockMsg.h"

CFTBaseSockIf::CFTBaseSockIf(int deliveryMode, int heartbeatFlag, const stuSockTimes& times) {
  Name.Set("CFTBaseSockIf");
  StartSocketLibraries();
  m_pEngine = new CFTMtSockImpl(this, deliveryMode, heartbeatFlag, times);
}

CFTBaseSockIf::~CFTBaseSockIf() { delete m_pEngine; }

int CFTBaseSockIf::OnEnterThread() {
  CFTMsgQ::OnEnterThread();
  m_pEngine->Start(0);
  return 0;
}

void CFTBaseSockIf::OnExitThread() {
  // A quit message rather than a stop: a stop that comes before the engine
  // thread has entered its loop would be overwritten by its start and lost.
  m_pEngine->PostMsg(QUEUEMSG_QUIT, "", 1);
  // Joined before the base class empties the queue, so whatever the engine's threads post while
  // ending is dropped there and does not greet a later run.
  m_pEngine->Join();
  CFTMsgQ::OnExitThread();
}

// The key is the counter's four bytes in hex, lowest byte first: 1 gives 01000000 and 0x1234 gives
// 34120000. Eight digits and the terminating zero fill the array exactly.
std::string CFTBaseSockIf::NewLinkKey() {
  const uint32_t n = m_linkKeyCounter.PreIncrement();
  char key[9];
  std::snprintf(key, sizeof key, "%2.2X%2.2X%2.2X%2.2X", n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF,
                (n >> 24) & 0xFF);
  return key;
}

// Returns before any connection is tried; the outcome arrives later as OnConnected or
// OnConnectFail. The key is stored in the caller's variable before the request is posted, so a
// handler can already match it. An empty key means this thread is not running and nothing was
// requested.
std::string CFTBaseSockIf::BeginConnect(std::string& key, SSL_CTX* sslCtx, const char* ip, int port,
                                        int b, int c, const char* localIp, int localPort,
                                        int delaySeconds) {
  key.clear();
  if (!IsRunning()) return key;
  key = NewLinkKey();
  auto link = std::make_unique<stuLinkInfo>();
  link->key = key;
  link->direction = 1;
  link->peerIp = ip ? ip : "";
  link->peerPort = uint16_t(port);
  if (localIp) link->localIp = localIp;
  link->localPort = uint16_t(localPort);
  link->priority = 1;
  link->value1 = b;
  link->value2 = c;
  link->sslCtx = sslCtx;
  if (delaySeconds < 1)
    m_pEngine->ConnThread()->PostMsg(SOCKMSG_CONNECT, "", 1, 0, 0, 0, 0,
                                     CQueuePayload::Own(std::move(link)));
  else
    m_pEngine->ScheduleConnect(std::move(link), delaySeconds);
  return key;
}

namespace {

int ClampPriority(int priority) {
  return std::clamp(priority, 1, CFTMtSockSendThrd::kPriorityCount);
}

// The send calls' result for what the send queue did: 0 queued, 1 over the cap, -1 no link.
int SendResult(E_QueueResult r) {
  switch (r) {
    case E_QueueResult::Queued:
      return 0;
    case E_QueueResult::OverCap:
      return 1;
    case E_QueueResult::NoLink:
      break;
  }
  return -1;
}

}  // namespace

// Returns 0 when queued, 1 when over a limit, -1 for a null or empty buffer or an unknown key, and
// -10 when this thread is not running. With owns set the caller gives up the buffer whatever the
// result.
int CFTBaseSockIf::SendPkg(const std::string& key, CFTByteBuf* buf, PFN_ReleaseBuf release, int force,
                           int owns, int priority) {
  if (buf == nullptr) return -1;
  // Releases the buffer on every path that does not queue it, and only there.
  stuReleaseGuard guard(owns, buf, release);
  if (buf->Size() <= 0) return -1;
  if (!IsRunning()) return -10;
  if (OverSendLimit(force)) return 1;
  const int result =
      SendResult(m_pEngine->QueuePkg(key, buf, owns ? release : nullptr, force, ClampPriority(priority)));
  if (result == 0) {
    guard.owns = 0;  // the send side owns it now
    guard.Reset();
  }
  return result;
}

// Takes the link itself and so skips the look-up by key; the caller must keep the link alive
// during the call.
int CFTBaseSockIf::SendBytes(CFTMtSockOneLinkThrd& link, const char* data, int len, int force, int priority,
                             const stuTickTime& now) {
  if (data == nullptr || len <= 0) return -1;
  if (!IsRunning()) return -10;
  if (OverSendLimit(force)) return 1;
  return SendResult(link.SendThread()->QueueBytes(data, len, force, ClampPriority(priority), now));
}

bool CFTBaseSockIf::OverSendLimit(int force) const {
  // SendLimit counts in millions: with 8, an unforced send is refused once PendingSend has reached
  // 8000000. The size of the new data is not part of the test.
  return force == 0 && m_pEngine->PendingSend.Get() >= m_pEngine->SendLimit.Get() * 1000000;
}

void CFTBaseSockIf::CloseLink(const std::string& key, int graceful) {
  if (!IsRunning()) return;
  m_pEngine->ListenThread()->PostMsg(SOCKMSG_CLOSE_LINK, "", 1, 0, graceful, 0, 0, MakePayload(key));
}

int CFTBaseSockIf::IsLinkUp(const std::string& key) { return m_pEngine->IsLinkUp(key); }

// A null heartbeat means that none is sent when one falls due.
CFTByteBuf* CFTBaseSockIf::MakeHeartbeat(const stuLinkInfo*, PFN_ReleaseBuf*) { return nullptr; }
void CFTBaseSockIf::OnLinkDown(const stuLinkInfo*, int) {}
void CFTBaseSockIf::OnRecvPkg(const stuLinkInfo*, CFTByteBuf*, int*) {}
bool CFTBaseSockIf::TakeRecvPkg(const stuLinkInfo*, const char*, int) { return false; }
void CFTBaseSockIf::OnConnectFail(const stuLinkInfo*) {}
void CFTBaseSockIf::OnConnected(const stuLinkInfo*) {}
void CFTBaseSockIf::OnAccepted(const stuLinkInfo*, const stuLinkInfo*) {}
void CFTBaseSockIf::OnSslFail(const stuLinkSetup*, const stuLinkInfo*) {}
void CFTBaseSockIf::OnLinkNotify(const stuLinkInfo*, int, int) {}
// Runs on the connect thread once the handshake is done and before the link is handed to the
// engine, so an override must not assume this object's thread.
void CFTBaseSockIf::GetPeerCertInfo(stuLinkSetup*, SSL* ssl, std::map<std::string, std::string>* out) {
  ReadPeerCert(ssl, out);
}

void CFTBaseSockIf::OnPacketMsg(stuQueueMsg* msg) {
  std::unique_ptr<CFTByteBuf> pkg = msg->pb.Take<CFTByteBuf>();
  const stuLinkInfo* link = msg->pa.Get<stuLinkInfo>();
  if (!pkg || !link) return;
  // Read before the handler runs, because the handler may consume the bytes or take the buffer
  // away, and PendingRecv must still fall by the size that arrived.
  const int size = pkg->Size();
  int keep = 0;
  OnRecvPkg(link, pkg.get(), &keep);
  if (keep)
    pkg.release();  // the handler took it
  else
    FreeByteBuf(pkg.release());
  m_pEngine->PendingRecv.Add(-size);
}

void CFTBaseSockIf::OnMsg(stuQueueMsg* msg) {
  const stuLinkInfo* link = msg->pa.Get<stuLinkInfo>();
  switch (msg->kind) {
    case SOCKMSG_HEARTBEAT_DUE:
      if (link) {
        PFN_ReleaseBuf release = nullptr;
        // Forced, so a full send queue does not hold the heartbeat back at the limit check above,
        // and owned by the call, so it is released even if the link has gone.
        if (CFTByteBuf* hb = MakeHeartbeat(link, &release)) SendPkg(link->key, hb, release, 1, 1, 3);
      }
      break;
    case SOCKMSG_LINK_DOWN:
      if (link) OnLinkDown(link, msg->b);
      break;
    case SOCKMSG_PACKET:
      OnPacketMsg(msg);
      break;
    case SOCKMSG_CONNECT_FAILED:
      if (link) OnConnectFail(link);
      break;
    case SOCKMSG_LINK_UP:
      if (!link) break;
      if (link->direction == 1)
        OnConnected(link);
      else
        OnAccepted(link, msg->pb.Get<stuLinkInfo>());
      break;
    case SOCKMSG_TLS_FAILED:
      // The payload here is a whole set-up rather than a link info, so it is fetched by its own
      // type.
      if (const stuLinkSetup* setup = msg->pa.Get<stuLinkSetup>()) OnSslFail(setup, &setup->listener);
      break;
    case SOCKMSG_NOTIFY:
      if (link) OnLinkNotify(link, msg->b, msg->c);
      break;
    default:
      CFTMsgQ::OnMsg(msg);
  }
}
