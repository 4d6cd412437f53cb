/*
 * Runs the session's manage, trade and quote links, from connecting to handing their packets on.
 * Connecting the manage link triggers a request for the server lists; a usable answer closes that
 * link and opens the trade link, or the quote link in quote mode. Link events enter through
 * OnNetEvent, are posted to worker threads, and come back out in the handler for their link.
 * m_csThreads guards the thread pointers and m_csServerList the received lists, while log-in and
 * link flags belong to the session and are set under its own locks.
 */
#include "session/ClientComm.h"

#include <ctime>
#include <mutex>

#include "TradeFrame.h"
#include "base/LittleEndian.h"
#include "base/TickCount.h"
#include "base/Trace.h"
#include "session/DataProcess.h"
#include "session/LinkNetPort.h"
#include "session/MarketStores.h"
#include "session/TradeLinkSignal.h"
#include "base/Gbk.h"

namespace {
// Held in a function-local static, so it exists at first use, whatever the order in which other
// statics are initialised.
std::unique_ptr<CLinkPort>& InstalledPort() {
  static std::unique_ptr<CLinkPort> port;
  return port;
}

std::string LocalTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills a caller's buffer, which matters because several worker threads can build
  // trace lines at once.
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof(buffer), "%Y:%m:%d %H:%M:%S", &local);
  return buffer;
}

// The body length the head states; the event carries a packet.
uint32_t BodyLength(const stuLinkEvent& ev) { return base::le::Load32(ev.packet.data()); }
}  // namespace

// Created on the first call and never deleted. An installed port is moved into the instance;
// without one the default network port is made.
CClientComm* CClientComm::GetInstance() {
  static CClientComm* instance = new CClientComm(
      CDataProcess::GetInstance(), InstalledPort() ? std::move(InstalledPort()) : MakeLinkNetPort());
  return instance;
}

// Has to run before the first GetInstance, which takes the port once; a port installed later does
// not reach the existing instance.
void CClientComm::InstallLinkPort(std::unique_ptr<CLinkPort> port) { InstalledPort() = std::move(port); }

CClientComm::CClientComm(CDataProcess* session, std::unique_ptr<CLinkPort> port)
    : m_pSession(session), m_net(std::move(port)) {
  m_pSession->m_pComm = this;
  std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
  m_pSession->m_iQuoteLogined = 0;
}

CClientComm::~CClientComm() {
  Stop();
  // The session may point to another instance by now, and that pointer must not be cleared.
  if (m_pSession->m_pComm == this) m_pSession->m_pComm = nullptr;
}

// The thread pointers are taken out under the lock but stopped outside it, so an event arriving
// meanwhile is not held up: it finds no thread and is answered with Released.
void CClientComm::Stop() {
  if (m_net) m_net->UnLinkAll();
  std::unique_ptr<CNetDate> threads[3];
  {
    std::lock_guard<base::CriticalSection> lock(m_csThreads);
    threads[0] = std::move(m_pManageThread);
    threads[1] = std::move(m_pTradeThread);
    threads[2] = std::move(m_pQuoteThread);
  }
  for (auto& thread : threads)
    if (thread) thread->Stop();
  // A callback under way when the stop began may have opened a link (the
  // server list opens the trade link); it is stopped too.
  if (m_net) m_net->UnLinkAll();
}

// Only a flooded queue resets the link; other results need no action.
void CClientComm::OnFlooded(E_NetPost result, unsigned linkId) {
  if (result == E_NetPost::Flooded && m_net) m_net->ResetLink(linkId);
}

void CClientComm::OnNetEvent(LinkEventPtr ev, unsigned linkId) {
  E_NetPost result = E_NetPost::Released;
  {
    std::lock_guard<base::CriticalSection> lock(m_csThreads);
    result = PostToThread(std::move(ev), linkId);
  }
  // Outside the lock: closing the link is a call into the link facade.
  OnFlooded(result, linkId);
}

