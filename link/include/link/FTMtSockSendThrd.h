#pragma once
// The send thread of one link: it owns the link's send queue, writes packets
// in priority order in chunks without ever blocking (a packet that finds the
// queue empty is written by its sender's thread at once), sends a heartbeat when
// the link has been idle, closes the link when asked to once the queue has
// drained, and tells the interface when the queue has room.

#include <list>
#include <map>
#include <vector>

#include "link/FTMtSockThread.h"
#include "link/LinkResults.h"
#include "link/mytoolkit.h"

class CFTMtSockOneLinkThrd;

struct stuSendItem {
  CFTByteBuf* buf;         // its read position advances as bytes are written
  PFN_ReleaseBuf release;  // null when the caller keeps the buffer
  bool spare = false;      // one of the link's spare buffers: it goes back to them when sent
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
  // Buffers kept for the copies of bytes that could not be written at once:
  // at most this many, each of at most kSpareBytes, so a burst that fills
  // the queue leaves no more than these behind.
  static constexpr int kSpareCount = 8;
  static constexpr int kSpareBytes = 64 * 1024;

  CFTMtSockSendThrd(CFTBaseSockIf* owner, CFTMtSockOneLinkThrd* link);
  // Releases every packet still queued.
  ~CFTMtSockSendThrd() override;

  // NoLink when the link is down, OverCap when not forced and over the cap.
  // The caller releases a refused buffer.
  E_QueueResult QueuePkg(CFTByteBuf* buf, PFN_ReleaseBuf release, int force, int priority);
  // The same for bytes the caller keeps: when nothing is queued they are
  // written from the caller's memory at once, and only what the socket does
  // not take now is copied (into a spare buffer) and queued. now stamps the
  // link's last activity.
  E_QueueResult QueueBytes(const char* data, int len, int force, int priority, const stuTickTime& now);
  // Spare buffers kept now; at most kSpareCount.
  int SpareCount() {
    CFTAutoLock lock(&m_queueLock);
    return int(m_spares.size());
  }
  // Runs fn with the queue lock held, which a sender writing from its own
  // thread holds for its write.
  template <class Fn>
  void WithQueueLocked(Fn fn) {
    CFTAutoLock lock(&m_queueLock);
    fn();
  }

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
  struct stuAdmitted {
    E_QueueResult result = E_QueueResult::Queued;
    int written = 0;        // bytes that went out at once
    bool begun = false;     // the rest must be the next bytes on the line
    bool wasEmpty = false;  // nothing was queued before
  };
  // Called with the queue lock held: the link being up, the cap, the count of
  // pending bytes and the write from the caller's thread when nothing is queued.
  stuAdmitted AdmitAndWrite(const char* data, int len, int force, const stuTickTime& now);
  // Called with the queue lock held: queues what was not written.
  void Enqueue(stuSendItem* item, int priority, const stuAdmitted& admitted);
  CFTByteBuf* TakeSpare(int len);
  void ReturnSpare(CFTByteBuf* buf);
  void FillBatch();
  void SendBatch();
  void CheckHeartbeat();
  void SendHeartbeat();
  void CloseDrained();
  void NotifyRoom();
  void ReleaseItem(stuSendItem* item);
  // Writes the bytes at once, as far as the socket takes them; the bytes
  // written. *begun when the rest must follow next: some bytes went out, or
  // the TLS session holds a record made of them for the retry.
  int WriteNow(const char* data, int len, const stuTickTime& now, bool* begun);

  CFTMtSockOneLinkThrd* const m_pLink;
  int m_nWouldBlock = 0;
  CFTLock m_queueLock;
  CFTEvent m_queueEvent;
  std::map<int, std::list<stuSendItem*>> m_lists;
  int m_nQueuedBytes = 0;
  // Items being written; only this thread changes it, under the queue lock,
  // because SendPkg asks whether the queue is empty.
  std::list<stuSendItem*> m_batch;
  std::vector<CFTByteBuf*> m_spares;  // under the queue lock
  // Under the queue lock, which every write holds or takes next anyway.
  stuTickTime m_lastActivity;
};
