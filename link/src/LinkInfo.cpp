/*
 * Closes the socket and TLS session a hand-over still holds, and names links by peer IP plus peer
 * port (direction 1) or local port.
 */
#include "link/LinkInfo.h"

#include <cstdio>

#include "link/SockFuncs.h"

stuLinkHandOver::~stuLinkHandOver() { CloseSocketAndTls(&setup.link.sock, &setup.ssl); }

std::string LinkDisplayName(const stuLinkInfo& link) {
  char text[64];
  if (link.direction == 1)
    std::snprintf(text, sizeof text, "%s:P%u", link.peerIp.c_str(), unsigned(link.peerPort));
  else
    std::snprintf(text, sizeof text, "%s:M%u", link.peerIp.c_str(), unsigned(link.localPort));
  return text;
}