// The caller must hold m_csThreads. An event whose own thread is not running falls back to the
// manage thread, which works because SetCallbacks gives each thread the handlers of all three
// links.
E_NetPost CClientComm::PostToThread(LinkEventPtr ev, unsigned linkId) {
  if (m_pQuoteThread && linkId == E_LinkId_Quote) {
    if (ev->HasPacket()) {
      const char* kind = nullptr;
      // The type only picks a label for the trace; packets of unlisted types are posted just the
      // same.
      switch (ev->Type()) {
        case 'm': kind = "实时行情"; break;
        case 'i': kind = "盘面数据"; break;
        case 'I': kind = "盘面数据压缩"; break;
        case 'l': case 'L': kind = "线数据"; break;
        case 't': case 'T': kind = "分时图数据"; break;
        case 'h': case 'H': case 's': case 'S': kind = "分笔数据"; break;
        default: break;
      }
      if (kind != nullptr)
        base::OutputDebugString("CClientComm" + std::string(kind) + ">>>>>" +
                                std::to_string(++m_iTraceCount) +
                                "===" + std::to_string(BodyLength(*ev)) + " \r\n");
    }
    // The event is moved away here, so the type and length had to be read before.
    return m_pQuoteThread->PostThreadMessage(E_LinkId_Quote, std::move(ev));
  }
  if (m_pTradeThread && linkId == E_LinkId_Trade)
    return m_pTradeThread->PostThreadMessage(E_LinkId_Trade, std::move(ev));
  if (m_pManageThread) return m_pManageThread->PostThreadMessage(linkId, std::move(ev));
  return E_NetPost::Released;
}

// The caller must hold m_csThreads. A thread that is already there is kept, and one that fails to
// start leaves the pointer null, which is what callers test.
void CClientComm::StartThread(std::unique_ptr<CNetDate>& thread, const char* name) {
  if (thread) return;
  auto started = std::make_unique<CNetDate>(name);
  if (started->Start()) thread = std::move(started);
}

void CClientComm::SetCallbacks(CNetDate& thread) {
  // Any event may move the log-in on: the log-in dialog, while it waits,
  // looks at the session's state once per burst of events.
  thread.SetCallbacks(
      [this](const stuLinkEvent& ev) {
        OnManageEvent(ev);
        // Raised after the handler has run, so whoever is woken sees the state the event left
        // behind. Early returns inside a handler still get here.
        m_pSession->m_loginSignal.Raise();
      },
      [this](const stuLinkEvent& ev) {
        OnTradeEvent(ev);
        m_pSession->m_loginSignal.Raise();
      },
      [this](const stuLinkEvent& ev) {
        OnQuoteEvent(ev);
        m_pSession->m_loginSignal.Raise();
      });
}

// Threads and callbacks are ready before the link is opened, so the first event already has a
// handler. If one thread cannot start, nothing is connected, and those that did start are reused
// by the next call.
void CClientComm::ConnectServer(const std::string& name) {
  {
    std::lock_guard<base::CriticalSection> lock(m_csThreads);
    StartThread(m_pManageThread, "CNetDate manage");
    StartThread(m_pTradeThread, "CNetDate trade");
    StartThread(m_pQuoteThread, "CNetDate quote");
    if (!m_pManageThread || !m_pTradeThread || !m_pQuoteThread) return;
    SetCallbacks(*m_pManageThread);
    SetCallbacks(*m_pTradeThread);
    SetCallbacks(*m_pQuoteThread);
  }
  if (!m_net) return;
  m_net->InitNet(E_LinkId_Manage, 0, this);
  // OnTradeEvent reads this when the trade link connects, to decide whether to log in.
  m_bAutoLogin = 1;
  for (const SServerEntry& server : ManageAddresses(m_vecServers, name))
    m_net->AddNetAddr(E_LinkId_Manage, base::Utf8ToGbk(server.Ip.substr(0, 16)).c_str(), server.Port);
  {
    std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
    // Set before linking, so a close event that follows at once can put it back to 0 without being
    // overwritten here.
    m_pSession->m_iManagePhase = 1;
  }
  m_net->LinkNet(E_LinkId_Manage);
}

// Registration starts the manage thread alone; if no trade thread exists, events of a trade link
// run on it too. Clearing m_bAutoLogin keeps the trade connection from sending a log-in.
void CClientComm::ConnectForRegistration(const std::string&, int) {
  {
    std::lock_guard<base::CriticalSection> lock(m_csThreads);
    StartThread(m_pManageThread, "CNetDate manage");
    if (!m_pManageThread) return;
    SetCallbacks(*m_pManageThread);
  }
  if (!m_net) return;
  m_net->InitNet(E_LinkId_Manage, 0, this);
  m_bAutoLogin = 0;
  for (const SServerEntry& server : RegistrationAddresses(m_vecServers))
    m_net->AddNetAddr(E_LinkId_Manage, base::Utf8ToGbk(server.Ip.substr(0, 16)).c_str(), server.Port);
  m_net->LinkNet(E_LinkId_Manage);
}

