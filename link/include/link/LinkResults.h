// Results of the steps inside the network transport. The link facade and the
// engine interface keep the integer results the rest of the program calls
// them with; below them every outcome has a name.
#pragma once

// One step of a TLS handshake.
enum class E_TlsStep { Done, Pending, Failed };
// Starting a non-blocking connect.
enum class E_OpenResult { Connected, Connecting, Failed };
// One read from a connection.
enum class E_RecvResult {
  Failed,      // an error, or the peer closed
  WouldBlock,  // nothing to read now
  Data,        // bytes were read
  MoreData,    // bytes were read and the TLS session holds more
};
// Queuing a packet on a link's send queue.
enum class E_QueueResult { Queued, OverCap, NoLink };
