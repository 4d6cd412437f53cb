// The simulated market's data file, its digests and its quote packets.
#include <gtest/gtest.h>

#include "exchange_sim/SimMarket.h"
#include "exchange_sim/SimPackets.h"

TEST(SimMarket, ParsesUsersGoodsFundsAndOrders) {
  std::string error;
  const auto data = exsim::ParseMarketData(
      "[quote]\nuser.x = y\n[market]\ndigest = md5\nuser.m = pw 7 13 55 9\nuser.c = pw 8 -\n"
      "goods.AG = 2 1 2 3 4 白银 九九\nfund = 500\norder.12 = AG 2 3\nlogin_error = -3018\n",
      &error);
  ASSERT_TRUE(data) << error;
  EXPECT_EQ(data->digestMode, 1);
  // Two, not three: user.x stands under [quote] and is not a market user.
  ASSERT_EQ(data->users.size(), 2u);
  EXPECT_EQ(data->users[0].rights, "13");
  EXPECT_EQ(data->users[0].userType, 55);
  EXPECT_EQ(data->users[0].memberId, 9);
  // The "-" becomes an empty text, and this line may leave out user type and member id.
  EXPECT_EQ(data->users[1].rights, "");
  ASSERT_EQ(data->goods.size(), 1u);
  // The name runs to the end of the line, inner space included.
  EXPECT_EQ(data->goods[0].name, "白银 九九");
  EXPECT_EQ(data->goods[0].last, 4u);
  EXPECT_EQ(data->balance, 500);
  // The number comes from the key, order.12, not from the values.
  EXPECT_EQ(data->orders[0].opensn, 12);
  EXPECT_EQ(data->orders[0].status, '3');
  EXPECT_EQ(data->loginError, -3018);
}

TEST(SimMarket, BadLinesNameTheirLine) {
  for (const char* text : {"[market]\ndigest = crc\n", "[market]\nuser.a = pw\n", "[market]\ngoods.TOOLONGCODE = 2 1 2 3 4 x\n",
                           "[market]\nnonsense\n", "[market]\norder.x = AG 1 2\n"}) {
    std::string error;
    EXPECT_FALSE(exsim::ParseMarketData(text, &error)) << text;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
}

TEST(SimMarket, DigestsAreTheClientsForms) {
  // Mode 0 gives 40 hex digits; mode 1, which "digest = md5" parses to, gives 32.
  EXPECT_EQ(exsim::MarketDigest(0, "trader", "secret"), "e53e230f35ee1f058832fec639bce320e95a6ebf");
  EXPECT_EQ(exsim::MarketDigest(1, "trader", "secret"), "12560c3a09692d54fdcd5b5232192f60");
}

TEST(SimMarket, BoardAndRealTimeRecords) {
  exsim::MarketGoods goods{"AG", "白银", 2, 10, 20, 5, 15};
  const std::string board = exsim::MakeBoardBody({goods, goods});
  // Two records of 30 bytes each, with nothing before or between them.
  ASSERT_EQ(board.size(), 60u);
  // The explicit length keeps the zero byte in the comparison.
  EXPECT_EQ(board.substr(0, 3), std::string("AG\0", 3));
  EXPECT_EQ(board[9], 2);
  EXPECT_EQ(exsim::GetLe32(board.data() + 22), 15u);
  const std::string packet = exsim::MakeRealTimePacket(goods, 16, 1700000000);
  ASSERT_EQ(packet.size(), 27u);
  // The length leaves out the 5 head bytes: 27 - 5 = 22.
  EXPECT_EQ(exsim::HeadBodyLength(packet.data()), 22u);
  EXPECT_EQ(packet[4], '2');
  // The price passed in, 16, is sent, not the 15 in goods.
  EXPECT_EQ(exsim::GetLe32(packet.data() + 15), 16u);
  EXPECT_EQ(static_cast<int64_t>(exsim::GetLe64(packet.data() + 19)), 1700000000);
}
