// What a server link hands up to the session: the link ids, the event kinds,
// the event value and the sink interface that receives it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The link ids; in the session they also name the hand-off thread's messages
// that carry link events.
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

// One event of a link. It owns its packet; whoever holds the pointer owns the
// event, and readers borrow it for the length of their call.
struct stuLinkEvent {
  int32_t kind = 0;             // E_LinkEvent
  std::vector<uint8_t> packet;  // EReadMessage: one whole packet, head included; empty otherwise

  // The packet holds at least its 5-byte head.
  bool HasPacket() const { return packet.size() >= 5; }
  // The packet's type character; 0 without a packet.
  char Type() const { return HasPacket() ? static_cast<char>(packet[4]) : '\0'; }
};

using LinkEventPtr = std::unique_ptr<stuLinkEvent>;

// An event of the kind, holding a copy of the packet when given one.
LinkEventPtr MakeLinkEvent(int32_t kind, const void* packet = nullptr, std::size_t length = 0);

// Receives a link's events, one call at a time per link and in the order
// they happened, on one of the link's own threads. It owns the event from
// the call on, hands it to another thread and returns at once.
class CDateTrans {
 public:
  virtual ~CDateTrans() = default;
  virtual void OnNetEvent(LinkEventPtr ev, unsigned linkId) = 0;
};
