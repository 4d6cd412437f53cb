// The log-in's packets on the management and quote links and the texts of the
// log-in answer, byte for byte as the servers read them.
#include <gtest/gtest.h>

#include <cstring>

#include "session/QuoteLogin.h"
#include "session/ServerList.h"

TEST(LoginPackets, QuoteLoginPacketIsFortyFiveBytesWithZeroFilledFields) {
  const std::vector<uint8_t> packet = BuildQuoteLoginPacket('6', "quoteuser", "quotepass1234");
  ASSERT_EQ(packet.size(), 45u);
  // The head is the body length as four little-endian bytes and then the type byte. The body is
  // two fields of 20 bytes, so the length is 40 and the packet 5 + 40 = 45 bytes.
  const uint8_t head[5] = {40, 0, 0, 0, '6'};
  EXPECT_EQ(std::memcmp(packet.data(), head, 5), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&packet[5]), 9), "quoteuser");
  // The user field spans bytes 5 to 24. "quoteuser" takes nine of them, 5 to 13, and the rest must
  // be zero rather than left-over memory.
  for (int i = 14; i < 25; ++i) EXPECT_EQ(packet[i], 0) << i;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&packet[25]), 13), "quotepass1234");
  // The password field starts at 25 however short the user name is. Its 13 characters end at byte
  // 37, which leaves 38 to 44 as padding.
  for (int i = 38; i < 45; ++i) EXPECT_EQ(packet[i], 0) << i;
}

TEST(LoginPackets, QuoteLoginFieldsAreCutAtTwentyBytesWithoutTerminator) {
  // One text is longer than its field and the other fills it exactly. The five surplus characters
  // of the user name must not spill into the password at byte 25, and a full field carries no zero
  // at its end.
  const std::string user(25, 'u'), password(20, 'p');
  const std::vector<uint8_t> packet = BuildQuoteLoginPacket('7', user, password);
  ASSERT_EQ(packet.size(), 45u);
  EXPECT_EQ(packet[4], '7');
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&packet[5]), 20), std::string(20, 'u'));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&packet[25]), 20), password);
}

TEST(LoginPackets, ServerListAndBoardRequests) {
  // Both requests have a body of two zero bytes, which the length of 2 counts. They differ only in
  // the type byte.
  EXPECT_EQ(BuildServerListRequest(), (std::vector<uint8_t>{2, 0, 0, 0, '2', 0, 0}));
  EXPECT_EQ(BuildBoardRequest(), (std::vector<uint8_t>{2, 0, 0, 0, 'b', 0, 0}));
}

TEST(LoginPackets, MarketRights) {
  // Each of the digits 1, 2 and 3 found in the text sets its own bit, 0x1, 0x10 or 0x100, with or
  // without commas between them, so "13" gives 0x101. Empty or blank text falls back to 0x1, while
  // text with no known digit, such as "4", gives no rights at all.
  const struct {
    const char* text;
    int rights;
  } cases[] = {{"", 0x1}, {"  ", 0x1}, {"1", 0x1}, {"2", 0x10}, {"3", 0x100}, {"13", 0x101}, {"1,2,3", 0x111}, {"4", 0}};
  for (const auto& c : cases) EXPECT_EQ(ParseMarketRight(c.text), c.rights) << c.text;
}

TEST(LoginPackets, ResetFlags) {
  // Blanks around the text are ignored, but what remains must be exactly "1"; "11" and "yes" both
  // count as 0.
  const struct {
    const char* text;
    int flag;
  } cases[] = {{"", 0}, {" 1 ", 1}, {"1", 1}, {"0", 0}, {"11", 0}, {"yes", 0}};
  for (const auto& c : cases) EXPECT_EQ(IsTextOne(c.text), c.flag) << c.text;
}

namespace {
// Builds a server list answer: the five-byte head, then 21 bytes for each entry, made of the kind,
// 16 bytes of address and a little-endian port. The extra bytes stand for an entry that was cut
// short.
std::vector<uint8_t> Answer(const std::vector<std::tuple<uint8_t, std::string, int32_t>>& entries, size_t extra = 0) {
  std::vector<uint8_t> packet(5, 0);
  packet[4] = '2';
  for (const auto& [kind, ip, port] : entries) {
    uint8_t entry[21] = {};
    entry[0] = kind;
    // An address of 16 characters fills its field and leaves no terminator; a shorter one is
    // followed by the zeros the entry was initialised with.
    std::memcpy(entry + 1, ip.data(), std::min<size_t>(ip.size(), 16));
    // The port is made unsigned before the shift, so -1 goes out as four 0xFF bytes.
    for (int i = 0; i < 4; ++i) entry[17 + i] = static_cast<uint8_t>(uint32_t(port) >> (8 * i));
    packet.insert(packet.end(), entry, entry + 21);
  }
  packet.insert(packet.end(), extra, 0xEE);
  // The length can only be written now, because it covers the entries and the extra bytes but not
  // the head.
  const uint32_t body = static_cast<uint32_t>(packet.size() - 5);
  for (int i = 0; i < 4; ++i) packet[i] = static_cast<uint8_t>(body >> (8 * i));
  return packet;
}
}  // namespace

