// The simulated exchange: listeners for the management, trade (TLS) and quote
// links on 127.0.0.1 and ephemeral ports, each connection served by its own
// thread with plain blocking sockets. It records every frame it receives and
// every connection it sees, so that tests can wait on them and assert.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SimScenario.h"

typedef struct ssl_ctx_st SSL_CTX;

namespace exsim {

class SimChannel;

struct SimFrame {
  Role role = Role::Manage;
  int listener = 0;
  int connection = 0;  // numbered from 1 in accept order over the whole simulator
  std::string bytes;   // the whole packet, head included
};

struct SimCounters {
  int accepted = 0;         // TCP connections accepted
  int handshakes = 0;       // TLS handshakes completed
  int handshakeFailures = 0;
  int closed = 0;           // connections ended
  int loginsAccepted = 0;   // quote log-ins answered
  int loginsRefused = 0;
};

// Answers one trade request with whole packets (head included); an empty
// result sends nothing. Later message-level behaviour plugs in here.
using TradeHandler = std::function<std::vector<std::string>(const TradeFrame& request)>;
// Answers one quote request (after the log-in) with whole packets; no value
// leaves the request to the scenario's canned answers.
using QuoteHandler = std::function<std::optional<std::vector<std::string>>(const std::string& request)>;

// Names the owner of the handlers this thread installs while the scope lasts,
// so that the owner can take them out again (ExchangeSim::RemoveHandlers).
class HandlerOwnerScope {
 public:
  explicit HandlerOwnerScope(const void* owner);
  ~HandlerOwnerScope();
  HandlerOwnerScope(const HandlerOwnerScope&) = delete;
  HandlerOwnerScope& operator=(const HandlerOwnerScope&) = delete;

 private:
  const void* m_outer;
};

class ExchangeSim {
 public:
  explicit ExchangeSim(Scenario scenario);
  ~ExchangeSim();

  ExchangeSim(const ExchangeSim&) = delete;
  ExchangeSim& operator=(const ExchangeSim&) = delete;

  // Binds every listener and starts serving. False, with *error set and
  // nothing left running, when a listener or the TLS context cannot be made.
  bool Start(std::string* error);
  // Closes every listener and connection and joins every thread. Idempotent.
  void Stop();

  std::vector<uint16_t> Ports(Role role) const;
  uint16_t Port(Role role, int listener = 0) const;

  // Replaces the scenario's canned answer for one request id. Callable while running.
  void SetTradeHandler(int32_t requestId, TradeHandler handler);
  // Puts a handler in front of the canned quote answers. Callable while running.
  void SetQuoteHandler(QuoteHandler handler);
  // Takes out the handlers installed for the owner that are still in place
  // and waits for the handler calls in flight on other threads, so that the
  // owner may go while the simulator keeps serving.
  void RemoveHandlers(const void* owner);

  // Queues a packet to every open connection of a role (after its handshake).
  // The count of connections it was queued to.
  int Push(Role role, const std::string& packet);

  // Closes every open connection of a role, as a server that drops its
  // clients; the count of connections closed.
  int Drop(Role role);

  // Replaces the body of the management answer (an empty list, only one
  // kind of server); no value restores the list of the simulator's own ports.
  void SetServerListBody(std::optional<std::string> body);

  std::vector<SimFrame> Frames(Role role) const;
  SimCounters Counters(Role role) const;
  int AcceptedOn(Role role, int listener) const;
  int OpenConnections(Role role) const;

  // Waits until cond() holds, re-checking whenever the simulator records
  // something, or until the time-out. The final value of cond().
  bool WaitUntil(const std::function<bool()>& cond, std::chrono::milliseconds timeout) const;
  // Waits until at least `count` frames of `type` arrived on `role`.
  bool WaitForFrames(Role role, char type, size_t count, std::chrono::milliseconds timeout) const;

 private:
  struct Listener;
  struct Connection;

  void AcceptLoop(Listener* listener);
  void Serve(std::shared_ptr<Connection> conn);
  void HandlePacket(Connection& conn, const std::string& packet, bool* close);
  std::vector<std::string> Answer(Connection& conn, const std::string& packet, bool* close);
  // After the first answer on the line: arms a flood or sends the garbage
  // burst. False when the line broke.
  bool StartStreamFault(Connection& conn, SimChannel& channel);
  // Marks a handler call of this thread as in flight until the result goes.
  struct HandlerCall;
  std::vector<std::string> TradeAnswerFor(const std::string& packet);
  std::vector<std::string> QuoteAnswerFor(const std::string& packet, bool* close);
  std::string FaultBytes(Role role, Fault fault) const;
  std::string ServerListAnswer() const;

  void Record(Connection& conn, const std::string& packet);
  void Count(Role role, int SimCounters::* field);
  void Notify() const;

  Scenario m_scenario;
  SSL_CTX* m_tlsCtx = nullptr;
  std::vector<std::unique_ptr<Listener>> m_listeners;

  mutable std::mutex m_mutex;  // guards everything below
  mutable std::condition_variable m_changed;
  bool m_stopping = false;
  bool m_started = false;
  int m_nextConnection = 0;
  std::vector<std::shared_ptr<Connection>> m_connections;
  std::vector<std::thread> m_threads;
  std::vector<SimFrame> m_frames;
  SimCounters m_counters[kRoleCount];
  template <class Handler>
  struct Owned {
    Handler fn;
    const void* owner = nullptr;
  };
  std::map<int32_t, Owned<TradeHandler>> m_tradeHandlers;
  Owned<QuoteHandler> m_quoteHandler;
  std::vector<std::thread::id> m_handlerCalls;  // one entry per handler call in flight
  std::condition_variable m_handlersIdle;
  std::optional<std::string> m_serverListBody;
};

}  // namespace exsim
