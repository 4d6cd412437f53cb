/*
 * Turns INI-style scenario text into a Scenario, or into an error naming the line that would not
 * parse. LoadScenarioFile hands the file's text to ParseScenario, which walks it line by line and
 * remembers the current section as a role. A key is offered first to ApplyRoleKey, for settings
 * the roles share, and then to the trade or quote handler of that section. The handlers write
 * straight into the one Scenario being built, which is dropped as soon as a line fails.
 */
#include "exchange_sim/SimScenario.h"

#include <cctype>
#include <charconv>
#include <sstream>

#include "exchange_sim/SimText.h"

namespace exsim {
namespace {

constexpr size_t kMaxScenarioBytes = 16u << 20;
// Counted in decoded bytes: the hex digits in the text may take twice that, which still fits under
// the scenario limit.
constexpr size_t kMaxHexBody = 4u << 20;

// The result is a view into the caller's characters, so it is valid only as long as they are.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

template <class T>
bool ParseInt(std::string_view s, T* out) {
  s = Trim(s);
  if (s.empty()) return false;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  // from_chars stops quietly at the first character it can't use, so "12x" gives 12 without an
  // error and only the end pointer shows the leftover. A number too big for T comes back in ec.
  return ec == std::errc() && ptr == s.data() + s.size();
}

bool ParseBool(std::string_view s, bool* out) {
  int v = 0;
  if (!ParseInt(s, &v) || (v != 0 && v != 1)) return false;
  *out = v == 1;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// An empty string succeeds with an empty body. After a bad digit, out keeps the bytes decoded so
// far, so a caller must drop it when this returns false.
bool ParseHex(std::string_view s, std::string* out) {
  if (s.size() % 2 != 0 || s.size() / 2 > kMaxHexBody) return false;
  out->clear();
  out->reserve(s.size() / 2);
  for (size_t i = 0; i < s.size(); i += 2) {
    int hi = HexDigit(s[i]);
    int lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    // "4f" gives 4 * 16 + 15 = 79.
    out->push_back(static_cast<char>(hi * 16 + lo));
  }
  return true;
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    size_t start = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

bool ApplyRoleKey(RoleSpec& spec, const std::string& key, std::string_view value) {
  if (key == "listeners") {
    int n = 0;
    if (!ParseInt(value, &n) || n < 1 || n > kMaxListenersPerRole) return false;
    // Sets the exact size, so a smaller count cuts off listeners that an earlier fault line added.
    spec.listeners.resize(n);
    return true;
  }
  if (key == "heartbeat") return ParseBool(value, &spec.answerHeartbeat);
  if (key.rfind("fault.", 0) == 0) {
    int index = 0;
    auto fault = ParseFault(Trim(value));
    if (!ParseInt(std::string_view(key).substr(6), &index) || index < 0 ||
        index >= kMaxListenersPerRole || !fault)
      return false;
    // A fault may name a listener past the current count: fault.2 on a list of one grows it to
    // three.
    if (static_cast<size_t>(index) >= spec.listeners.size()) spec.listeners.resize(index + 1);
    spec.listeners[index].fault = *fault;
    return true;
  }
  return false;
}

bool ApplyTradeKey(Scenario& sc, const std::string& key, std::string_view value) {
  if (key == "cert") return sc.certFile = std::string(value), true;
  if (key == "key") return sc.keyFile = std::string(value), true;
  if (key == "ca") return sc.caFile = std::string(value), true;
  if (key == "ciphers") return sc.ciphers = std::string(value), true;
  if (key == "require_client_cert") return ParseBool(value, &sc.requireClientCert);
  if (key == "max_tls12") return ParseBool(value, &sc.maxTls12);
  if (key == "tls") {
    static const std::pair<std::string_view, int> kVersions[] = {
        {"1.0", 0x0301}, {"1.1", 0x0302}, {"1.2", 0x0303}, {"1.3", 0x0304}};
    for (const auto& [name, version] : kVersions)
      if (value == name) return sc.tlsVersion = version, true;
    return false;
  }
  if (key == "echo") return ParseBool(value, &sc.echo);
  if (key.rfind("answer.", 0) == 0) {
    int32_t id = 0;
    if (!ParseInt(std::string_view(key).substr(7), &id)) return false;
    // Reply id, error code and an optional hex body: "answer.7 = 8 0 4f" stores reply id 8, error
    // code 0 and one byte under id 7.
    auto words = Words(value);
    if (words.size() < 2 || words.size() > 3) return false;
    TradeAnswer answer;
    if (!ParseInt(words[0], &answer.replyId) || !ParseInt(words[1], &answer.errorCode)) return false;
    if (words.size() == 3 && !ParseHex(words[2], &answer.body)) return false;
    sc.tradeAnswers[id] = std::move(answer);
    return true;
  }
  return false;
}

bool ApplyQuoteKey(Scenario& sc, const std::string& key, std::string_view rawKey,
                   std::string_view value) {
  if (key == "server_time") return ParseInt(value, &sc.serverTime);
  if (key == "echo") return ParseBool(value, &sc.quoteEcho);
  if (key.rfind("user.", 0) == 0) {
    std::string name(rawKey.substr(5));  // names keep their case
    if (name.empty() || name.size() > 20 || value.size() > 20) return false;
    sc.quoteUsers[name] = std::string(value);
    return true;
  }
  if (rawKey.rfind("answer.", 0) == 0 || key.rfind("answer.", 0) == 0) {
    // Lower keeps the length, so the prefix takes seven characters in rawKey too, even when it is
    // written "Answer.".
    std::string_view type = rawKey.substr(7);  // the type letter keeps its case
    if (type.size() != 1) return false;
    auto words = Words(value);
    if (words.empty() || words.size() > 3 || words[0].size() != 1) return false;
    QuoteAnswer answer;
    answer.type = words[0][0];
    for (size_t i = 1; i < words.size(); ++i) {
      // z is not a hex digit, so the flag can't be mistaken for a body, and the two may come in
      // either order.
      if (words[i] == "z")
        answer.compress = true;
      else if (!ParseHex(words[i], &answer.body))
        return false;
    }
    sc.quoteAnswers[type[0]] = std::move(answer);
    return true;
  }
  return false;
}

}  // namespace

const char* RoleName(Role role) {
  switch (role) {
    case Role::Manage: return "manage";
    case Role::Trade: return "trade";
    case Role::Quote: return "quote";
  }
  return "?";
}

// An empty result means an unknown word, which differs from Fault::None. Case is ignored but
// spaces are not, so the text must come trimmed.
std::optional<Fault> ParseFault(std::string_view text) {
  std::string t = Lower(text);
  if (t == "none") return Fault::None;
  if (t == "refuse") return Fault::Refuse;
  if (t == "mute") return Fault::Mute;
  if (t == "stall") return Fault::StallHandshake;
  if (t == "close-mid") return Fault::CloseMidPacket;
  if (t == "oversize") return Fault::Oversize;
  if (t == "malformed") return Fault::Malformed;
  if (t == "flood") return Fault::Flood;
  if (t == "garbage") return Fault::Garbage;
  return std::nullopt;
}

std::optional<Scenario> ParseScenario(std::string_view text, std::string* error) {
  Scenario sc;
  std::optional<Role> section;
  int lineNo = 0;
  auto fail = [&](const char* what) -> std::optional<Scenario> {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + what;
    return std::nullopt;
  };
  if (text.size() > kMaxScenarioBytes) return fail("scenario too large");
  while (!text.empty()) {
    ++lineNo;
    size_t eol = text.find('\n');
    std::string_view line = Trim(text.substr(0, eol));
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[') {
      // A lone "[" fails here as well, so the line has at least two characters below and size() -
      // 2 can't wrap around.
      if (line.back() != ']') return fail("bad section header");
      std::string name = Lower(Trim(line.substr(1, line.size() - 2)));
      if (name == "manage") section = Role::Manage;
      else if (name == "trade") section = Role::Trade;
      else if (name == "quote") section = Role::Quote;
      else return fail("unknown section");
      continue;
    }
    if (!section) return fail("key outside a section");
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return fail("line without '='");
    std::string_view rawKey = Trim(line.substr(0, eq));
    std::string_view value = Trim(line.substr(eq + 1));
    std::string key = Lower(rawKey);
    bool ok = ApplyRoleKey(sc.role(*section), key, value);
    // A role key with a bad value is final: "heartbeat = 2" is not tried again as a trade or quote
    // key. The manage section has no further keys to try.
    if (!ok && key.rfind("fault.", 0) != 0 && key != "listeners" && key != "heartbeat") {
      if (*section == Role::Trade) ok = ApplyTradeKey(sc, key, value);
      if (*section == Role::Quote) ok = ApplyQuoteKey(sc, key, rawKey, value);
    }
    if (!ok) return fail("bad key or value");
  }
  return sc;
}

std::optional<Scenario> LoadScenarioFile(const std::string& path, std::string* error) {
  const std::optional<std::string> text = ReadTextFile(path, error);
  if (!text) return std::nullopt;
  return ParseScenario(*text, error);
}

}  // namespace exsim