TEST(ServerList, EntriesAreCountedFromTheLengthAndAPartialEntryIsIgnored) {
  // The body is 3 * 21 + 10 = 73 bytes, and 73 / 21 gives three whole entries. The ten bytes of
  // 0xEE must not become a fourth.
  const auto packet = Answer({{0, "10.0.0.1", 7001}, {1, "10.0.0.2", 7002}, {0, "10.0.0.3", -1}}, 10);
  const stuServerLists lists = ParseServerList(packet.data(), packet.size());
  ASSERT_EQ(lists.vecTrade.size(), 2u);
  ASSERT_EQ(lists.vecQuote.size(), 1u);
  // Entries keep their order within each list, so the first and third of the packet become trade
  // servers 0 and 1.
  EXPECT_EQ(lists.vecTrade[0].Ip, "10.0.0.1");
  EXPECT_EQ(lists.vecTrade[0].Port, 7001);
  EXPECT_EQ(lists.vecTrade[1].Port, -1);
  EXPECT_EQ(lists.vecQuote[0].Ip, "10.0.0.2");
  EXPECT_TRUE(lists.vecQuote[0].Name.empty());
}

TEST(ServerList, AnyKindButZeroIsAQuoteServer) {
  // The kinds 2 and 255 show that the test is for zero or not zero, not for the value 1.
  const auto packet = Answer({{1, "a", 1}, {2, "b", 2}, {255, "c", 3}});
  const stuServerLists lists = ParseServerList(packet.data(), packet.size());
  EXPECT_TRUE(lists.vecTrade.empty());
  EXPECT_EQ(lists.vecQuote.size(), 3u);
}

TEST(ServerList, AnIpWithoutTerminatorIsReadAsItsSixteenBytesOnly) {
  // The byte right after the address is the low byte of the port, here 9. Reading up to a zero
  // byte would take it into the address.
  const auto packet = Answer({{0, "1234567890123456", 9}});
  const stuServerLists lists = ParseServerList(packet.data(), packet.size());
  ASSERT_EQ(lists.vecTrade.size(), 1u);
  EXPECT_EQ(lists.vecTrade[0].Ip, "1234567890123456");
  EXPECT_EQ(lists.vecTrade[0].Port, 9);
}

TEST(ServerList, ShortPacketsYieldNothing) {
  // Four bytes are fewer than the head alone, so the parser must give up before it reads a length
  // or an entry.
  const uint8_t shortPacket[4] = {1, 0, 0, '2'};
  EXPECT_TRUE(ParseServerList(shortPacket, sizeof(shortPacket)).vecTrade.empty());
  // Twenty bytes of body are one short of an entry, so the count is 20 / 21 = 0.
  const auto empty = Answer({}, 20);
  const stuServerLists lists = ParseServerList(empty.data(), empty.size());
  EXPECT_TRUE(lists.vecTrade.empty() && lists.vecQuote.empty());
}

TEST(ServerList, ManagementAddressesPutTheChosenServerFirstThenGroupZero) {
  // The fourth value of an entry is the group that ManageAddresses looks at; the fifth marks the
  // entries that RegistrationAddresses returns.
  const std::vector<SServerEntry> configured = {{"A", "1.1.1.1", 1, 0, 0},
                                                {"B", "2.2.2.2", 2, 1, 0},
                                                {"C", "3.3.3.3", 3, 0, 1},
                                                {"B", "4.4.4.4", 4, 0, 0},
                                                {"D", "5.5.5.5", 5, 2, 1}};
  std::vector<int> ports;
  for (const auto& server : ManageAddresses(configured, "B")) ports.push_back(server.Port);
  // The first "B", port 2, leads although its group is 1. Ports 1, 3 and 4 follow in configured
  // order because their group is 0, the second "B" among them, and "D" in group 2 is left out.
  EXPECT_EQ(ports, (std::vector<int>{2, 1, 3, 4}));
  ports.clear();
  for (const auto& server : RegistrationAddresses(configured)) ports.push_back(server.Port);
  EXPECT_EQ(ports, (std::vector<int>{3, 5}));
}

TEST(QuoteRequests, CompressedModeRenamesTheTypes) {
  const uint8_t payload[10] = {'A', 'G'};
  // In compressed mode 'y' and 's' both go out as 'S' and 'p' becomes 'z'; the other types listed
  // turn into their capitals. Without compression the type is sent as given.
  const struct {
    char type;
    bool compressed;
    char sent;
  } cases[] = {{'y', true, 'S'}, {'s', true, 'S'}, {'i', true, 'I'}, {'p', true, 'z'}, {'h', true, 'H'},
               {'t', true, 'T'}, {'l', true, 'L'}, {'y', false, 'y'}, {'i', false, 'i'}};
  for (const auto& c : cases) {
    const auto packet = BuildSlQuoteRequest(c.type, payload, sizeof(payload), c.compressed);
    ASSERT_EQ(packet.size(), 15u);
    EXPECT_EQ(packet[0], 10);
    EXPECT_EQ(static_cast<char>(packet[4]), c.sent) << c.type;
  }
  // A null payload of length 0 is allowed and gives the bare head.
  EXPECT_EQ(BuildSlQuoteRequest('p', nullptr, 0, false), (std::vector<uint8_t>{0, 0, 0, 0, 'p'}));
  EXPECT_TRUE(MarksQuotePending('s'));
  EXPECT_FALSE(MarksQuotePending('y'));
}
