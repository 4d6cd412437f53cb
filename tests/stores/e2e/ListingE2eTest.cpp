// A listing-market client logs in to the simulated exchange, the main window's
// start-up asks for the market lists, and the store fills its grids from the
// answers and the pushes.
#include "LtFakes.h"
#include "SessionE2e.h"
#include "exchange_sim/SimListingMarket.h"
#include "qx_tradeserver_out_struct_lt.pb.h"
#include "session/LtDataStore.h"
#include "session/StoreRouter.h"

namespace {
// One text feeds both the exchange and the listing part. AG has two decimals, so 512000 means
// 5120.00, while RB has none. The user's id 1201 is also the buyer in delivery 31. The bank serial
// 5000000001 needs more than 32 bits, so a narrowed serial would show in the checks.
const char* const kListingMarket =
    "[market]\n"
    "digest = sha1\n"
    "user.lister = secret 1201 2\n"
    "[listing]\n"
    "group.1 = M 金属\n"
    "group.2 = S 钢材\n"
    "goods.AG = 11 1 2 白银 | 纯度,产地\n"
    "goods.RB = 12 2 0 螺纹钢\n"
    "attribute.1 = 1 纯度 99.9\n"
    "attribute.2 = 1 产地\n"
    "address.3 = 张三 13800000000 100000 北京市东城区\n"
    "buy.301 = AG 512000 1000 800 7\n"
    "buy.302 = RB 3800 500 500 1\n"
    "buy.303 = AG 511000 200 0 2\n"
    "sell.401 = AG 515000 300 300 1\n"
    "order.5 = AG b 1 1 512000 1000\n"
    "order.9 = RB s 1 7 3800 500\n"
    "order.7 = AG b 2 2 511000 200\n"
    "counter.8 = AG b 4 1 510000 100 401\n"
    "holder.21 = AG b 5 2 511000 200\n"
    "delivery.31 = AG 1 1201 1301 511000 200\n"
    "flow.61 = 1 1000000 1000000\n"
    "bank.5000000001 = 3 0 100000\n"
    "quote.AG = 516000 509000 512000 510000 1200 61440000\n"
    "quote.RB = 3900 3700 3800 3750 500 190000\n"
    "fund = 1000000\n";

class ListingE2e : public SessionE2e {
 protected:
  void SetUp() override {
    // The order is fixed: the listing market attaches to the running exchange, and both are up
    // before the client connects. The listing data is parsed from the same text, so the two sides
    // agree.
    StartExchange("", kListingMarket);
    std::string error;
    auto data = exsim::ParseListingData(kListingMarket, &error);
    ASSERT_TRUE(data) << error;
    listing = std::make_unique<exsim::SimListingMarket>(*sim, std::move(*data));
    StartClient();
    // Set before the login, so that answers find the store as soon as they arrive.
    session.m_pStores = &router;
    shell.strings["MONEYIN"] = "入金";
    for (const char* name : {"GP_QuoteL", "GP_QuoteS", "Order1_GP", "Order2_GP", "Order3_GP", "Order4_GP",
                             "Order5_GP", "Order6_GP", "Order7_GP"}) {
      // Controls are registered before any list is requested; an answer that comes earlier would
      // have no grid to fill.
      grids[name] = std::make_shared<FakeGrid>();
      LtGridFillersOf(store).RegisterControl(name, grids[name]);
    }
    fund4 = std::make_shared<FakeText>();
    LtGridFillersOf(store).RegisterControl("GP_Fund4_Date", fund4);
    LtGridFillersOf(store).RegisterControl("FindComb_PZ", groups);
    LogIn("lister", "secret");
    ASSERT_EQ(WaitForLogin().iAction, LOGIN_ACTION_SUCCESS);
    // The client's threads are running by now, so the session is changed under its lock.
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    session.m_pMainRecv = reinterpret_cast<CTaskReceiver*>(&handlers[1]);
  }
  // Members of this class are destroyed before those of the base. Left to the destructors, the
  // store would be gone while the client's threads could still call it.
  void TearDown() override {
    // The hand-off threads stop before the store they call goes.
    comm.reset();
  }

