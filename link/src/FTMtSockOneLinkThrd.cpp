#include "link/FTMtSockOneLinkThrd.h"

#include <algorithm>

#include "link/FTBaseSockIf.h"
#include "link/FTMtSockImpl.h"
#include "link/FTMtSockSendThrd.h"
#include "link/SockFuncs.h"
#include "link/SockMsg.h"

CFTMtSockOneLinkThrd::CFTMtSockOneLinkThrd(CFTBaseSockIf* owner, const stuLinkSetup& setup)
    : CFTMtSockThread(owner),
      m_link(setup.link),
      m_listener(setup.listener),
      m_peerCert(setup.peerCert),
      m_pSsl(setup.ssl) {
  m_pkgLen = [this](const char* data, int len) { return m_pOwner->VGetOnePkgLen(data, len, &m_link); };
  m_pSend = new CFTMtSockSendThrd(owner, this);
  Name.Set("CFTMtSockOneLinkThrd");
  SetIdleWait(0);
  SetTimer(TIMER_LINK_WATCHDOG, Engine()->Times().watchdogMs);
}

CFTMtSockOneLinkThrd::~CFTMtSockOneLinkThrd() { delete m_pSend; }

bool CFTMtSockOneLinkThrd::EndLink(int reason) {
  // Alive and the reason change together, so the first cause of an end is
  // the one reported.
  CFTAutoLock lock(&m_endLock);
  if (!Alive.Get()) return false;
  Alive.Set(0);
  Reason.Set(reason);
  return true;
}

stuTickTime CFTMtSockOneLinkThrd::EndTime() {
  CFTAutoLock lock(&m_endLock);
  return m_endTime;
}

bool CFTMtSockOneLinkThrd::HasEnded() { return !(EndTime() == stuTickTime{}); }

void CFTMtSockOneLinkThrd::SetEndTime() {
  CFTAutoLock lock(&m_endLock);
  m_endTime = GetTickTime();
}

void CFTMtSockOneLinkThrd::ShutdownLink() { ShutdownSocketAndTls(m_link.sock, m_pSsl, &m_tlsLock); }

void CFTMtSockOneLinkThrd::CloseLinkSocket() {
  m_pSend->WithQueueLocked([this] { CloseSocketAndTls(&m_link.sock, &m_pSsl); });
}

void CFTMtSockOneLinkThrd::StopForEngineExit() {
  // The stop is recorded before the shutdown, so the woken receive thread
  // reports the stop rather than a failed read.
  EndLink(LINKDOWN_STOPPED);
  ShutdownLink();
  Stop();
}

void CFTMtSockOneLinkThrd::StopBoth() {
  m_pSend->Stop();
  Stop();
}

int CFTMtSockOneLinkThrd::OnEnterThread() {
  CFTMsgQ::OnEnterThread();
  if (m_pSend->Start(0) != 0) {
    SOCK_TRACE(this, -1, "Create thread error: current threads[%d]. One Connection[%s] has closed now\n",
               ThreadCount(), LinkDisplayName(m_link).c_str());
    if (m_link.direction == 1)
      m_pOwner->PostMsg(SOCKMSG_CONNECT_FAILED, "", 1, 0, 0, 0, 0, MakePayload(m_link));
    m_nSendStarted = 0;
    EndLink(LINKDOWN_INTERNAL);
    SOCK_TRACE(this, -1, "Link down with[%s]: create thread failed.\n", m_link.peerIp.c_str());
    ShutdownLink();
    Stop();
    SetEndTime();
    return -1;
  }
  m_nSendStarted = 1;
  m_pOwner->PostMsg(SOCKMSG_LINK_UP, m_link.key, m_link.priority, 0, 0, 0, 0, MakePayload(m_link),
                    MakePayload(m_listener));
  return 0;
}

