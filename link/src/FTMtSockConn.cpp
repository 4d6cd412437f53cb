#include "link/FTMtSockConn.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include "link/FTBaseSockIf.h"
#include "link/FTMtSockImpl.h"
#include "link/SockFuncs.h"
#include "link/SockMsg.h"

namespace {

// A TLS session on the set-up's socket; false when none could be made.
// Partial writes let the send side write a packet in chunks; a write the
// socket could not take is retried from the send queue's copy of the bytes,
// which lies elsewhere than the sender's memory it was first tried from. Read-ahead
// takes in one read what the socket holds, so a burst of small records
// costs one system call, not two a record; what it keeps is reported as
// pending by the receive side's reads.
bool NewTlsSession(stuLinkSetup* setup) {
  setup->ssl = SSL_new(setup->link.sslCtx);
  if (setup->ssl == nullptr) return false;
  SSL_set_mode(setup->ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  SSL_set_read_ahead(setup->ssl, 1);
  SSL_set_fd(setup->ssl, setup->link.sock);
  return true;
}

}  // namespace

CFTMtSockConn::CFTMtSockConn(CFTBaseSockIf* owner) : CFTMtSockThread(owner) {
  Name.Set("CFTMtSockConn");
  SetIdleWait(0);
}

CFTMtSockConn::~CFTMtSockConn() {
  for (stuLinkSetup* setup : m_setups) {
    CloseSocketAndTls(&setup->link.sock, &setup->ssl);
    delete setup;
  }
}

int CFTMtSockConn::OnEnterThread() {
  // The engine's times are known only once the engine exists, after this
  // thread was constructed.
  SetTimer(TIMER_SETUP_STEP, Engine()->Times().setupStepMs);
  return CFTMsgQ::OnEnterThread();
}

void CFTMtSockConn::OnMsg(stuQueueMsg* msg) {
  switch (msg->kind) {
    case SOCKMSG_CONNECT:
      if (const stuLinkInfo* link = msg->pa.Get<stuLinkInfo>()) BeginConnect(*link);
      return;
    case SOCKMSG_TLS_ACCEPT:
      if (auto handOver = msg->pa.Take<stuLinkHandOver>()) OnTlsAccept(std::move(handOver));
      return;
    case SOCKMSG_CLOSE_LINK:
      if (auto key = msg->pa.Take<std::string>()) OnCloseLink(std::move(key), msg->b);
      return;
    case QUEUEMSG_TIMER:
      if (msg->id == TIMER_SETUP_STEP) {
        StepSetups();
        SetTimer(TIMER_SETUP_STEP, Engine()->Times().setupStepMs);
        return;
      }
      break;
  }
  OnUnhandledMsg(msg->kind, msg->id);
}

void CFTMtSockConn::BeginConnect(const stuLinkInfo& link) {
  auto* setup = new stuLinkSetup;
  setup->link = link;
  setup->link.sock = -1;
  setup->setupClock = GetTickTime();
  setup->state = SETUP_TCP;
  const char* localIp = setup->link.localIp.size() >= 7 ? setup->link.localIp.c_str() : nullptr;
  const E_OpenResult r = OpenTcpConnection(&setup->link.sock, setup->link.peerPort, setup->link.peerIp.c_str(),
                                           localIp, setup->link.localPort);
  if (r == E_OpenResult::Failed) {
    SOCK_TRACE(m_pOwner, -1, "BeginConnect failed, socket fd maybe not enough.");
    m_pOwner->PostMsg(SOCKMSG_CONNECT_FAILED, "", 1, 0, 0, 0, 0, MakePayload(setup->link));
    delete setup;
    return;
  }
  m_setups.push_back(setup);
  if (r == E_OpenResult::Connected) {
    OnConnectDone(setup);
    RemoveDoneSetups();
  }
}

void CFTMtSockConn::OnConnectDone(stuLinkSetup* setup) {
  stuLinkInfo& link = setup->link;
  // A refused or unreachable connect also makes the socket writable; the
  // socket error tells the two apart, so it is reported now and only once.
  if (ConnectResult(link.sock) != 0) {
    FailSetup(setup);
    return;
  }
  GetSocketNames(link.sock, &link.localIp, &link.localPort, &link.peerIp, &link.peerPort);
  if (link.sslCtx == nullptr) {
    HandOver(setup);
    return;
  }
  switch (TrySSLConnect(setup)) {
    case E_TlsStep::Done:
      break;
    case E_TlsStep::Pending:
      setup->state = SETUP_TLS_CLIENT;
      break;
    case E_TlsStep::Failed:
      FailSetup(setup);
  }
}

void CFTMtSockConn::HandOver(stuLinkSetup* setup) {
  setup->done = 1;
  Engine()->PostMsg(SOCKMSG_ADD_LINK, "", 1, 0, 0, 0, 0, CQueuePayload::Own(std::make_unique<stuLinkHandOver>(*setup)));
  // The hand-over owns the connection now.
  setup->link.sock = -1;
  setup->ssl = nullptr;
}

void CFTMtSockConn::PostTlsFailed(const stuLinkSetup* setup) {
  // The report names the connection; its socket and session stay with the
  // connect thread, which closes them.
  stuLinkSetup report = *setup;
  report.link.sock = -1;
  report.ssl = nullptr;
  m_pOwner->PostMsg(SOCKMSG_TLS_FAILED, "", 1, 0, 0, 0, 0, MakePayload(std::move(report)));
}

void CFTMtSockConn::TraceTlsFailure(const char* format, const stuLinkSetup* setup, unsigned port) {
  char reason[256] = "NULL";
  if (const unsigned long e = ERR_peek_error()) ERR_error_string_n(e, reason, sizeof reason);
  ERR_clear_error();
  SOCK_TRACE(m_pOwner, -1, format, setup->link.peerIp.c_str(), port, reason);
}

E_TlsStep CFTMtSockConn::TrySSLConnect(stuLinkSetup* setup) {
  if (!NewTlsSession(setup)) {
    CloseSocketAndTls(&setup->link.sock, &setup->ssl);
    return E_TlsStep::Failed;
  }
  return ClientStep(setup, true);
}

E_TlsStep CFTMtSockConn::ClientStep(stuLinkSetup* setup, bool first) {
  int tlsErr = 0;
  const E_TlsStep step = TlsConnectStep(setup->ssl, &tlsErr);
  switch (step) {
    case E_TlsStep::Done:
      m_pOwner->GetPeerCertInfo(setup, setup->ssl, &setup->peerCert);
      HandOver(setup);
      break;
    case E_TlsStep::Pending:
      // The handshake's own time-out runs from its first step.
      if (first) setup->setupClock = GetTickTime();
      break;
    case E_TlsStep::Failed:
      TraceTlsFailure("TrySSLConnect[%s,%u] failed: %s\n", setup, unsigned(setup->link.peerPort));
      setup->setupClock = GetTickTime();
      break;
  }
  return step;
}

E_TlsStep CFTMtSockConn::TrySSLAccept(stuLinkSetup* setup) {
  if (!NewTlsSession(setup)) {
    SOCK_TRACE(m_pOwner, -1, "SSL_new failed on accept\n");
    CloseSocketAndTls(&setup->link.sock, &setup->ssl);
    return E_TlsStep::Failed;
  }
  return ServerStep(setup);
}

E_TlsStep CFTMtSockConn::ServerStep(stuLinkSetup* setup) {
  int tlsErr = 0;
  const E_TlsStep step = TlsAcceptStep(setup->ssl, &tlsErr);
  if (step == E_TlsStep::Done) m_pOwner->GetPeerCertInfo(setup, setup->ssl, &setup->peerCert);
  if (step == E_TlsStep::Failed)
    TraceTlsFailure("TrySSLAccept[%s,M%u] failed: %s\n", setup, unsigned(setup->link.localPort));
  return step;
}

void CFTMtSockConn::FailSetup(stuLinkSetup* setup) {
  if (setup->link.direction == 1)
    m_pOwner->PostMsg(SOCKMSG_CONNECT_FAILED, "", 1, 0, 0, 0, 0, MakePayload(setup->link));
  CloseSocketAndTls(&setup->link.sock, &setup->ssl);
  setup->done = 1;
}

void CFTMtSockConn::OnIdle() {
  const int waitMs = Engine()->Times().connectWaitMs;
  std::vector<pollfd> fds;
  std::vector<stuLinkSetup*> polled;
  for (stuLinkSetup* setup : m_setups) {
    if (setup->state != SETUP_TCP || setup->done) continue;
    fds.push_back(pollfd{setup->link.sock, POLLOUT, 0});
    polled.push_back(setup);
  }
  if (fds.empty()) {
    SetIdleWait(waitMs);
    return;
  }
  SetIdleWait(0);
  int ready = SelectSockets(fds, waitMs);
  for (size_t i = 0; i < fds.size() && ready > 0; ++i) {
    if (fds[i].revents == 0) continue;
    --ready;
    OnConnectDone(polled[i]);
  }
  RemoveDoneSetups();
}

void CFTMtSockConn::StepSetups() {
  for (stuLinkSetup* setup : m_setups) StepSetup(setup);
  RemoveDoneSetups();
}

void CFTMtSockConn::StepSetup(stuLinkSetup* setup) {
  if (setup->done) return;
  if (setup->state == SETUP_TLS_CLIENT) {
    const E_TlsStep r = ClientStep(setup, false);
    if (r == E_TlsStep::Done) return;
    if (r == E_TlsStep::Failed) {
      PostTlsFailed(setup);
      FailSetup(setup);
      return;
    }
  } else if (setup->state == SETUP_TLS_SERVER) {
    const E_TlsStep r = ServerStep(setup);
    if (r == E_TlsStep::Done) {
      HandOver(setup);
      return;
    }
    if (r == E_TlsStep::Failed) {
      PostTlsFailed(setup);
      FailSetup(setup);
      return;
    }
  }
  const int timeoutMs = m_pOwner->ConnectTimeoutS.Get() * 1000;
  if (TickDiffMs(GetTickTime(), setup->setupClock) <= timeoutMs) return;
  if (setup->state != SETUP_TCP) PostTlsFailed(setup);
  FailSetup(setup);
}

void CFTMtSockConn::RemoveDoneSetups() {
  for (auto it = m_setups.begin(); it != m_setups.end();) {
    if ((*it)->done) {
      delete *it;
      it = m_setups.erase(it);
    } else {
      ++it;
    }
  }
}

void CFTMtSockConn::OnTlsAccept(std::unique_ptr<stuLinkHandOver> handOver) {
  auto* setup = new stuLinkSetup(handOver->setup);
  // The set-up owns the connection from here; the emptied hand-over closes nothing.
  handOver->setup.link.sock = -1;
  handOver->setup.ssl = nullptr;
  setup->setupClock = GetTickTime();
  setup->state = SETUP_TLS_SERVER;
  setup->done = 0;
  switch (TrySSLAccept(setup)) {
    case E_TlsStep::Done:
      HandOver(setup);
      delete setup;
      return;
    case E_TlsStep::Pending:
      m_setups.push_back(setup);
      return;
    case E_TlsStep::Failed:
      PostTlsFailed(setup);
      CloseSocketAndTls(&setup->link.sock, &setup->ssl);
      delete setup;
  }
}

void CFTMtSockConn::OnCloseLink(std::unique_ptr<std::string> key, int graceful) {
  for (auto it = m_setups.begin(); it != m_setups.end(); ++it) {
    stuLinkSetup* setup = *it;
    if (setup->done || setup->link.key != *key) continue;
    FailSetup(setup);
    delete setup;
    m_setups.erase(it);
    return;
  }
  Engine()->PostMsg(SOCKMSG_CLOSE_LINK, "", 1, 0, graceful, 0, 0, CQueuePayload::Own(std::move(key)));
}

void CFTMtSockConn::OnExitThread() {
  for (stuLinkSetup* setup : m_setups)
    if (setup->link.direction == 1 && !setup->done)
      m_pOwner->PostMsg(SOCKMSG_CONNECT_FAILED, "", 1, 0, 0, 0, 0, MakePayload(setup->link));
  CFTMsgQ::OnExitThread();
}
