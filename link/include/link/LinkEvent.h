// What a server link hands up to the session: the link ids, the event kinds,
// the 313-byte event record and the sink interface that receives it.
#pragma once

#include <cstddef>
#include <cstdint>

// The link ids; in the session they are also the numbers of the thread
// messages that carry link events.
enum E_LinkId : uint32_t {
  E_LinkId_Manage = 1579,  // management server, plain TCP
  E_LinkId_Trade = 1580,   // trade server, TLS
  E_LinkId_Quote = 1581,   // quote server, plain TCP
};

enum E_LinkEvent : int32_t {
  EConnect = 3,      // the connection is up (after the TLS handshake on the trade link)
  EClose = 4,        // the connection was lost, or an attempt to connect failed
  EReadMessage = 5,  // one packet other than a heartbeat answer arrived
};

#pragma pack(push, 1)
struct stuLinkEvent {
  char reserved1[16];
  uint16_t reserved2;
  char reserved3[16];
  uint16_t reserved4;
  int32_t reserved5;
  int32_t kind;  // E_LinkEvent
  int32_t reserved6;
  // EReadMessage: a heap copy (array new) of one whole packet, head included.
  char* data;
  uint32_t length;  // EReadMessage: bytes in data (5 + body length)
  // 257 bytes beside a 4-byte pointer; shortened by what a wider pointer
  // takes, so that the record keeps the size its receivers check.
  char reserved7[257 - (sizeof(char*) - 4)];
};
#pragma pack(pop)

// The size handed with every event.
inline constexpr int kLinkEventSize = 313;
static_assert(sizeof(stuLinkEvent) == kLinkEventSize, "stuLinkEvent must stay 313 bytes");

// Receives a link's events on the link's own thread. The receiver owns the
// record and its data from the call on: data with delete[], the record with
// delete. It hands the event to another thread and returns at once.
class CDateTrans {
 public:
  virtual ~CDateTrans() = default;
  virtual void OnNetEvent(stuLinkEvent* ev, int size, unsigned linkId) = 0;
};
