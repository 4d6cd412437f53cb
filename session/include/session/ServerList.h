// The management link's protocol: one request for the server lists and its
// answer of 21-byte entries {kind, 16-byte IP text, signed 32-bit port}.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One server as the session keeps it; configured entries carry a name, group
// and demo flag, received entries only the address.
struct SServerEntry {
  std::string Name;
  std::string Ip;  // dotted IPv4 text, at most 16 characters
  int Port = 0;
  int Group = 0;  // 0: also a fallback management server
  int Demo = 0;   // 1: management server of the account-opening road
};

struct stuServerLists {
  std::vector<SServerEntry> vecTrade;
  std::vector<SServerEntry> vecQuote;
};

inline constexpr std::size_t kServerEntrySize = 21;

// The 7-byte request {2, '2', 0, 0}.
std::vector<uint8_t> BuildServerListRequest();

// The entries of an answer packet (head included): (length - 5) / 21 of them,
// a partial entry at the end ignored; kind 0 is a trade server, any other kind
// a quote server. An IP field without a terminator is read as its 16 bytes.
stuServerLists ParseServerList(const uint8_t* packet, std::size_t length);

// The management link's addresses for a chosen server: the first entry of
// that name, then every other entry of group 0, in order (a second entry of
// the same name counts as another entry).
std::vector<SServerEntry> ManageAddresses(const std::vector<SServerEntry>& configured, const std::string& name);
// The addresses of the account-opening road: every entry whose demo flag is 1.
std::vector<SServerEntry> RegistrationAddresses(const std::vector<SServerEntry>& configured);