void CFTMtSockOneLinkThrd::OnIdle() {
  const stuSockTimes& times = Engine()->Times();
  if (!Alive.Get()) {
    ShutdownLink();
    SetIdleWait(times.recvWaitMs);
    StopBoth();
    return;
  }
  SetIdleWait(0);
  if (Engine()->DeliveryMode() == 1) {
    const int pending = Engine()->PendingRecv.Get();
    if (pending >= Engine()->RecvThrottle.Get() * 1000000) {
      // The interface is behind: nothing more is read until it catches up,
      // so a peer that floods the link fills the socket buffers, not memory.
      SetIdleWait(std::clamp(pending / 12500, 1, times.recvWaitMs));
      SOCK_TRACE(this, 20, "Recv MinResolveMillSec=[%d] of [%s]\n", pending / 12500, m_link.peerIp.c_str());
      return;
    }
  }
  if (!m_nReadable && !WaitReadable(m_link.sock, times.recvWaitMs)) return;
  for (;;) {
    int got = 0;
    int tlsErr = 0;
    const int room = m_cutter.RecvRoom();
    const E_RecvResult r =
        SocketRecv(m_link.sock, m_pSsl, &m_tlsLock, m_cutter.RecvPtr(), room, &got, &tlsErr);
    if (r == E_RecvResult::Failed) {
      EndLink(LINKDOWN_READ);
      ShutdownLink();
      StopBoth();
      break;
    }
    if (r == E_RecvResult::WouldBlock) {
      m_nReadable = 0;
      break;
    }
    Engine()->PendingRecv.Add(got);
    // A read that did not fill the room left nothing to read but what the
    // socket may still get, which the wait sees: the next pass waits instead
    // of asking again for none. Over TLS, what the session read ahead and
    // holds still comes back as MoreData and is read below without a wait.
    m_nReadable = got == room ? 1 : 0;
    m_cutter.Commit(got);
    if (!ReceivePackets()) {
      ShutdownLink();
      StopBoth();
      break;
    }
    if (r != E_RecvResult::MoreData) break;
  }
}

bool CFTMtSockOneLinkThrd::ReceivePackets() {
  int count = 0;
  // Handed on as they are cut, in order, rather than through this thread's
  // own queue: nothing else in that queue must come between them.
  const CFTPacketCutter::E_CutResult r = m_cutter.CutPackets(
      m_pkgLen, m_pOwner->MaxPkgLen.Get(), [this, &count](const char* data, int len) {
        ++count;
        DeliverPacket(data, len);
      });
  if (r != CFTPacketCutter::CUT_OK) {
    EndLink(r == CFTPacketCutter::CUT_LENGTH_GREW ? LINKDOWN_INTERNAL : LINKDOWN_FRAMING);
    const char* why = r == CFTPacketCutter::CUT_TOO_BIG      ? "Pkg is too big"
                      : r == CFTPacketCutter::CUT_PROTOCOL   ? "protocol is error"
                                                              : "VGetOnePkgLen is error";
    SOCK_TRACE(this, -1, "Link down with[%s]: %s.\n", m_link.peerIp.c_str(), why);
  }
  SOCK_TRACE(this, 10, "Recv msg count[%d] from[%s]\n", count, m_link.peerIp.c_str());
  return r == CFTPacketCutter::CUT_OK;
}

void CFTMtSockOneLinkThrd::DeliverPacket(const char* data, int len) {
  if (Engine()->DeliveryMode() == 1 && m_pOwner->TakeRecvPkg(&m_link, data, len)) {
    Engine()->PendingRecv.Add(-len);
    return;
  }
  auto pkg = std::make_unique<CFTByteBuf>(len);
  pkg->Append(data, len);
  if (Engine()->DeliveryMode() == 1) {
    m_pOwner->PostMsg(SOCKMSG_PACKET, m_link.key, m_link.priority, 0, 0, 0, 0, MakePayload(m_link),
                      CQueuePayload::Own(std::move(pkg)));
    return;
  }
  const stuLinkInfo link = m_link;
  int keep = 0;
  m_pOwner->OnRecvPkg(&link, pkg.get(), &keep);
  if (keep)
    pkg.release();  // the handler took it
  else
    FreeByteBuf(pkg.release());
  Engine()->PendingRecv.Add(-len);
}

void CFTMtSockOneLinkThrd::OnWatchdog() {
  if (Alive.Get()) return;
  ShutdownLink();
  StopBoth();
}

void CFTMtSockOneLinkThrd::OnMsg(stuQueueMsg* msg) {
  if (msg->kind == QUEUEMSG_TIMER && msg->id == TIMER_LINK_WATCHDOG) {
    OnWatchdog();
    SetTimer(TIMER_LINK_WATCHDOG, Engine()->Times().watchdogMs);
    return;
  }
  OnUnhandledMsg(msg->kind, msg->id);
}

void CFTMtSockOneLinkThrd::OnExitThread() {
  StopBoth();
  if (m_nSendStarted) {
    // Still alive here means its engine or interface is stopping: no reason
    // was recorded, which posted reports give as 7.
    const bool stopped = EndLink(LINKDOWN_STOPPED) || Reason.Get() == LINKDOWN_STOPPED;
    ShutdownLink();
    if (Engine()->DeliveryMode() == 1) {
      m_pOwner->PostMsg(SOCKMSG_LINK_DOWN, m_link.key, m_link.priority, 0, Reason.Get(), 0, 0,
                        MakePayload(m_link));
    } else {
      const stuLinkInfo link = m_link;
      m_pOwner->OnLinkDown(&link, stopped ? LINKDOWN_NONE : Reason.Get());
    }
    m_pSend->Join();
  }
  CFTMsgQ::OnExitThread();
  SetEndTime();
}
