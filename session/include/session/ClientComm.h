// The communication hub: the one door of the session to the network. It owns
// the link facade, receives every link event and hands it to the hand-off
// thread of its link, where the link's callback runs; it keeps the configured
// and the received server lists and the client order serial.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/CriticalSection.h"
#include "session/LinkPort.h"
#include "session/NetDate.h"
#include "session/SendResult.h"
#include "session/ServerList.h"

class CDataProcess;

class CClientComm : public CDateTrans {
 public:
  // The process-wide hub over the session singleton and the program's link
  // facade (or the installed one), created on first call and never freed.
  static CClientComm* GetInstance();
  // Another facade for the singleton to own; set before the first GetInstance.
  static void InstallLinkPort(std::unique_ptr<CLinkPort> port);

  // Tests build private hubs over their own session and link port.
  CClientComm(CDataProcess* session, std::unique_ptr<CLinkPort> port);
  CClientComm(const CClientComm&) = delete;
  CClientComm& operator=(const CClientComm&) = delete;
  // Stop() (only tests destroy a hub).
  ~CClientComm() override;

  // Called on one of a link's own threads; the hub owns the event from here on.
  void OnNetEvent(LinkEventPtr ev, unsigned linkId) override;

  // The normal log-in road: all three hand-off threads, then the management
  // link to the named server first and every other server of group 0.
  void ConnectServer(const std::string& name);
  // The account-opening road: the management link to the demo servers; no
  // log-in follows a trade connect on this road.
  void ConnectForRegistration(const std::string& text, int flag);
  int ConnectTradeLink();
  int ConnectQuoteLink();
  // Closes the management link and opens the trade link (the quote link on
  // the quote-only road).
  int ConnectDataLinks();

  // The link callbacks, run on the hand-off threads.
  void OnManageEvent(const stuLinkEvent& ev);
  void OnTradeEvent(const stuLinkEvent& ev);
  void OnQuoteEvent(const stuLinkEvent& ev);
  // A real-time quote packet: applied to the goods, then handed to the window as one event.
  void OnRealQuotes(const stuLinkEvent& ev);

  // Hands a whole packet to the link; an empty packet is one that could not be built.
  E_SendResult SendData(uint32_t linkId, const std::vector<uint8_t>& bytes);
  // Stops the links only: the hand-off threads keep running for the next log-in.
  int UnLinkAll();
  // The orderly stop, at the program's exit: the links are stopped, then the
  // hand-off threads, whose queued events are dropped unhandled; once it
  // returns no link callback runs. A later ConnectServer starts afresh.
  // Never from a link callback.
  void Stop();

  CDataProcess* Session() const { return m_pSession; }
  CLinkPort* Port() const { return m_net.get(); }

  // A copy of the received lists.
  stuServerLists ReceivedServers();
  void SetReceivedServers(const stuServerLists& lists);

  std::vector<SServerEntry> m_vecServers;  // configured, filled by the log-in dialog
  std::atomic<int> m_iOrderSerial{1};
  std::atomic<int> m_bAutoLogin{0};

 private:
  void StartThread(std::unique_ptr<CNetDate>& thread, const char* name);
  // The event was dropped with the link's backlog: close the flooding link.
  void OnFlooded(E_NetPost result, unsigned linkId);
  // Hands the event to its link's thread; called with m_csThreads held.
  E_NetPost PostToThread(LinkEventPtr ev, unsigned linkId);
  void SetCallbacks(CNetDate& thread);
  void OnServerListAnswer(const uint8_t* packet, std::size_t length);

  CDataProcess* m_pSession;
  std::unique_ptr<CLinkPort> m_net;
  base::CriticalSection m_csThreads;
  std::unique_ptr<CNetDate> m_pManageThread, m_pQuoteThread, m_pTradeThread;  // under m_csThreads
  base::CriticalSection m_csServerList;
  stuServerLists m_lists;  // under m_csServerList
  int m_iTraceCount = 0;   // under m_csThreads
};

// The callbacks of the hub singleton's hand-off threads.
void ConnectCallBackEventManage_Manage(const stuLinkEvent& ev);
void ConnectCallBackEvent_Trade(const stuLinkEvent& ev);
void ConnectCallBackEvent_Quote(const stuLinkEvent& ev);
