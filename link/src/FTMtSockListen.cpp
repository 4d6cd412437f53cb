/*
 * Accepts connections on the listening sockets, all in one thread. Listeners arrive as messages;
 * an idle pass polls them together and takes at most one connection from each ready one. An
 * accepted TLS link goes to the ConnThread queue, a plain one straight to the engine. m_listeners
 * holds owning raw pointers and has no lock, so only this thread's callbacks may touch it while
 * the thread runs.
 */
#include "link/FTMtSockListen.h"

#include <sys/socket.h>

#include <cerrno>

#include "link/FTBaseSockIf.h"
#include "link/FTMtSockConn.h"
#include "link/FTMtSockImpl.h"
#include "link/SockFuncs.h"
#include "link/SockMsg.h"

CFTMtSockListen::CFTMtSockListen(CFTBaseSockIf* owner) : CFTMtSockThread(owner) {
  Name.Set("CFTMtSockListen");
}

CFTMtSockListen::~CFTMtSockListen() {
  // OnExitThread closes the sockets but leaves the setups in the list; they are freed here.
  for (stuLinkSetup* listener : m_listeners) {
    CloseSocketAndTls(&listener->link.sock, &listener->ssl);
    delete listener;
  }
}

int CFTMtSockListen::OnEnterThread() {
  // The engine's times are known only once the engine exists, after this
  // thread was constructed.
  SetIdleWait(Engine()->Times().acceptWaitMs);
  return CFTMsgQ::OnEnterThread();
}

void CFTMtSockListen::OnMsg(stuQueueMsg* msg) {
  switch (msg->kind) {
    case SOCKMSG_ADD_LISTENER:
      if (auto listener = msg->pa.Take<stuLinkSetup>()) m_listeners.push_back(listener.release());
      return;
    case SOCKMSG_CLOSE_LINK:
      if (auto key = msg->pa.Take<std::string>()) OnCloseLink(std::move(key), msg->b);
      return;
  }
  OnUnhandledMsg(msg->kind, msg->id);
}

void CFTMtSockListen::OnIdle() {
  const int waitMs = Engine()->Times().acceptWaitMs;
  if (m_listeners.empty()) {
    SetIdleWait(waitMs);
    return;
  }
  // With listeners present the poll below does the waiting, so the message queue must not wait as
  // well.
  SetIdleWait(0);
  std::vector<pollfd> fds;
  std::vector<stuLinkSetup*> polled;
  for (stuLinkSetup* listener : m_listeners) {
    fds.push_back(pollfd{listener->link.sock, POLLIN, 0});
    polled.push_back(listener);
  }
  int ready = SelectSockets(fds, waitMs);
  for (size_t i = 0; i < fds.size() && ready > 0; ++i) {
    if (fds[i].revents == 0) continue;
    // Counting down ends the scan early: with five listeners and only the third ready, the loop
    // stops after i = 2.
    --ready;
    AcceptOn(polled[i]);
  }
}

void CFTMtSockListen::AcceptOn(stuLinkSetup* listener) {
  sockaddr_in peer{};
  socklen_t len = sizeof peer;
  const int s = accept4(listener->link.sock, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (s < 0) {
    // The peer may have gone since the poll, or a signal came in; the next pass polls again.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
    SOCK_TRACE(m_pOwner, -1, "accept() error, socket fd maybe not enough.\n");
    // After an error such as EMFILE the connection stays pending and the next poll would return at
    // once; the pause prevents a busy loop.
    PauseUnlessQuitting(Engine()->Times().acceptRetryMs);
    return;
  }
  SetNoDelay(s);
  stuLinkSetup setup;
  setup.link.key = m_pOwner->NewLinkKey();
  setup.link.sock = s;
  setup.link.direction = 2;
  int port = 0;
  ReadSockAddr(&peer, &port, &setup.link.peerIp, nullptr);
  setup.link.peerPort = uint16_t(port);
  GetSocketNames(listener->link.sock, &setup.link.localIp, nullptr, nullptr, nullptr);
  setup.link.localPort = listener->link.localPort;
  setup.link.sslCtx = listener->link.sslCtx;
  setup.link.priority = 1;
  setup.listener = listener->link;
  setup.setupClock = GetTickTime();
  setup.state = SETUP_TLS_SERVER;
  // The hand-over's destructor closes the socket, so a message dropped unhandled leaks no
  // descriptor.
  auto handOver = CQueuePayload::Own(std::make_unique<stuLinkHandOver>(setup));
  if (setup.link.sslCtx != nullptr)
    Engine()->ConnThread()->PostMsg(SOCKMSG_TLS_ACCEPT, "", 1, 0, 0, 0, 0, std::move(handOver));
  else
    Engine()->PostMsg(SOCKMSG_ADD_LINK, "", 1, 0, 0, 0, 0, std::move(handOver));
}

void CFTMtSockListen::OnCloseLink(std::unique_ptr<std::string> key, int graceful) {
  for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
    stuLinkSetup* listener = *it;
    if (listener->link.key != *key) continue;
    CloseSocketAndTls(&listener->link.sock, &listener->ssl);
    delete listener;
    m_listeners.erase(it);
    return;
  }
  Engine()->ConnThread()->PostMsg(SOCKMSG_CLOSE_LINK, "", 1, 0, graceful, 0, 0, CQueuePayload::Own(std::move(key)));
}

void CFTMtSockListen::OnExitThread() {
  for (stuLinkSetup* listener : m_listeners) CloseSocketAndTls(&listener->link.sock, &listener->ssl);
  CFTMsgQ::OnExitThread();
}
