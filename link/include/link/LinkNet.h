// The single door between the trade session and the network: up to three
// links (management, quote, trade), each configured, started, used and
// stopped by its link id. Events come back through each link's sink.
#pragma once

#include <mutex>
#include <shared_mutex>

#include "link/LinkEvent.h"
#include "link/SockTimes.h"
#include "link/WriterFirstLock.h"

class CClientCommThread;

class CLinkNet {
 public:
  // Every link it makes runs with these intervals.
  explicit CLinkNet(const stuSockTimes& times = stuSockTimes());
  // Stops and deletes whatever links remain.
  virtual ~CLinkNet();

  CLinkNet(const CLinkNet&) = delete;
  CLinkNet& operator=(const CLinkNet&) = delete;

  // Address of the slot of 1579, 1581 or 1580; null for another id. The slot
  // is read without the facade's locks: for inspection by the owner only.
  void** GetNet(unsigned id);
  int IsValideNet(void** slot);

  // Makes a new link for the id (stopping the old one first). 1, or 0 for an
  // id of no link, or when the trade link's TLS set-up failed: that link
  // then never connects.
  int InitNet(unsigned id, int useSsl, void* sink);
  // Appends an address to the link's list: 1, or 0 for an empty slot, a port
  // outside 1..65535 or an ip that is no dotted IPv4 address.
  int AddNetAddr(unsigned id, char* ip, int port);
  int LinkNet(unsigned id);
  int IsOnLine(unsigned id);
  // Queues a copy of the bytes: 0 when queued, -1 when nothing was queued
  // (no such link, not connected, or refused by the engine).
  int SendData(unsigned id, const char* data, unsigned len);
  void DelBuff(char* p);
  // Stops (when running) and deletes the link in the slot.
  void ReleaseLink(unsigned id);
  int UnLink(unsigned id);
  // Stops all three links together; 1.
  int UnLinkAll();
  // Closes the link's current connection without stopping the link, which
  // reconnects as after any loss. Safe from the link's own threads. 1 when
  // there is such a link, else 0.
  int ResetLink(unsigned id);

 private:
  struct Slot {
    std::mutex op;            // one configuring or stopping call at a time
    CWriterFirstLock use;     // senders share it; swapping the link takes it alone
    CClientCommThread* link = nullptr;
  };
  Slot* SlotOf(unsigned id);
  static CClientCommThread* TakeLink(Slot& slot);
  // Stops every given link (null entries skipped), waits for them and deletes them.
  static void StopLinks(CClientCommThread* const* links, int count);
  // Takes the link out of the slot, stops its thread and deletes it; the
  // caller holds the slot's op lock. 1 when there was a link.
  static int StopAndDelete(Slot& slot);

  const stuSockTimes m_times;
  // In the order management, quote, trade.
  Slot m_slots[3];
};
