#pragma once
// The send thread of one link: it owns the link's send queue, writes packets
// in priority order in chunks without ever blocking (a packet that finds the
// queue empty is written by its sender's thread at once), sends a heartbeat when
// the link has been idle, closes the link when asked to once the queue has
// drained, and tells the interface when the queue has room.

#include <list>
#include <map>

#include "link/FTMtSockThread.h"
#include "link/LinkResults.h"
#include "link/mytoolkit.h"

class CFTMtSockOneLinkThrd;

struct stuSendItem {
  CFTByteBuf* buf;         // its read position advances as bytes are written
  PFN_ReleaseBuf release;  // null when the caller keeps the buffer
  stuTickTime enqueued;
};

class CFTMtSockSendThrd : public CFTMtSockThread {
 public:
  static constexpr int kDefaultCap = 200000000;
  static constexpr int kBatchBytes = 12500000;
  static constexpr int kChunkBytes = 10240;
  static constexpr int kPriorityCount = 5;
  // Ahead of every priority a sender may give (1..5): the rest of a packet
  // whose first bytes were written by its sender's thread.
  static constexpr int kBegunPriority = 0;

  CFTMtSockSendThrd(CFTBaseSockIf* owner, CFTMtSockOneLinkThrd* link);
  // Releases every packet still queued.
  ~CFTMtSockSendThrd() override;

  // OverCap when not forced and over the cap. The caller releases a refused buffer.
  E_QueueResult QueuePkg(CFTByteBuf* buf, PFN_ReleaseBuf release, int force, int priority);

  CFTLocked<int> Cap{kDefaultCap};
  CFTLocked<int> HeartbeatEnabled{1};
  CFTLocked<int> CloseWhenDrained{0};

  // Also wakes a pass that waits for packets.
  void Stop() override;

 protected:
  void OnMsg(stuQueueMsg* msg) override;
  void OnIdle() override;

 private:
  // Called with the queue lock held.
  bool IsQueueEmpty() const;
  void FillBatch();
  void SendBatch();
  void CheckHeartbeat();
  void SendHeartbeat();
  void CloseDrained();
  void NotifyRoom();
  void ReleaseItem(stuSendItem* item);
  // Writes the packet at once; true when all of it went out.
  bool WriteNow(CFTByteBuf* buf);

  CFTMtSockOneLinkThrd* const m_pLink;
  int m_nWouldBlock = 0;
  CFTLock m_queueLock;
  CFTEvent m_queueEvent;
  std::map<int, std::list<stuSendItem*>> m_lists;
  int m_nQueuedBytes = 0;
  // Items being written; only this thread changes it, under the queue lock,
  // because SendPkg asks whether the queue is empty.
  std::list<stuSendItem*> m_batch;
  CFTLocked<stuTickTime> m_lastActivity;
};