// Returns 0 only if the link cannot be initialised. An empty server list or a missing port gives
// 1, so ConnectDataLinks shows no failure message for those.
int CClientComm::ConnectTradeLink() {
  const stuServerLists lists = ReceivedServers();
  if (lists.vecTrade.empty() || !m_net) return 1;
  // Without its TLS context the trade link could never connect; say so.
  if (m_net->InitNet(E_LinkId_Trade, 1, this) == 0) return 0;
  for (const SServerEntry& server : lists.vecTrade)
    m_net->AddNetAddr(E_LinkId_Trade, base::Utf8ToGbk(server.Ip).c_str(), server.Port);
  m_net->LinkNet(E_LinkId_Trade);
  return 1;
}

int CClientComm::ConnectQuoteLink() {
  // Works on a copy, so m_csServerList is not held during the calls into the port.
  const stuServerLists lists = ReceivedServers();
  if (lists.vecQuote.empty() || !m_net) return 1;
  m_net->InitNet(E_LinkId_Quote, 0, this);
  for (const SServerEntry& server : lists.vecQuote)
    m_net->AddNetAddr(E_LinkId_Quote, base::Utf8ToGbk(server.Ip).c_str(), server.Port);
  m_net->LinkNet(E_LinkId_Quote);
  return 1;
}

// The manage link is closed first, having delivered the lists. Only one data link is opened here:
// quote in quote mode, otherwise trade.
int CClientComm::ConnectDataLinks() {
  if (m_net) m_net->UnLink(E_LinkId_Manage);
  const bool quoteOnly = m_pSession->m_pStores != nullptr && m_pSession->m_pStores->IsQuoteMode();
  const int result = quoteOnly ? ConnectQuoteLink() : ConnectTradeLink();
  if (result == 0 && m_pSession->m_pShell != nullptr)
    m_pSession->m_pShell->MessageBox(quoteOnly ? "行情链接失败." : "交易链接失败.", "提示", 0, 370, 200);
  return result;
}

stuServerLists CClientComm::ReceivedServers() {
  std::lock_guard<base::CriticalSection> lock(m_csServerList);
  return m_lists;
}

void CClientComm::SetReceivedServers(const stuServerLists& lists) {
  std::lock_guard<base::CriticalSection> lock(m_csServerList);
  m_lists = lists;
}

// An empty buffer is reported as NotBuilt without reaching the port. A missing port is tested
// first, so it gives NoLink even for empty bytes.
E_SendResult CClientComm::SendData(uint32_t linkId, const std::vector<uint8_t>& bytes) {
  if (!m_net) return E_SendResult::NoLink;
  if (bytes.empty()) return E_SendResult::NotBuilt;
  switch (m_net->SendData(linkId, bytes.data(), static_cast<uint32_t>(bytes.size()))) {
    case 0:
      return E_SendResult::Sent;
    case kLinkSendOffline:
      return E_SendResult::LinkDown;
    default:
      return E_SendResult::NotQueued;
  }
}

int CClientComm::UnLinkAll() { return m_net ? m_net->UnLinkAll() : 1; }

