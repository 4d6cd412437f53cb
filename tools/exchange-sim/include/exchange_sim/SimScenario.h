// What the simulated exchange does, as data: how many listeners each role
// has, which of them misbehave and how, the TLS files of the trade link, and
// the canned answers of the trade and quote links. A scenario is read from a
// small ini-like text so that a test can write one to a file.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exsim {

enum class Role { Manage = 0, Trade = 1, Quote = 2 };
inline constexpr int kRoleCount = 3;
const char* RoleName(Role role);

enum class Fault {
  None,
  Refuse,          // the port is bound but not listening: connects are refused
  Mute,            // frames are read and recorded, nothing is ever answered
  StallHandshake,  // TCP is accepted, the TLS handshake is never answered
  CloseMidPacket,  // the first request is answered with half a packet, then the line closes
  Oversize,        // the first request is answered with a head announcing a too-big packet
  Malformed,       // the first request is answered with a packet too short for its link's head
  Flood,           // once the first request is answered, valid packets as fast as the socket takes them
  Garbage,         // once the first request is answered, a burst of random frames; then served as usual
};
std::optional<Fault> ParseFault(std::string_view text);

struct ListenerSpec {
  Fault fault = Fault::None;
};

struct RoleSpec {
  std::vector<ListenerSpec> listeners{ListenerSpec{}};
  bool answerHeartbeat = true;
};

// A canned trade answer: a frame with this id and error code, the request's
// user id, and this body after the 44-byte trade head.
struct TradeAnswer {
  int32_t replyId = 0;
  int32_t errorCode = 0;
  std::string body;
};

// A canned quote answer; compressed answers carry the uncompressed length and
// a zlib stream, as the quote link's bulk packets do.
struct QuoteAnswer {
  char type = 0;
  std::string body;
  bool compress = false;
};

struct Scenario {
  RoleSpec roles[kRoleCount];

  // Trade link TLS: server certificate, its key, and the CA that client
  // certificates must chain to.
  std::string certFile;
  std::string keyFile;
  std::string caFile;
  bool requireClientCert = true;
  std::string ciphers;        // empty: the library default
  bool maxTls12 = false;      // cap the protocol at TLS 1.2 so that `ciphers` applies
  int tlsVersion = 0;         // pins the protocol to this one version (TLS1_VERSION...); 0: no pin
  bool echo = true;           // trade frames without an answer are sent back unchanged
  std::map<int32_t, TradeAnswer> tradeAnswers;  // by request message id

  std::map<std::string, std::string> quoteUsers;  // empty: anyone may log in
  int64_t serverTime = 0;                         // 0: the current time
  std::map<char, QuoteAnswer> quoteAnswers;       // by request type
  bool quoteEcho = false;  // quote packets without an answer are sent back unchanged

  RoleSpec& role(Role r) { return roles[static_cast<int>(r)]; }
  const RoleSpec& role(Role r) const { return roles[static_cast<int>(r)]; }
};

inline constexpr int kMaxListenersPerRole = 16;

// Parses a scenario text. Sections [manage], [trade], [quote]; keys:
//   every role: listeners = N (1..16),
//               fault.<i> = none|refuse|mute|stall|close-mid|oversize|malformed|flood|garbage,
//               heartbeat = 0|1
//   trade:      cert, key, ca, require_client_cert, ciphers, max_tls12, tls = 1.0|1.1|1.2|1.3, echo,
//               answer.<id> = <reply id> <error code> [<hex body>]
//   quote:      user.<name> = <password>, server_time = <seconds>, echo,
//               answer.<type char> = <reply type char> [<hex body>] [z]
// Lines starting with ';' or '#' are comments. On failure the result is empty
// and *error names the line.
std::optional<Scenario> ParseScenario(std::string_view text, std::string* error);
std::optional<Scenario> LoadScenarioFile(const std::string& path, std::string* error);

}  // namespace exsim
