/*
 * Runs a loopback server that plays three roles for a client and can misbehave on purpose. Start
 * builds the TLS context, binds the listeners and gives each one that may accept its own accept
 * thread; each accepted connection then gets a serving thread in Serve, which cuts the byte stream
 * into packets, records them and writes what Answer returns. Callers on other threads act through
 * shared state: m_mutex guards the connection list, frames, counters and handlers, while a
 * connection's own mu guards its descriptor state and push queue. Where both locks are held,
 * m_mutex is taken first. Stop ends the accept threads before the serving threads, because the
 * former create the latter.
 */
#include "exchange_sim/ExchangeSim.h"

#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <deque>

#include "SimChannel.h"
#include "SimFlood.h"
#include "base/TestTimeScale.h"

namespace exsim {
namespace {

// Kept per thread, so an open HandlerOwnerScope tags only the handlers that its own thread sets.
thread_local const void* t_handlerOwner = nullptr;

// Bounds how long an idle accept loop can go without looking at m_stopping, and so how long Stop
// waits for it.
constexpr int kAcceptPollMs = 50;
// A queued push does not wake the poll, so on a quiet line it goes out after at most about this
// long.
constexpr int kServePollMs = 10;
constexpr int kReadChunk = 64 * 1024;
constexpr int kGarbageFrames = 2000;

// The size test matters: a type '1' packet that carries a body is not a heartbeat and goes on to
// the normal answers.
bool IsHeartbeat(const std::string& packet) {
  return packet.size() == kHeadSize && HeadType(packet) == '1';
}

}  // namespace

// Held by unique_ptr in m_listeners, so the raw pointer given to AcceptLoop stays valid when the
// vector grows.
struct ExchangeSim::Listener {
  Role role = Role::Manage;
  int index = 0;
  Fault fault = Fault::None;
  int fd = -1;
  uint16_t port = 0;
  std::thread thread;
};

// Shared by m_connections and the serving thread. The entry stays in the list after the line
// closes, which lets AcceptedOn count past connections; closed tells whether fd may still be used.
struct ExchangeSim::Connection {
  Role role = Role::Manage;
  int listener = 0;
  int id = 0;
  Fault fault = Fault::None;
  bool faultFired = false;  // only the serving thread touches it
  uint32_t floodSerial = 0;  // the same

  std::mutex mu;  // guards the fields below
  int fd = -1;
  bool closed = false;
  bool ready = false;  // past the handshake, so pushes may go out
  std::deque<std::string> pushes;
};

ExchangeSim::ExchangeSim(Scenario scenario) : m_scenario(std::move(scenario)) {}

ExchangeSim::~ExchangeSim() { Stop(); }

// Works once per object: m_started is not reset, so a second call fails even after Stop or after a
// failed first try. Any failure past that check runs Stop, which releases what was already made.
bool ExchangeSim::Start(std::string* error) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_started) {
      if (error) *error = "already started";
      return false;
    }
    m_started = true;
  }
  // Built for every scenario, even one without trade listeners, so bad certificate settings always
  // fail the start.
  m_tlsCtx = MakeServerTlsContext(m_scenario.certFile, m_scenario.keyFile, m_scenario.caFile,
                                  m_scenario.requireClientCert, m_scenario.ciphers,
                                  m_scenario.maxTls12, m_scenario.tlsVersion, error);
  if (!m_tlsCtx) {
    Stop();
    return false;
  }
  for (int r = 0; r < kRoleCount; ++r) {
    const RoleSpec& spec = m_scenario.roles[r];
    for (size_t i = 0; i < spec.listeners.size(); ++i) {
      auto l = std::make_unique<Listener>();
      l->role = static_cast<Role>(r);
      l->index = static_cast<int>(i);
      l->fault = spec.listeners[i].fault;
      // A Refuse listener is bound but does not listen: its port is reserved and can be handed
      // out, while connecting to it is refused.
      l->fd = BindLoopback(l->fault != Fault::Refuse, &l->port);
      if (l->fd < 0) {
        if (error) *error = std::string("cannot bind a ") + RoleName(l->role) + " listener";
        m_listeners.push_back(std::move(l));
        Stop();
        return false;
      }
      m_listeners.push_back(std::move(l));
    }
  }
  // Threads start only after every listener is in place, because ServerListAnswer later reads
  // m_listeners from serving threads without a lock.
  for (auto& l : m_listeners)
    if (l->fault != Fault::Refuse) l->thread = std::thread(&ExchangeSim::AcceptLoop, this, l.get());
  return true;
}