// Outside quote mode both lists must have entries before the log-in goes on; otherwise the manage
// phase ends and a message is shown. Quote mode goes straight to connecting.
void CClientComm::OnServerListAnswer(const uint8_t* packet, std::size_t length) {
  const stuServerLists received = ParseServerList(packet, length);
  const std::size_t count = received.vecTrade.size() + received.vecQuote.size();
  base::OutputDebugString("==EData==>>数量：" + std::to_string(count) + "\r\n");
  for (const SServerEntry& server : received.vecTrade)
    base::OutputDebugString("交易服务：" + server.Ip + ":" + std::to_string(server.Port) + "\r\n");
  for (const SServerEntry& server : received.vecQuote)
    base::OutputDebugString("行情服务：" + server.Ip + ":" + std::to_string(server.Port) + "\r\n");
  // An answer without entries keeps the lists of an earlier answer.
  if (count > 0) SetReceivedServers(received);
  // The decision rests on the kept lists, not on this answer: after an earlier answer with two
  // trade servers and one quote server, an empty one still connects to those.
  const stuServerLists lists = ReceivedServers();
  const bool quoteOnly = m_pSession->m_pStores != nullptr && m_pSession->m_pStores->IsQuoteMode();
  if (quoteOnly) {
    ConnectDataLinks();
  } else if (!lists.vecTrade.empty() && !lists.vecQuote.empty()) {
    {
      // Set before the trade link can answer, so the stage never goes back.
      std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
      m_pSession->m_iLoginStage = LOGIN_STAGE_LISTS;
    }
    ConnectDataLinks();
  } else {
    {
      std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
      // The lock ends with this block, so it is not held while the message box is open.
      m_pSession->m_iManagePhase = 0;
    }
    if (m_pSession->m_pShell != nullptr)
      m_pSession->m_pShell->MessageBox(m_pSession->m_pShell->ExpandSkinText("[1002]"), "", 0x40, 0, 0);
  }
}

void CClientComm::OnManageEvent(const stuLinkEvent& ev) {
  base::OutputDebugString("ConnectCallBackEventManage_Manage==>>Begin\r\n");
  std::string line = LocalTimeText() + "=>>>策略消息：" + std::to_string(ev.kind);
  switch (ev.kind) {
    case EConnect:
      // The server list is asked for as soon as the link is up; its answer comes back below as
      // packet type '2'.
      SendData(E_LinkId_Manage, BuildServerListRequest());
      line += "EConnect";
      break;
    case EClose: {
      std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
      m_pSession->m_iManagePhase = 0;
      line += "EClose";
      break;
    }
    case EReadMessage:
      line += "EReadMessage";
      // HasPacket is tested first because BodyLength reads the head. A packet without a body ends
      // here, with no closing trace line.
      if (!ev.HasPacket() || BodyLength(ev) < 1) return;
      if (ev.Type() == '2') OnServerListAnswer(ev.packet.data(), ev.packet.size());
      break;
    default:
      line += "default";
      break;
  }
  base::OutputDebugString(line + "\r\n");
}

// The event sink sees an event twice: before handling, where a non-zero answer takes it over and
// ends the work here, and again afterwards.
void CClientComm::OnTradeEvent(const stuLinkEvent& ev) {
  int taken = 0;
  m_pSession->m_eventHandler.Call([&](CEventHandlerY* sink) { taken = sink->PreTradeEvent(ev); });
  if (taken != 0) return;
  std::string line = LocalTimeText() + "=>>>交易消息：";
  switch (ev.kind) {
    case EConnect:
      base::OutputDebugString(line + "EConnect\r\n");
      if (m_bAutoLogin != 0) m_pSession->SendLogin();
      break;
    case EClose: {
      base::OutputDebugString(line + "EClose\r\n");
      {
        std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
        // The flags are set before the signal is raised, so a thread woken by it already finds the
        // link marked as down.
        m_pSession->m_iTradeLinkDown = 1;
        m_pSession->m_iRefresh = 1;
      }
      TradeLinkSignal().Raise();
      break;
    }
    case EReadMessage: {
      // The frame is read here for the trace only; one that cannot be read is traced as 0 and
      // still goes to TradeMessage.
      const std::optional<stuTradeFrame> frame = ReadTradeFrame(ev.packet.data(), ev.packet.size());
      base::OutputDebugString(line + "EReadMessage:" + std::to_string(frame ? frame->iMsgId : 0) + "\r\n");
      {
        std::lock_guard<base::CriticalSection> lock(m_pSession->m_csTick);
        // Cleared before the message is handled, so a tick set during the handling is not wiped
        // out.
        m_pSession->m_dwTradeReqTick = 0;
      }
      m_pSession->TradeMessage(ev.packet.data(), ev.packet.size());
      break;
    }
    default:
      base::OutputDebugString(line + "default\r\n");
      break;
  }
  m_pSession->m_eventHandler.Call([&](CEventHandlerY* sink) { sink->OnTradeEvent(ev); });
}

