#pragma once
// The records that describe one connection as it passes between the socket
// engine's threads and its interface. Whoever receives one in a message
// deletes it.

#include <cstdint>
#include <map>
#include <string>

#include "link/TickTime.h"
#include "link/SockMsg.h"

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

struct stuLinkInfo {
  std::string key;              // connection key, 8 upper-case hex digits
  int sock = -1;                // -1 while there is none
  int reserved = 0;
  int direction = 0;            // 1 outgoing, 2 accepted
  std::string peerIp;           // dotted IPv4 text
  uint16_t peerPort = 0;
  std::string localIp;          // for a connect: the bind address until connected
  uint16_t localPort = 0;
  int priority = 1;             // weight of this link's messages on the interface queue
  int value1 = 0;               // carried unchanged for the interface
  int value2 = 0;
  SSL_CTX* sslCtx = nullptr;    // null: plain TCP; not owned
};

struct stuLinkSetup {
  stuLinkInfo link;
  SSL* ssl = nullptr;           // owned by the record until a receive thread takes it
  stuTickTime setupClock{};     // start of the current set-up phase
  int state = SETUP_TCP;        // E_SetupState
  stuLinkInfo listener;         // accepted connection: its listening socket's record
  int done = 0;                 // the connect thread has finished with it
  std::map<std::string, std::string> peerCert;
};

// A finished connection on its way to the engine thread. Whoever takes it
// clears its socket and TLS session; a hand-over dropped undelivered (its
// thread was stopping) closes them instead of leaking the descriptor.
struct stuLinkHandOver {
  stuLinkSetup setup;
  explicit stuLinkHandOver(const stuLinkSetup& s) : setup(s) {}
  ~stuLinkHandOver();
  stuLinkHandOver(const stuLinkHandOver&) = delete;
  stuLinkHandOver& operator=(const stuLinkHandOver&) = delete;
};

// "%s:P%u" (peer ip, peer port) for an outgoing link, "%s:M%u" (peer ip, local
// port) otherwise; names a connection in traces.
std::string LinkDisplayName(const stuLinkInfo& link);
