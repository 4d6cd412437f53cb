/*
 * Creates link events that own a copy of their packet, and frees both together; without packet
 * bytes the data stays null and the length zero.
 */
#include <cstring>

#include "session/LinkPort.h"

stuLinkEvent* NewLinkEvent(int32_t kind, const uint8_t* packet, uint32_t length) {
  auto* ev = new stuLinkEvent;
  std::memset(ev, 0, sizeof(*ev));
  ev->kind = kind;
  if (packet != nullptr && length > 0) {
    ev->data = new char[length];
    std::memcpy(ev->data, packet, length);
    ev->length = length;
  }
  return ev;
}

void FreeLinkEvent(stuLinkEvent* ev) {
  if (ev == nullptr) return;
  delete[] ev->data;
  ev->data = nullptr;
  delete ev;
}
