// The request packets of the quote link, byte for byte, and the issue-market
// store's generic sender over a recording link facade.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeLinkPort.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/QuoteLogin.h"
#include "session/SlDataStore.h"
#include "session/quote/QuoteRequests.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Takes any body that offers data() and size(), so the length in the head is the body's own.
template <class C>
Bytes Whole(char type, const C& body) {
  return BuildSlQuoteRequest(type, body.data(), static_cast<uint32_t>(body.size()), false);
}

TEST(QuoteRequestBodies, ArePackedAsTheServerReadsThem) {
  // Numbers go low byte first: 31 is 1f 00 and 1000, or 0x03e8, is e8 03. The 8 in front counts
  // the body only.
  EXPECT_EQ(Whole('i', QuoteListRequestBody(31, 1000)), (Bytes{8, 0, 0, 0, 'i', 0, 0, 0, 0, 31, 0, 0xe8, 0x03}));
  EXPECT_EQ(Whole('p', MarketSetupRequestBody()), (Bytes{1, 0, 0, 0, 'p', 0}));
  // The code is cut to nine bytes, which with the three before it make the body of 12.
  EXPECT_EQ(Whole('s', TickHeadBody(2, "AG1234567890")),
            (Bytes{12, 0, 0, 0, 's', 2, 0, 0, 'A', 'G', '1', '2', '3', '4', '5', '6', '7'}));
  EXPECT_EQ(Whole('a', StkDataRequestBody("CU")),
            (Bytes{15, 0, 0, 0, 'a', 'C', 'U', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0}));
  // The -1 goes out as ff ff and 1440, or 0x05a0, as a0 05.
  EXPECT_EQ(BuildKDataRequest("CU", -1, 7, 1440),
            (Bytes{15, 0, 0, 0, 'g', 'C', 'U', 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 7, 0, 0xa0, 0x05}));
}

TEST(QuoteRequestBodies, SubscriptionTakesTheFirstHundredCodesInTenByteFields) {
  std::vector<std::string> codes;
  for (int i = 0; i < 150; ++i) codes.push_back("G" + std::to_string(1000 + i));
  codes[0] = "ABCDEFGHIJKL";  // longer than its field: the first nine bytes
  const Bytes packet = Whole('y', SubscriptionBody(codes));
  ASSERT_EQ(packet.size(), 1005u);
  // The explicit length of 10 keeps the zero byte in the expected string; without it the literal
  // would end at the nine letters.
  EXPECT_EQ(std::string(packet.begin() + 5, packet.begin() + 15), std::string("ABCDEFGHI\0", 10));
  // The hundredth field starts at 5 + 99 x 10 = 995 and holds code 99, G1099; the fifty codes
  // after it are not sent.
  EXPECT_EQ(std::string(packet.begin() + 995, packet.end()), std::string("G1099\0\0\0\0\0", 10));
  EXPECT_TRUE(SubscriptionBody({}).empty());
}

class QuoteSender : public ::testing::Test {
 protected:
  // comm owns the fake port, and the raw pointer is kept only to look at what was sent. The port
  // member must stay declared before comm, as members are initialized in that order.
  QuoteSender() : port(new FakeLinkPort), comm(&session, std::unique_ptr<CLinkPort>(port)) { store.m_pComm = &comm; }
  Bytes LastSent() {
    auto sent = port->Sent(E_LinkId_Quote);
    return sent.empty() ? Bytes{} : sent.back();
  }
  CDataProcess session;
  FakeLinkPort* port;
  CClientComm comm;
  CSlDataStore store;
};

// The mark depends on the type asked for, not the letter sent: 's', 'y' and 'a' all go out as 'S'
// when compressed, but only 's' waits for an answer.
TEST_F(QuoteSender, RenamesInCompressedModeAndMarksRequestsPending) {
  const auto body = QuoteListRequestBody(1, 1000);
  const struct {
    bool compressed;
    char type;
    char sent;
    bool pending;
  } cases[] = {{false, 'i', 'i', true}, {true, 'i', 'I', true}, {true, 'p', 'z', true}, {true, 's', 'S', true},
               {true, 'y', 'S', false}, {true, 'a', 'S', false}, {false, 'a', 'a', false}, {true, 'l', 'L', true}};
  for (const auto& c : cases) {
    store.m_bCompressed = c.compressed;
    // Reset for each row, or a mark left by the row before would hide a missing one.
    store.m_bQuotePending = false;
    store.SendQuoteRequest(static_cast<int>(body.size()), c.type, body.data());
    const Bytes sent = LastSent();
    ASSERT_EQ(sent.size(), 13u);
    EXPECT_EQ(static_cast<char>(sent[4]), c.sent) << c.type;
    EXPECT_EQ(store.m_bQuotePending, c.pending) << c.type;
  }
}

TEST_F(QuoteSender, AnAnswerClearsThePendingMarkOtherPacketsDoNot) {
  store.SendQuoteRequest(0, 'p', nullptr);
  // A null body of length 0 still sends the five-byte head.
  EXPECT_EQ(LastSent(), (Bytes{0, 0, 0, 0, 'p'}));
  for (char other : {'m', 'x', 'y', 'w', 'o'}) {
    store.NoteQuoteAnswer(other);
    // The mark is not set again in this loop: it must survive all five packets in a row.
    EXPECT_TRUE(store.m_bQuotePending) << other;
  }
  for (char answer : {'i', 'p', 't', 'l', 's', 'h', 'I', 'z', 'T', 'L', 'S', 'H'}) {
    store.m_bQuotePending = true;
    store.NoteQuoteAnswer(answer);
    EXPECT_FALSE(store.m_bQuotePending) << answer;
  }
}

}  // namespace