// Real-time quotes take a short way past both sink calls for raw events and the trace. Other
// events are offered to the sink first, then handled, then reported to it.
void CClientComm::OnQuoteEvent(const stuLinkEvent& ev) {
  // The packet type is read here once; a real-time quote goes no further.
  const char type = ev.kind == EReadMessage ? ev.Type() : '\0';
  if (type == '2') {
    OnRealQuotes(ev);
    return;
  }
  int taken = 0;
  m_pSession->m_eventHandler.Call([&](CEventHandlerY* sink) { taken = sink->PreQuoteEvent(ev); });
  if (taken != 0) return;
  std::string line = LocalTimeText() + "=>>>行情消息：";
  bool quiet = false;
  switch (ev.kind) {
    case EConnect:
      m_pSession->OnQuoteConnect();
      line += "EConnect,行情链接建立，会发送用户名密码，请求登陆。";
      break;
    case EClose: {
      std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
      m_pSession->m_iQuoteLogined = 0;
      m_pSession->m_iQuoteLinkDown = 1;
      m_pSession->m_iRefresh = 1;
      line += "EClose,行情链接关闭";
      break;
    }
    case EReadMessage: {
      line += "EReadMessage,数据到达:";
      if (!ev.HasPacket() || static_cast<int32_t>(BodyLength(ev)) < 0) return;
      if (type == '1') {
        // A heartbeat leaves before the request tick is cleared, so it does not count as an answer
        // to a request. It is not traced, but the sink still gets it.
        quiet = true;
        line += "EHeartData,心跳信号";
        break;
      }
      if (type == '7' || type == '8') {
        // Log-in answers also leave the request tick as it is.
        m_pSession->OnQuoteLoginAnswer(ev.packet.data(), ev.packet.size());
        line += std::string(1, type) + ",行情验证通过，发送请求商品行情信息，返回盘面数据";
        break;
      }
      {
        std::lock_guard<base::CriticalSection> lock(m_pSession->m_csTick);
        m_pSession->m_dwQuoteReqTick = 0;
      }
      if (type == 'b') {
        // The smaller length wins: a head that states 100 bytes in a packet of 45 yields 40, the
        // bytes after the five-byte head.
        const std::size_t body = std::min<std::size_t>(BodyLength(ev), ev.packet.size() - 5);
        m_pSession->OnLastData(static_cast<int>(body), ev.packet.data() + 5);
        // Locked only after OnLastData returns, so the data is applied before the flag says it has
        // arrived, and the call runs without m_csData held by this function.
        std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
        m_pSession->m_iBoardRecv = 1;
        line += "LASTDATA,行情应答,盘面数据";
      } else {
        line += type == 'a' ? "STKDATA,分笔线数据返回" : type == 'g' ? "KDATA,K线数据返回" : "default,其它行情应答";
      }
      break;
    }
    default:
      line += "default,其它行情应答";
      break;
  }
  m_pSession->m_eventHandler.Call([&](CEventHandlerY* sink) { sink->OnQuoteEvent(ev); });
  if (!quiet) base::OutputDebugString(line + "\r\n");
}

// Applies the quotes first and then gives the sink the resulting quote event instead of the raw
// packet.
void CClientComm::OnRealQuotes(const stuLinkEvent& ev) {
  // A stated length past the packet applies what the packet holds; a negative one is no packet.
  if (static_cast<int32_t>(BodyLength(ev)) < 0) return;
  const std::size_t body = std::min<std::size_t>(BodyLength(ev), ev.packet.size() - 5);
  // The length passed on counts the five-byte head as well: 40 body bytes are passed as 45.
  const stuQuoteEvent quotes = m_pSession->ApplyRealQuote(ev.packet.data(), static_cast<int>(5 + body));
  m_pSession->m_eventHandler.Call([&](CEventHandlerY* sink) { sink->OnRealQuotes(quotes); });
}

// Free-function entries to the same handlers; each goes through GetInstance and so creates the
// instance if none exists yet.
void ConnectCallBackEventManage_Manage(const stuLinkEvent& ev) {
  CClientComm::GetInstance()->OnManageEvent(ev);
}
void ConnectCallBackEvent_Trade(const stuLinkEvent& ev) {
  CClientComm::GetInstance()->OnTradeEvent(ev);
}
void ConnectCallBackEvent_Quote(const stuLinkEvent& ev) {
  CClientComm::GetInstance()->OnQuoteEvent(ev);
}
