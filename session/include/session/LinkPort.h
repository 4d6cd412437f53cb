// What the session needs of the link layer besides its events: the link
// operations of the facade. The program's facade (CLinkNet) is reached through
// CLinkPort so that the session runs against a fake in tests.
#pragma once

#include <cstdint>

#include "link/LinkEvent.h"

inline constexpr int kLinkSendOffline = -1;
inline constexpr int kLinkSendRefused = -2;

// The link facade's operations as the hub uses them.
class CLinkPort {
 public:
  virtual ~CLinkPort() = default;
  // Prepares the link (closing a running one first); events go to the hub.
  // 0 only when the TLS set-up of the trade link failed.
  virtual int InitNet(uint32_t linkId, int useSsl, CDateTrans* sink) = 0;
  virtual void AddNetAddr(uint32_t linkId, const char* ip, int port) = 0;
  virtual int LinkNet(uint32_t linkId) = 0;
  virtual int UnLink(uint32_t linkId) = 0;
  virtual int UnLinkAll() = 0;
  // Closes the link's current connection, as a loss would; the link's
  // reconnect follows. Callable from the link's own threads. 1 when a link was there.
  virtual int ResetLink(uint32_t linkId) = 0;
  // Sends a copy of the bytes when the link is up: 0 when they are queued,
  // kLinkSendOffline when the link is not connected (nothing is sent),
  // kLinkSendRefused when it is but could not take them.
  virtual int SendData(uint32_t linkId, const uint8_t* data, uint32_t len) = 0;
};
