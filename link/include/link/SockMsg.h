#pragma once
// The socket engine's message kinds, link-down reasons and timer ids.

#include <memory>
#include <type_traits>
#include <utility>

#include "link/QueuePayload.h"

// Kinds of the messages between the engine's threads and its interface.
// 102 to 108 are reports to the interface, 132 to 140 stay inside the engine.
enum E_SockMsg {
  SOCKMSG_HEARTBEAT_DUE = 102,
  SOCKMSG_LINK_DOWN = 103,
  SOCKMSG_PACKET = 104,
  SOCKMSG_CONNECT_FAILED = 105,
  SOCKMSG_LINK_UP = 106,
  SOCKMSG_TLS_FAILED = 107,
  SOCKMSG_NOTIFY = 108,
  SOCKMSG_CONNECT = 132,
  SOCKMSG_ADD_LINK = 134,
  SOCKMSG_ADD_LISTENER = 137,
  SOCKMSG_TLS_ACCEPT = 138,
  SOCKMSG_CLOSE_LINK = 139,
  SOCKMSG_REAP_LINK = 140,
};

// Why a link ended; 0 while none is recorded.
enum E_LinkDownReason {
  LINKDOWN_NONE = 0,
  LINKDOWN_READ = 2,      // reading failed or the peer closed
  LINKDOWN_WRITE = 4,     // writing failed
  LINKDOWN_FRAMING = 5,   // negative packet length, or not below the maximum
  LINKDOWN_CLOSED = 6,    // closed on request
  LINKDOWN_STOPPED = 7,   // the receive thread ended with no reason recorded
  LINKDOWN_INTERNAL = 8,  // send thread not started, or packet length grew past its buffer
};

// State of a connection being set up on the connect thread.
enum E_SetupState {
  SETUP_TCP = 0,
  SETUP_TLS_CLIENT = 1,
  SETUP_TLS_SERVER = 2,
};

enum E_SockTimer {
  TIMER_HEARTBEAT_CHECK = 170,
  TIMER_LINK_HANDOVER = 172,
  TIMER_REAP = 172,
  TIMER_SETUP_STEP = 133,
  TIMER_LINK_WATCHDOG = 173,
  TIMER_CONNECT_SCHEDULE = 176,
};

// A heap copy of a record, owned by the message that carries it.
template <class T>
CQueuePayload MakePayload(T&& record) {
  return CQueuePayload::Own(std::make_unique<std::decay_t<T>>(std::forward<T>(record)));
}