// May be called again: the second run finds no joinable threads, no open descriptors and a null
// context. It must not be called from a handler, since the serving thread would then have to join
// itself.
void ExchangeSim::Stop() {
  std::vector<std::shared_ptr<Connection>> conns;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
    // This copy is complete although accept loops still run: AcceptLoop checks m_stopping under
    // the same lock before it adds a connection.
    conns = m_connections;
  }
  for (auto& l : m_listeners)
    if (l->thread.joinable()) l->thread.join();
  // No accept loop runs any more, so the set of serving threads is final.
  for (auto& c : conns) {
    // The shutdown wakes a serving thread that is blocked in a read or write; the flag alone is
    // seen only between such calls.
    std::lock_guard<std::mutex> lock(c->mu);
    if (!c->closed) ::shutdown(c->fd, SHUT_RDWR);
  }
  // The threads are moved out so that the joins happen without m_mutex, which each serving thread
  // still needs for its last Count.
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    threads.swap(m_threads);
  }
  for (auto& t : threads) t.join();
  for (auto& l : m_listeners) {
    if (l->fd >= 0) ::close(l->fd);
    l->fd = -1;
  }
  // Freed only after the joins, because a serving thread may still be creating its TLS session
  // from this context.
  if (m_tlsCtx) SSL_CTX_free(m_tlsCtx);
  m_tlsCtx = nullptr;
  Notify();
}

std::vector<uint16_t> ExchangeSim::Ports(Role role) const {
  std::vector<uint16_t> ports;
  for (const auto& l : m_listeners)
    if (l->role == role) ports.push_back(l->port);
  return ports;
}

// Gives 0 when the role has no listener with that index. Listeners with the Refuse fault are found
// as well.
uint16_t ExchangeSim::Port(Role role, int listener) const {
  for (const auto& l : m_listeners)
    if (l->role == role && l->index == listener) return l->port;
  return 0;
}

// Scopes nest: the outer owner is remembered here and comes back at the end. They must end in
// reverse order, on the thread that opened them.
HandlerOwnerScope::HandlerOwnerScope(const void* owner) : m_outer(t_handlerOwner) { t_handlerOwner = owner; }

HandlerOwnerScope::~HandlerOwnerScope() { t_handlerOwner = m_outer; }

// Marks the end of a handler call, also when the handler throws. The calling thread must have
// added its id to m_handlerCalls beforehand, as the erase relies on finding it.
struct ExchangeSim::HandlerCall {
  ExchangeSim& sim;
  ~HandlerCall() {
    std::lock_guard<std::mutex> lock(sim.m_mutex);
    auto& calls = sim.m_handlerCalls;
    calls.erase(std::find(calls.begin(), calls.end(), std::this_thread::get_id()));
    sim.m_handlersIdle.notify_all();
  }
};

// Replaces an earlier handler for the same id. An empty function counts as no handler, so the
// request falls through to the canned answers.
void ExchangeSim::SetTradeHandler(int32_t requestId, TradeHandler handler) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_tradeHandlers[requestId] = {std::move(handler), t_handlerOwner};
}

void ExchangeSim::SetQuoteHandler(QuoteHandler handler) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_quoteHandler = {std::move(handler), t_handlerOwner};
}

