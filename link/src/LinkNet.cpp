/*
 * Keeps one client link per link id in three slots and routes each call to the link in its slot. A
 * slot has two locks: op serialises the calls that create, configure, start or remove a link,
 * while use guards the pointer, shared during a call on the link and exclusive while the pointer
 * is swapped. Where both are needed, op is taken first. InitNet must come before the other calls
 * on an id, which otherwise find an empty slot.
 */
#include "link/LinkNet.h"

#include "link/ClientCommThread.h"
#include "link/CommThread.h"

CLinkNet::CLinkNet(const stuSockTimes& times) : m_times(times) {}

CLinkNet::~CLinkNet() {
  ReleaseLink(E_LinkId_Quote);
  ReleaseLink(E_LinkId_Trade);
  ReleaseLink(E_LinkId_Manage);
}

CLinkNet::Slot* CLinkNet::SlotOf(unsigned id) {
  switch (id) {
    case E_LinkId_Manage: return &m_slots[0];
    case E_LinkId_Quote: return &m_slots[1];
    case E_LinkId_Trade: return &m_slots[2];
  }
  return nullptr;
}

void** CLinkNet::GetNet(unsigned id) {
  Slot* slot = SlotOf(id);
  return slot ? reinterpret_cast<void**>(&slot->link) : nullptr;
}

int CLinkNet::IsValideNet(void** slot) { return slot != nullptr && *slot != nullptr ? 1 : 0; }

CClientCommThread* CLinkNet::TakeLink(Slot& slot) {
  // The exclusive lock waits until calls holding use shared have left the link. Once the slot is
  // null no new call can find it, so the caller may stop and delete it without holding use.
  std::unique_lock<CWriterFirstLock> lock(slot.use);
  CClientCommThread* link = slot.link;
  slot.link = nullptr;
  return link;
}

void CLinkNet::StopLinks(CClientCommThread* const* links, int count) {
  // All are told first and waited for afterwards, so that the links end side by side.
  for (int i = 0; i < count; ++i)
    if (links[i]) links[i]->PostMsg(QUEUEMSG_QUIT, "", 1);
  for (int i = 0; i < count; ++i) {
    if (!links[i]) continue;
    // The thread runs on the object's own members, so it must have ended before the delete.
    links[i]->Join();
    delete links[i];
  }
}

int CLinkNet::StopAndDelete(Slot& slot) {
  CClientCommThread* link = TakeLink(slot);
  StopLinks(&link, 1);
  // Only tells whether there was a link; the object itself is already deleted.
  return link ? 1 : 0;
}

int CLinkNet::InitNet(unsigned id, int useSsl, void* sink) {
  Slot* slot = SlotOf(id);
  if (slot == nullptr) return 0;
  std::lock_guard<std::mutex> op(slot->op);
  StopAndDelete(*slot);
  CClientCommThread* link = nullptr;
  int result = 1;
  if (id == E_LinkId_Trade) {
    auto* trade = new CCommThread(m_times);
    // useSsl matters for the trade link alone; the other ids ignore it.
    if (useSsl != 0 && !trade->InitSsl()) result = 0;
    link = trade;
  } else {
    link = new CClientCommThread(m_times);
  }
  link->SetSink(static_cast<CDateTrans*>(sink));
  link->SetLinkId(id);
  link->ClearAddresses();
  // The link is configured before it is published, so other calls never see it half set up.
  std::unique_lock<CWriterFirstLock> lock(slot->use);
  slot->link = link;
  return result;
}

int CLinkNet::AddNetAddr(unsigned id, char* ip, int port) {
  Slot* slot = SlotOf(id);
  if (slot == nullptr) return 0;
  std::lock_guard<std::mutex> op(slot->op);
  std::shared_lock<CWriterFirstLock> lock(slot->use);
  return slot->link && slot->link->AddAddress(ip, port) ? 1 : 0;
}

int CLinkNet::LinkNet(unsigned id) {
  Slot* slot = SlotOf(id);
  if (slot == nullptr) return 0;
  std::lock_guard<std::mutex> op(slot->op);
  std::shared_lock<CWriterFirstLock> lock(slot->use);
  if (slot->link == nullptr) return 0;
  slot->link->Start();
  return 1;
}

int CLinkNet::IsOnLine(unsigned id) {
  Slot* slot = SlotOf(id);
  if (slot == nullptr) return 0;
  std::shared_lock<CWriterFirstLock> lock(slot->use);
  return slot->link ? slot->link->IsOnLine() : 0;
}

int CLinkNet::SendData(unsigned id, const char* data, unsigned len) {
  Slot* slot = SlotOf(id);
  if (slot == nullptr) return -1;
  // Sending skips op, so it does not wait while InitNet or UnLink joins an old thread under that
  // lock.
  std::shared_lock<CWriterFirstLock> lock(slot->use);
  return slot->link != nullptr && slot->link->SendData(data, len) ? 0 : -1;
}

// The buffer must come from new char[], to match the delete[].
void CLinkNet::DelBuff(char* p) { delete[] p; }

void CLinkNet::ReleaseLink(unsigned id) {
  Slot* slot = SlotOf(id);
  if (slot == nullptr) return;
  std::lock_guard<std::mutex> op(slot->op);
  StopAndDelete(*slot);
}

int CLinkNet::UnLink(unsigned id) {
  Slot* slot = SlotOf(id);
  if (slot == nullptr) return 0;
  std::lock_guard<std::mutex> op(slot->op);
  return StopAndDelete(*slot);
}

int CLinkNet::UnLinkAll() {
  Slot* order[] = {SlotOf(E_LinkId_Manage), SlotOf(E_LinkId_Trade), SlotOf(E_LinkId_Quote)};
  std::unique_lock<std::mutex> ops[] = {std::unique_lock<std::mutex>(order[0]->op, std::defer_lock),
                                        std::unique_lock<std::mutex>(order[1]->op, std::defer_lock),
                                        std::unique_lock<std::mutex>(order[2]->op, std::defer_lock)};
  // Takes all three without deadlock, whatever order other calls hold them in.
  std::lock(ops[0], ops[1], ops[2]);
  // The slots are emptied before any waiting, so the total wait is about that of the slowest link,
  // not the sum.
  CClientCommThread* links[] = {TakeLink(*order[0]), TakeLink(*order[1]), TakeLink(*order[2])};
  StopLinks(links, 3);
  return 1;
}

int CLinkNet::ResetLink(unsigned id) {
  Slot* slot = SlotOf(id);
  if (slot == nullptr) return 0;
  std::shared_lock<CWriterFirstLock> lock(slot->use);
  if (slot->link == nullptr) return 0;
  slot->link->DropConnection();
  return 1;
}
