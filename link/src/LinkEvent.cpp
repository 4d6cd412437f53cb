/*
 * Builds a link event holding its own copy of the packet; null or zero-length input leaves it
 * empty.
 */
#include "link/LinkEvent.h"

LinkEventPtr MakeLinkEvent(int32_t kind, const void* packet, std::size_t length) {
  auto ev = std::make_unique<stuLinkEvent>();
  ev->kind = kind;
  if (packet != nullptr && length > 0) {
    const auto* bytes = static_cast<const uint8_t*>(packet);
    ev->packet.assign(bytes, bytes + length);
  }
  return ev;
}