// Once this returns, no handler is running except perhaps the caller's own. It waits for running
// calls of all owners, so the caller must not hold a lock that one of those handlers needs.
// Handlers set outside a scope have a null owner.
void ExchangeSim::RemoveHandlers(const void* owner) {
  std::unique_lock<std::mutex> lock(m_mutex);
  std::erase_if(m_tradeHandlers, [&](const auto& entry) { return entry.second.owner == owner; });
  if (m_quoteHandler.owner == owner) m_quoteHandler = {};
  // A handler that removes handlers from inside its own call cannot wait for that call.
  const std::thread::id self = std::this_thread::get_id();
  m_handlersIdle.wait(lock, [&] {
    return std::all_of(m_handlerCalls.begin(), m_handlerCalls.end(), [&](auto id) { return id == self; });
  });
}

// Only queues the packet; the serving thread writes it later. The result counts the connections
// that took it into their queue, not those that delivered it.
int ExchangeSim::Push(Role role, const std::string& packet) {
  std::lock_guard<std::mutex> lock(m_mutex);
  int n = 0;
  for (auto& c : m_connections) {
    if (c->role != role) continue;
    std::lock_guard<std::mutex> clock(c->mu);
    // A connection still in its handshake is skipped, not served later, so a caller who needs the
    // push must first wait for the handshake.
    if (c->closed || !c->ready) continue;
    c->pushes.push_back(packet);
    ++n;
  }
  return n;
}

// Shuts the lines down but leaves closing to the serving threads, so OpenConnections may still
// count them for a moment after this returns.
int ExchangeSim::Drop(Role role) {
  std::lock_guard<std::mutex> lock(m_mutex);
  int n = 0;
  for (auto& c : m_connections) {
    if (c->role != role) continue;
    std::lock_guard<std::mutex> clock(c->mu);
    if (c->closed) continue;
    ::shutdown(c->fd, SHUT_RDWR);
    ++n;
  }
  return n;
}

// An empty optional goes back to the list built from the listeners.
void ExchangeSim::SetServerListBody(std::optional<std::string> body) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_serverListBody = std::move(body);
}

std::vector<SimFrame> ExchangeSim::Frames(Role role) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<SimFrame> out;
  for (const auto& f : m_frames)
    if (f.role == role) out.push_back(f);
  return out;
}

SimCounters ExchangeSim::Counters(Role role) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_counters[static_cast<int>(role)];
}

// Counts closed connections too, unlike OpenConnections.
int ExchangeSim::AcceptedOn(Role role, int listener) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  int n = 0;
  for (const auto& c : m_connections)
    if (c->role == role && c->listener == listener) ++n;
  return n;
}

int ExchangeSim::OpenConnections(Role role) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  int n = 0;
  for (const auto& c : m_connections) {
    if (c->role != role) continue;
    std::lock_guard<std::mutex> clock(c->mu);
    if (!c->closed) ++n;
  }
  return n;
}

// Calls cond at least once, even with a zero timeout, and once more after the deadline, so a
// change that arrives at the last moment still counts.
bool ExchangeSim::WaitUntil(const std::function<bool()>& cond,
                            std::chrono::milliseconds timeout) const {
  auto deadline = std::chrono::steady_clock::now() + base::ScaledWait(timeout);
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    // Released because cond may take the mutex itself, as WaitForFrames does through Frames. A
    // change signalled before the relock can be missed; the 50 ms limit below then bounds the
    // delay.
    lock.unlock();
    bool done = cond();
    lock.lock();
    if (done) return true;
    // Bounded waits: a condition may also depend on state outside the simulator.
    if (m_changed.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() +
                                                          std::chrono::milliseconds(50))) ==
            std::cv_status::timeout &&
        std::chrono::steady_clock::now() >= deadline) {
      lock.unlock();
      return cond();
    }
  }
}

// Counts from the start of the run, not from this call: with two such frames already recorded, a
// count of 3 waits for one more.
bool ExchangeSim::WaitForFrames(Role role, char type, size_t count,
                                std::chrono::milliseconds timeout) const {
  return WaitUntil(
      [&] {
        size_t n = 0;
        for (const auto& f : Frames(role))
          if (HeadType(f.bytes) == type) ++n;
        return n >= count;
      },
      timeout);
}