  // What the main window sends at start-up with the listing right.
  void StartListingArea() {
    // Four requests only; the other nine in the expected sequence follow without the test asking
    // for them.
    for (int id : {100019, 100021, 100031, 100039}) store.SendTradeHead(id);
  }
  // Keeps the listing requests in sending order and leaves out the login's and the 600011 history
  // query.
  std::vector<int32_t> ListingIds() {
    std::vector<int32_t> ids;
    for (int32_t id : TradeIds())
      if (id > 100000 && id < 200000) ids.push_back(id);
    return ids;
  }
  // Waits for an exact count, so a grid that gets too many rows fails here as well.
  bool WaitForRows(const std::string& grid, int rows) {
    return WaitForSession([&] { return grids[grid]->GetRowCount() == rows; });
  }

  // The router refers to the store and is declared after it, so it is destroyed first.
  std::unique_ptr<exsim::SimListingMarket> listing;
  CLtDataStore store{session};
  CStoreRouter router{&store, nullptr};
  std::map<std::string, std::shared_ptr<FakeGrid>> grids;
  std::shared_ptr<FakeText> fund4;
  std::shared_ptr<FakeCombo> groups = std::make_shared<FakeCombo>();
};
}  // namespace

TEST_F(ListingE2e, StartUpAsksForTheListsInOrderAndFillsTheGrids) {
  // The second number of the user line leads to the listing right that the start-up depends on.
  EXPECT_EQ(Locked(session.m_iMarketRight), MARKET_RIGHT_GP);
  StartListingArea();
  const std::vector<int32_t> want = {100019, 100021, 100031, 100039, 100017, 100011, 100058,
                                     100013, 100015, 100050, 100035, 100033, 100023};
  // Waiting for at least this many lets a surplus request fail the comparison below with both
  // lists printed, instead of running into a timeout.
  ASSERT_TRUE(WaitForSim([&] { return ListingIds().size() >= want.size(); }));
  EXPECT_EQ(ListingIds(), want);

  // The buy listings in the answer's order, numbered from 1.
  ASSERT_TRUE(WaitForRows("GP_QuoteL", 3));
  EXPECT_EQ(grids["GP_QuoteL"]->Column(0), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(grids["GP_QuoteL"]->Column(4), (std::vector<std::string>{"301", "302", "303"}));
  // 512000 with the two decimals of AG.
  EXPECT_EQ(grids["GP_QuoteL"]->Column(8)[0], "5120.00");
  // Row 2 is listing 303, which has nothing left to trade, so its button is off.
  EXPECT_TRUE(grids["GP_QuoteL"]->Button(2, 3)->disabled);

  // The user's orders newest first, cancellable only while open.
  ASSERT_TRUE(WaitForRows("Order1_GP", 3));
  // Sent as 5, 9, 7 in the market text and sorted by number in the grid.
  EXPECT_EQ(grids["Order1_GP"]->Column(3), (std::vector<std::string>{"9", "7", "5"}));
  EXPECT_FALSE(grids["Order1_GP"]->Button(0, 2)->disabled);  // partly traded
  EXPECT_TRUE(grids["Order1_GP"]->Button(1, 2)->disabled);   // traded
  EXPECT_FALSE(grids["Order1_GP"]->Button(2, 2)->disabled);  // untraded

  ASSERT_TRUE(WaitForRows("GP_QuoteS", 2));
  // Two rows although the text has a single sell listing: here there is one row for each goods
  // code.
  EXPECT_EQ(grids["GP_QuoteS"]->Column(3), (std::vector<std::string>{"AG", "RB"}));
  ASSERT_TRUE(WaitForRows("Order7_GP", 1));
  ASSERT_TRUE(WaitForRows("Order2_GP", 1));
  ASSERT_TRUE(WaitForRows("Order3_GP", 1));
  EXPECT_FALSE(grids["Order3_GP"]->Button(0, 0)->disabled);  // the buyer pays
  ASSERT_TRUE(WaitForRows("Order5_GP", 1));
  EXPECT_EQ(grids["Order4_GP"]->Column(1), (std::vector<std::string>{"RB", "AG"}));
  // The fund answer travels apart from the grids' answers, so it needs its own wait; 1000000
  // hundredths show as 10000.00.
  ASSERT_TRUE(WaitForSession([&] { return fund4->Text() == "10000.00"; }));
  EXPECT_EQ(groups->items.size(), 3u);
  // The store looks the address up without the fallback, so only the arrival of address 3 itself
  // can end the wait.
  ASSERT_TRUE(WaitForSession([&] { return store.FindAddress(3, false).has_value(); }));
  std::map<std::string, stuLtAttribute> attributes;
  store.GetGoodsAttributes("AG", attributes);
  EXPECT_EQ(attributes.size(), 2u);

  // A history query is answered, though the client reads nothing of it.
  QX::TRADE::OUTSTRUCT_PROTO::LTOutLtOrderQueryReq history;
  history.set_szbegindate("2026-12-01");
  // The answer is sought in the session's reply list under 600012, not in a grid.
  store.SendTradeRequest(600011, &history);
  ASSERT_TRUE(WaitForSession([&] {
    // Taken anew for each try and released in between, so the threads that add replies are not
    // held up.
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    for (const stuReply& reply : session.m_lstReply)
      if (reply.iMsgId == 600012) return true;
    return false;
  }));
}

TEST_F(ListingE2e, PushesRewriteTheirRows) {
  StartListingArea();
  ASSERT_TRUE(WaitForRows("Order1_GP", 3));

  // The bank result: one text with all digits of the serial; a repeat
  // rewrites the row of that serial.
  EXPECT_EQ(listing->PushBankResult(5000000001, '1'), 1);
  // Taking the messages also empties the queue, which is why the second push is compared with its
  // own text alone.
  EXPECT_EQ(TakeMessagesOnceQueued(), (std::vector<std::string>{"入金业务申请已审核!\n流水号：5000000001\n"}));
  ASSERT_TRUE(WaitForRows("Order6_GP", 1));
  EXPECT_EQ(listing->PushBankResult(5000000001, '2'), 1);
  EXPECT_EQ(TakeMessagesOnceQueued(), (std::vector<std::string>{"入金业务申请支付完成!\n流水号：5000000001\n"}));
  // One value in the column means one row: the second result rewrote the first because the serial
  // is the same.
  EXPECT_EQ(grids["Order6_GP"]->Column(3), (std::vector<std::string>{"支付完成"}));
  EXPECT_EQ(grids["Order6_GP"]->Column(5), (std::vector<std::string>{"5000000001"}));
  EXPECT_EQ(grids["Order6_GP"]->Column(1), (std::vector<std::string>{"入金"}));

  // An order that traded elsewhere: its cancel button goes.
  EXPECT_EQ(listing->PushOrderChanged(5, '2'), 1);
  ASSERT_TRUE(WaitForSession([&] {
    const auto rows = grids["Order1_GP"]->Column(11);
    // The size is tested first, since the column may be read when the grid does not hold three
    // rows and rows[2] would then be out of range.
    return rows.size() == 3 && rows[2] == "已成交";
  }));
  EXPECT_TRUE(grids["Order1_GP"]->Button(2, 2)->disabled);
}

// Works on the parser alone, with no exchange or client started.
TEST(ListingMarketText, RecordsAndTheLineOfAFault) {
  std::string error;
  const auto data = exsim::ParseListingData(kListingMarket, &error);
  ASSERT_TRUE(data) << error;
  EXPECT_EQ(data->goods.size(), 2u);
  EXPECT_EQ(data->goods[0].attributes, "纯度,产地");
  EXPECT_EQ(data->goods[1].name, "螺纹钢");
  EXPECT_EQ(data->buyListings.size(), 3u);
  // The last number of counter offer 8 points at sell listing 401.
  EXPECT_EQ(data->counterOffers.at(0).opponent, 401);
  EXPECT_EQ(data->banks.at(0).serial, 5000000001);
  // The address is the rest of the line after name, telephone and postcode.
  EXPECT_EQ(data->addresses.at(0).address, "北京市东城区");

  EXPECT_FALSE(exsim::ParseListingData("[listing]\ngroup.1 = M 金属\nbuy.x = AG 1 1 1 1\n", &error));
  EXPECT_EQ(error, "line 3: buy.x = AG 1 1 1 1");
  // Other sections are no part of it.
  EXPECT_TRUE(exsim::ParseListingData("[market]\nbuy.x = nonsense\n", &error));
}
