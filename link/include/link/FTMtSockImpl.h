#pragma once
// The socket engine under one interface: its thread keeps the connection map,
// turns finished connections into links, closes links on request, hands
// ended links to the wait thread and starts scheduled connects. It owns the
// connect, accept and wait threads and every link's receive thread.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "link/FTMtSockOneLinkThrd.h"
#include "link/FTMtSockThread.h"
#include "link/LinkInfo.h"
#include "link/LinkResults.h"
#include "link/SockTimes.h"
#include "link/mytoolkit.h"

class CFTMtSockConn;
class CFTMtSockListen;
class CFTMtSockWaitThrd;

class CFTMtSockImpl : public CFTMtSockThread {
 public:
  CFTMtSockImpl(CFTBaseSockIf* owner, int deliveryMode, int heartbeatFlag, const stuSockTimes& times);
  ~CFTMtSockImpl() override;

  const stuSockTimes& Times() const { return m_times; }
  int DeliveryMode() const { return m_nDeliveryMode; }
  int HeartbeatViaInterface() const { return m_nHeartbeatViaIf; }

  CFTMtSockConn* ConnThread() const { return m_pConn; }
  CFTMtSockListen* ListenThread() const { return m_pListen; }

  // Bytes queued on all links and not yet written; bytes read and not yet handed over.
  CFTLocked<int> PendingSend{0};
  CFTLocked<int> PendingRecv{0};
  // In units of 1,000,000 bytes.
  CFTLocked<int> SendLimit{800};
  CFTLocked<int> RecvThrottle{800};

  // Keeps a connect until delaySeconds have passed.
  void ScheduleConnect(std::unique_ptr<stuLinkInfo> link, int delaySeconds);
  // Queues a packet on the live link of that key. The caller releases what
  // is not queued.
  E_QueueResult QueuePkg(const std::string& key, CFTByteBuf* buf, PFN_ReleaseBuf release, int force, int priority);
  int IsLinkUp(const std::string& key);
  // The link of that key, for a sender to keep and write to without a
  // look-up per packet; null when there is none.
  LinkThreadPtr LinkOf(const std::string& key);
  // The peer certificate texts of the link of that key; false when there is no such link.
  bool PeerCertOf(const std::string& key, std::map<std::string, std::string>* out);
  // Links in the map, ended ones included until they are handed over.
  int LinkCount();

 protected:
  int OnEnterThread() override;
  void OnExitThread() override;
  void OnMsg(stuQueueMsg* msg) override;

 private:
  struct stuScheduled {
    std::unique_ptr<stuLinkInfo> link;
    stuTickTime start;
    int delaySeconds;
  };

  void OnAddLink(stuLinkHandOver& handOver);
  void OnCloseLink(const std::string& key, int graceful);
  void HandOverEndedLinks();
  void StartScheduledConnects();

  const stuSockTimes m_times;
  const int m_nDeliveryMode;
  const int m_nHeartbeatViaIf;

  CFTLock m_scheduleLock;
  std::map<std::string, stuScheduled> m_scheduled;

  CFTRwLock m_mapLock;
  std::map<std::string, LinkThreadPtr> m_links;

  CFTMtSockWaitThrd* m_pWait;
  CFTMtSockConn* m_pConn;
  CFTMtSockListen* m_pListen;
};