void ExchangeSim::AcceptLoop(Listener* l) {
  BlockSigpipeInThisThread();
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_stopping) return;
    }
    int fd = AcceptWithin(l->fd, kAcceptPollMs);
    if (fd < 0) continue;
    auto conn = std::make_shared<Connection>();
    conn->role = l->role;
    conn->listener = l->index;
    conn->fault = l->fault;
    conn->fd = fd;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Checked again because Stop may have begun during the accept. Stop's copy of the connections
    // would lack this one, so the socket is closed here and no thread is started.
    if (m_stopping) {
      ::close(fd);
      return;
    }
    conn->id = ++m_nextConnection;
    ++m_counters[static_cast<int>(l->role)].accepted;
    m_connections.push_back(conn);
    m_threads.emplace_back(&ExchangeSim::Serve, this, conn);
    m_changed.notify_all();
  }
}

void ExchangeSim::Serve(std::shared_ptr<Connection> conn) {
  BlockSigpipeInThisThread();
  auto stopping = [this] {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stopping;
  };
  // The channel owns the descriptor from here on; conn->fd is only the number that Stop and Drop
  // use while closed is false.
  SimChannel channel(conn->fd);
  bool usable = true;
  if (conn->role == Role::Trade) {
    if (conn->fault == Fault::StallHandshake) {
      // Holds the line and reads whatever comes, never answering the handshake.
      char sink[4096];
      while (!stopping()) {
        int w = channel.Wait(kServePollMs);
        if (w < 0 || (w > 0 && channel.Read(sink, sizeof sink) <= 0)) break;
      }
      usable = false;
    } else if (!channel.AcceptTls(m_tlsCtx)) {
      Count(Role::Trade, &SimCounters::handshakeFailures);
      usable = false;
    } else {
      Count(Role::Trade, &SimCounters::handshakes);
    }
  }
  {
    std::lock_guard<std::mutex> lock(conn->mu);
    conn->ready = usable;
  }
  // Keeps an unfinished packet from one read to the next, as a read may end anywhere in a packet
  // or hold several.
  std::string buffer;
  std::vector<char> chunk(kReadChunk);
  bool close = !usable;
  while (!close && !stopping()) {
    std::deque<std::string> pushes;
    {
      // Taken out in one swap so that no lock is held during the writes. A write can block on a
      // slow client, and Push waits for this lock while holding m_mutex.
      std::lock_guard<std::mutex> lock(conn->mu);
      pushes.swap(conn->pushes);
    }
    for (const auto& p : pushes)
      if (!channel.WriteAll(p)) close = true;
    if (close) break;
    // A flood keeps the line full and only looks for input in between.
    const bool flooding = conn->fault == Fault::Flood && conn->faultFired;
    if (flooding && !channel.WriteAll(FloodBatch(conn->role, &conn->floodSerial))) break;
    int w = channel.Wait(flooding ? 0 : kServePollMs);
    if (w < 0) break;
    if (w == 0) continue;
    int n = channel.Read(chunk.data(), static_cast<int>(chunk.size()));
    if (n <= 0) break;
    buffer.append(chunk.data(), n);
    while (!close && buffer.size() >= kHeadSize) {
      // Summed in 64 bits so that a huge length cannot wrap: with the 5-byte head, a length of
      // 4294967295 gives 4294967300, which the limit catches, and not 4.
      uint64_t total = kHeadSize + static_cast<uint64_t>(HeadBodyLength(buffer.data()));
      if (total >= kTooBigPacket) {
        close = true;  // a client that sends this is broken; the line is dropped
        break;
      }
      if (buffer.size() < total) break;
      std::string packet = buffer.substr(0, total);
      buffer.erase(0, total);
      // Recorded before it is answered, so a client that has its answer can rely on the frame
      // being in Frames.
      Record(*conn, packet);
      // Answers are written even when Answer has set close; that is how half a packet gets out
      // before the line drops.
      for (const std::string& answer : Answer(*conn, packet, &close))
        if (!channel.WriteAll(answer)) close = true;
      // Stream faults start after the answer to the first packet that is no heartbeat, so the
      // client first sees a normal exchange.
      if (!close && !IsHeartbeat(packet)) close = !StartStreamFault(*conn, channel);
    }
  }
  {
    // Closed under the lock that Stop takes, so Stop never shuts down a
    // descriptor number that was already reused.
    std::lock_guard<std::mutex> lock(conn->mu);
    conn->closed = true;
    conn->pushes.clear();
    channel.Close();
  }
  // Counted after closed is set, so whoever waits for this counter finds OpenConnections already
  // lowered.
  Count(conn->role, &SimCounters::closed);
}

