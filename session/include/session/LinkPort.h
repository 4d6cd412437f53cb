// What the session needs of the link layer: the link ids, the link event that
// carries one connection change or one whole received packet, and the link
// operations of the facade. The program's facade (CLinkNet) is reached through
// CLinkPort so that the session runs against a fake in tests.
#pragma once

#include <cstdint>

enum E_LinkId : uint32_t { E_LinkId_Manage = 1579, E_LinkId_Trade = 1580, E_LinkId_Quote = 1581 };

enum E_LinkEvent : int32_t { EConnect = 3, EClose = 4, EReadMessage = 5 };

#pragma pack(push, 1)
// One event of a link (313 bytes with 32-bit pointers). For EReadMessage, data is a heap copy
// (array new) of one whole packet, head included, and length its byte count.
// The receiver owns the record and its data.
struct stuLinkEvent {
  char reserved1[16];
  uint16_t reserved2;
  char reserved3[16];
  uint16_t reserved4;
  int32_t reserved5;
  int32_t kind;
  int32_t reserved6;
  uint8_t* data;
  uint32_t length;
  char reserved7[257];
};
#pragma pack(pop)
static_assert(sizeof(stuLinkEvent) == 309 + sizeof(uint8_t*));

// A zero-filled event of the kind, owning a copy of the packet when given one.
stuLinkEvent* NewLinkEvent(int32_t kind, const uint8_t* packet = nullptr, uint32_t length = 0);
// Releases the event and the packet it carries.
void FreeLinkEvent(stuLinkEvent* ev);

class CClientComm;

// The link facade's operations as the hub uses them.
class CLinkPort {
 public:
  virtual ~CLinkPort() = default;
  // Prepares the link (closing a running one first); events go to the hub.
  // 0 only when the TLS set-up of the trade link failed.
  virtual int InitNet(uint32_t linkId, int useSsl, CClientComm* sink) = 0;
  virtual void AddNetAddr(uint32_t linkId, const char* ip, int port) = 0;
  virtual int LinkNet(uint32_t linkId) = 0;
  virtual int UnLink(uint32_t linkId) = 0;
  virtual int UnLinkAll() = 0;
  // Sends a copy of the bytes when the link is up; drops them otherwise.
  virtual int SendData(uint32_t linkId, const uint8_t* data, uint32_t len) = 0;
};
