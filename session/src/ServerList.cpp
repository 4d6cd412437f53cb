/*
 * Builds the server list request, splits the answer into trade and quote servers, and selects
 * addresses from configured entries.
 */
#include "session/ServerList.h"

#include <cstring>

#include "base/Gbk.h"
#include "base/LittleEndian.h"

std::vector<uint8_t> BuildServerListRequest() { return {2, 0, 0, 0, '2', 0, 0}; }

stuServerLists ParseServerList(const uint8_t* packet, std::size_t length) {
  stuServerLists lists;
  if (packet == nullptr || length < 5) return lists;
  // Entries follow a 5-byte header; integer division ignores an incomplete entry at the end, so
  // the loop never reads past length.
  const std::size_t count = (length - 5) / kServerEntrySize;
  for (std::size_t i = 0; i < count; ++i) {
    const uint8_t* entry = packet + 5 + i * kServerEntrySize;
    const char* ip = reinterpret_cast<const char*>(entry + 1);
    SServerEntry server;
    // The address may fill all 16 bytes without a terminator, hence strnlen.
    server.Ip = base::GbkToUtf8(std::string(ip, strnlen(ip, 16)));
    server.Port = static_cast<int32_t>(base::le::Load32(entry + 17));
    (entry[0] == 0 ? lists.vecTrade : lists.vecQuote).push_back(std::move(server));
  }
  return lists;
}

std::vector<SServerEntry> ManageAddresses(const std::vector<SServerEntry>& configured, const std::string& name) {
  std::vector<SServerEntry> addresses;
  std::size_t chosen = configured.size();
  for (std::size_t i = 0; i < configured.size() && chosen == configured.size(); ++i)
    if (configured[i].Name == name) chosen = i;
  // The named entry goes first whatever its Group, then the Group 0 entries in configured order.
  // If no name matches, chosen stays at size() and the Group 0 entries stand alone.
  if (chosen < configured.size()) addresses.push_back(configured[chosen]);
  for (std::size_t i = 0; i < configured.size(); ++i)
    if (i != chosen && configured[i].Group == 0) addresses.push_back(configured[i]);
  return addresses;
}

std::vector<SServerEntry> RegistrationAddresses(const std::vector<SServerEntry>& configured) {
  std::vector<SServerEntry> addresses;
  for (const SServerEntry& server : configured)
    if (server.Demo == 1) addresses.push_back(server);
  return addresses;
}