// Fires once per connection. A flood only sets the flag here and Serve does the writing; garbage
// is written at once, seeded with the connection id. False means that this write failed.
bool ExchangeSim::StartStreamFault(Connection& conn, SimChannel& channel) {
  if (conn.faultFired || (conn.fault != Fault::Flood && conn.fault != Fault::Garbage)) return true;
  conn.faultFired = true;
  if (conn.fault == Fault::Flood) return true;
  return channel.WriteAll(GarbageBurst(static_cast<uint32_t>(conn.id), kGarbageFrames));
}

// The order decides: Mute silences everything, heartbeats never trigger a fault, and a one-time
// fault takes the place of the first real answer.
std::vector<std::string> ExchangeSim::Answer(Connection& conn, const std::string& packet,
                                             bool* close) {
  if (conn.fault == Fault::Mute) return {};
  if (IsHeartbeat(packet)) {
    if (!m_scenario.role(conn.role).answerHeartbeat) return {};
    return {MakePacket('1', {})};
  }
  // Malformed leaves the line open, so later packets get normal answers; the other two close it
  // after their bytes.
  if (!conn.faultFired && (conn.fault == Fault::CloseMidPacket || conn.fault == Fault::Oversize ||
                           conn.fault == Fault::Malformed)) {
    conn.faultFired = true;
    *close = conn.fault != Fault::Malformed;
    return {FaultBytes(conn.role, conn.fault)};
  }
  switch (conn.role) {
    case Role::Manage:
      if (HeadType(packet) == '2') return {ServerListAnswer()};
      return {};
    case Role::Trade:
      return TradeAnswerFor(packet);
    case Role::Quote:
      return QuoteAnswerFor(packet, close);
  }
  return {};
}

// Looks for an answer in a fixed order: handler, canned answer, echo, nothing. A packet too short
// for a trade head gets no answer.
std::vector<std::string> ExchangeSim::TradeAnswerFor(const std::string& packet) {
  TradeFrame request;
  if (!ReadTradeFrame(packet, &request)) return {};
  TradeHandler handler;
  {
    // The handler is copied and its call registered under one lock, so RemoveHandlers either
    // removes it in time or waits for it. It then runs unlocked and may call Push or Frames.
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_tradeHandlers.find(request.msgId);
    if (it != m_tradeHandlers.end() && it->second.fn) {
      handler = it->second.fn;
      m_handlerCalls.push_back(std::this_thread::get_id());
    }
  }
  if (handler) {
    HandlerCall call{*this};
    return handler(request);
  }
  auto canned = m_scenario.tradeAnswers.find(request.msgId);
  if (canned != m_scenario.tradeAnswers.end())
    return {MakeTradeFrame(canned->second.replyId, request.userId, canned->second.errorCode,
                           canned->second.body)};
  if (m_scenario.echo) return {packet};
  return {};
}

// Types '6' and '7' are logins and never reach the quote handler. An accepted '6' gets an empty
// '7'; an accepted '7' gets an '8' with the time in 8 bytes.
std::vector<std::string> ExchangeSim::QuoteAnswerFor(const std::string& packet, bool* close) {
  char type = HeadType(packet);
  if (type == '6' || type == '7') {
    QuoteLogin login;
    bool known = ReadQuoteLogin(packet, &login);
    // With no users configured, every login of the right size is accepted. A refused one closes
    // the line without an answer.
    if (known && !m_scenario.quoteUsers.empty()) {
      auto it = m_scenario.quoteUsers.find(login.user);
      known = it != m_scenario.quoteUsers.end() && it->second == login.password;
    }
    if (!known) {
      Count(Role::Quote, &SimCounters::loginsRefused);
      *close = true;
      return {};
    }
    Count(Role::Quote, &SimCounters::loginsAccepted);
    if (type == '6') return {MakePacket('7', {})};
    std::string time;
    int64_t now = m_scenario.serverTime ? m_scenario.serverTime : static_cast<int64_t>(std::time(nullptr));
    PutLe64(time, static_cast<uint64_t>(now));
    return {MakePacket('8', time)};
  }
  QuoteHandler handler;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_quoteHandler.fn) {
      handler = m_quoteHandler.fn;
      m_handlerCalls.push_back(std::this_thread::get_id());
    }
  }
  if (handler) {
    // An empty optional passes the packet on to the canned answers, while an empty vector means
    // that nothing is sent.
    std::optional<std::vector<std::string>> answer;
    {
      HandlerCall call{*this};
      answer = handler(packet);
    }
    if (answer) return std::move(*answer);
  }
  auto canned = m_scenario.quoteAnswers.find(type);
  if (canned == m_scenario.quoteAnswers.end()) {
    if (m_scenario.quoteEcho) return {packet};
    return {};
  }
  const QuoteAnswer& a = canned->second;
  return {MakePacket(a.type, a.compress ? CompressQuoteBody(a.body) : a.body)};
}

std::string ExchangeSim::FaultBytes(Role role, Fault fault) const {
  switch (fault) {
    case Fault::CloseMidPacket: {
      std::string half = MakePacket('2', std::string(40, 'x'));
      // The packet has 45 bytes, 5 of head and 40 of body; 22 are kept, so the client gets the
      // whole head and 17 body bytes.
      half.resize(half.size() / 2);
      return half;
    }
    case Fault::Oversize: {
      std::string head;
      // Head and announced body together reach exactly kTooBigPacket, the first size that Serve
      // itself refuses. Only 64 body bytes follow.
      PutLe32(head, static_cast<uint32_t>(kTooBigPacket - kHeadSize));
      head.push_back('2');
      return head + std::string(64, 'x');
    }
    case Fault::Malformed:
      // Shorter than the trade head, than one server entry and than one quote record.
      (void)role;
      return MakePacket('2', std::string(3, '\xff'));
    default:
      return {};
  }
}

// A body set by SetServerListBody wins, even an empty one. Otherwise trade listeners come first
// with kind 0, then quote listeners with kind 1, including those that refuse connections.
std::string ExchangeSim::ServerListAnswer() const {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_serverListBody) return MakePacket('2', *m_serverListBody);
  }
  std::vector<ServerEntry> entries;
  for (const auto& l : m_listeners)
    if (l->role == Role::Trade) entries.push_back({0, "127.0.0.1", l->port});
  for (const auto& l : m_listeners)
    if (l->role == Role::Quote) entries.push_back({1, "127.0.0.1", l->port});
  return MakeServerList(entries);
}

void ExchangeSim::Record(Connection& conn, const std::string& packet) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_frames.push_back({conn.role, conn.listener, conn.id, packet});
  m_changed.notify_all();
}

void ExchangeSim::Count(Role role, int SimCounters::* field) {
  std::lock_guard<std::mutex> lock(m_mutex);
  ++(m_counters[static_cast<int>(role)].*field);
  m_changed.notify_all();
}

void ExchangeSim::Notify() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_changed.notify_all();
}

}  // namespace exsim
