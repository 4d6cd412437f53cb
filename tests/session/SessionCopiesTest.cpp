#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "QuoteFixtures.h"
#include "session/DataProcess.h"

namespace {

std::unique_ptr<stuCodeInfo> Goods(const std::string& code, int showOrder = 0) {
  auto g = std::make_unique<stuCodeInfo>();
  g->strCode = code;
  g->strName = code + "名";
  g->iMinDecimal = 2;
  g->iShowOrder = showOrder;
  return g;
}

std::vector<uint8_t> Quote(const std::string& code, uint32_t last) { return RealPacket({{code, 2, last, 1700000000}}); }

TEST(SessionCopies, AGoodsCopyStaysAsTakenWhileTheNextQuoteIsApplied) {
  CDataProcess session;
  session.AddCodeInfo(Goods("AG"));
  const auto first = Quote("AG", 12345);
  session.ApplyRealQuote(first.data(), int(first.size()));
  const std::optional<stuCodeInfo> taken = session.GoodsCopy("AG");
  ASSERT_TRUE(taken);
  const auto second = Quote("AG", 13000);
  session.ApplyRealQuote(second.data(), int(second.size()));
  EXPECT_EQ(taken->uLastRaw, 12345u);
  EXPECT_EQ(session.GoodsCopy("AG")->uLastRaw, 13000u);
  EXPECT_FALSE(session.GoodsCopy("CU"));
}

TEST(SessionCopies, GoodsComeByDisplayOrderThenByCode) {
  CDataProcess session;
  for (auto [code, order] : {std::pair{"C", 1}, {"B", 2}, {"A", 2}, {"D", 0}}) session.AddCodeInfo(Goods(code, order));
  std::vector<std::string> codes;
  for (const stuCodeInfo& g : session.GoodsCopies()) codes.push_back(g.strCode);
  EXPECT_EQ(codes, (std::vector<std::string>{"D", "C", "A", "B"}));
}

// An order dialog ends when a quote came for its goods and the goods is gone;
// the mark is taken by one look and only for the goods the dialog follows.
TEST(SessionCopies, AnOrderDialogSeesTheQuoteMarkOfItsGoodsOnce) {
  CDataProcess session;
  session.AddCodeInfo(Goods("AG"));
  session.AddCodeInfo(Goods("CU"));
  EXPECT_FALSE(session.FollowOrderGoods("ZN"));
  ASSERT_TRUE(session.FollowOrderGoods("AG"));
  EXPECT_EQ(session.OrderCode(), "AG");
  const auto other = Quote("CU", 500);
  session.ApplyRealQuote(other.data(), int(other.size()));
  EXPECT_FALSE(session.LookAtOrderGoods("AG").bQuoted);
  const auto own = Quote("AG", 600);
  session.ApplyRealQuote(own.data(), int(own.size()));
  const stuOrderGoodsLook look = session.LookAtOrderGoods("AG");
  EXPECT_TRUE(look.bQuoted);
  ASSERT_TRUE(look.goods);
  EXPECT_EQ(look.goods->uLastRaw, 600u);
  EXPECT_FALSE(session.LookAtOrderGoods("AG").bQuoted);
}

TEST(SessionCopies, TheAllowedAmountIsTakenOnceAfterItArrived) {
  CDataProcess session;
  EXPECT_FALSE(session.TakeAllowFunds());
  {
    std::lock_guard<CDataProcess::CriticalSection> lock(session.m_csData);
    session.m_iAllowFunds = 12345;
    session.m_iAllowFundsRecv = 1;
  }
  EXPECT_EQ(session.TakeAllowFunds(), 12345);
  EXPECT_FALSE(session.TakeAllowFunds());
  EXPECT_EQ(session.AllowFunds(), 12345);
  session.ResetAllowFunds();
  EXPECT_EQ(session.AllowFunds(), 0);
}

// A dialog that closes gives the slot back only if no later dialog took it.
TEST(SessionCopies, AReceiverSlotIsGivenBackOnlyByTheWindowThatHoldsIt) {
  CDataProcess session;
  CTaskReceiver* const main = reinterpret_cast<CTaskReceiver*>(0x10);
  CTaskReceiver* const first = reinterpret_cast<CTaskReceiver*>(0x20);
  CTaskReceiver* const second = reinterpret_cast<CTaskReceiver*>(0x30);
  session.SetReceiver(&CDataProcess::m_pHistoryRecv, main);
  EXPECT_EQ(session.ExchangeReceiver(&CDataProcess::m_pHistoryRecv, first), main);
  EXPECT_EQ(session.ExchangeReceiver(&CDataProcess::m_pHistoryRecv, second), first);
  session.ReleaseReceiver(&CDataProcess::m_pHistoryRecv, first, main);
  EXPECT_EQ(session.m_pHistoryRecv, second);
  session.ReleaseReceiver(&CDataProcess::m_pHistoryRecv, second, first);
  EXPECT_EQ(session.m_pHistoryRecv, first);
  session.ReleaseReceiver(&CDataProcess::m_pHistoryRecv, first);
  EXPECT_EQ(session.m_pHistoryRecv, nullptr);
}

// A position is handed out priced at its goods' prices, as the order grids
// show it: a new position's floating profit is not the zero it was filed with.
TEST(SessionCopies, PositionsArePricedAndSummedBeforeTheyAreHandedOut) {
  CDataProcess session;
  std::unique_ptr<stuCodeInfo> ag = Goods("AG");
  ag->dbAgreeUnit = 10;
  ag->strSell = "101.50";
  ag->strBuy = "101.00";
  ag->strHigh = "102.00";
  session.AddCodeInfo(std::move(ag));
  stuOrder hold;
  hold.iOpensn = 7;
  hold.szGoodsCode = "AG";
  hold.eDirection = 'b';
  hold.dbOrderAmount = 3;
  hold.dbOpenAmount = 3;
  hold.iHolderPrice = 10000;
  {
    std::lock_guard<CDataProcess::CriticalSection> lock(session.m_csData);
    session.m_vecHoldOrders.Replace(hold);
  }
  const auto [sums, orders] = session.PositionsCopy();
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].iOpensn, 7);
  EXPECT_DOUBLE_EQ(orders[0].iPl, 45.0);  // (101.50 - 100.00) x 3 x 10
  EXPECT_EQ(sums.size(), 1u);
}

// Each push that ends the session is seen by one look only.
TEST(SessionCopies, TheLogoutPushesAreTakenOnce) {
  CDataProcess session;
  {
    std::lock_guard<CDataProcess::CriticalSection> lock(session.m_csData);
    session.m_iMustRelogin = 1;
    session.m_iForcedOut = 1;
  }
  const stuLogoutPushes pushes = session.TakeLogoutPushes();
  EXPECT_TRUE(pushes.bMustRelogin);
  EXPECT_TRUE(pushes.bForcedOut);
  const stuLogoutPushes again = session.TakeLogoutPushes();
  EXPECT_FALSE(again.bMustRelogin);
  EXPECT_FALSE(again.bForcedOut);
}

// The member's quick order: nothing while orders go through a dialog or
// before an answer; an answer is taken once; the time-out's text stands for
// a missing one and stays the result, and a close dialog that is open keeps
// it from showing.
TEST(SessionCopies, TheQuickOrderAnswerIsTakenOnceOrStoodInForByTheTimeOut) {
  CDataProcess session;
  session.SetOrderResult(ORDER_RESULT_ACCEPTED, "委托成功");
  EXPECT_FALSE(session.TakeQuickOrderAnswer(true, "超时"));
  {
    std::lock_guard<CDataProcess::CriticalSection> lock(session.m_csData);
    session.m_iOrderDlg = 0;
  }
  const std::optional<stuQuickOrderAnswer> answer = session.TakeQuickOrderAnswer(false, "超时");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->strText, "委托成功");
  EXPECT_TRUE(answer->bShow);
  EXPECT_FALSE(session.TakeQuickOrderAnswer(false, "超时"));

  CTaskReceiver* const closeDialog = reinterpret_cast<CTaskReceiver*>(0x10);
  session.SetReceiver(&CDataProcess::m_pCloseRecv, closeDialog);
  const std::optional<stuQuickOrderAnswer> timedOut = session.TakeQuickOrderAnswer(true, "超时");
  ASSERT_TRUE(timedOut);
  EXPECT_EQ(timedOut->strText, "超时");
  EXPECT_FALSE(timedOut->bShow);
  std::lock_guard<CDataProcess::CriticalSection> lock(session.m_csData);
  EXPECT_EQ(session.m_strOrderResult, "超时");
  EXPECT_EQ(session.m_iOrderResult, ORDER_RESULT_NONE);
}

// A main window that closes after a second one opened leaves the second's slots.
TEST(SessionCopies, TheMainWindowSlotsAreGivenBackOnlyByTheWindowThatHoldsThem) {
  CDataProcess session;
  int firstDlg = 0, secondDlg = 0;
  CTaskReceiver* const first = reinterpret_cast<CTaskReceiver*>(0x20);
  CTaskReceiver* const second = reinterpret_cast<CTaskReceiver*>(0x30);
  session.SetMainWindow(&firstDlg, first);
  session.SetMainWindow(&secondDlg, second);
  session.ReleaseMainWindow(&firstDlg, first);
  EXPECT_EQ(session.MainDialog(), &secondDlg);
  EXPECT_EQ(session.m_pMainRecv, second);
  EXPECT_EQ(session.m_pMainHandler, second);
  session.ReleaseMainWindow(&secondDlg, second);
  EXPECT_EQ(session.MainDialog(), nullptr);
  EXPECT_EQ(session.m_pMainRecv, nullptr);
  EXPECT_EQ(session.m_pMainHandler, nullptr);
}

// Windows copy while the link threads apply quotes; tsan checks that every
// copy is taken under the session's own lock.
TEST(SessionCopies, CopiesAreTakenWhileQuotesAreApplied) {
  CDataProcess session;
  for (const char* code : {"A1", "A2"}) session.AddCodeInfo(Goods(code));
  std::vector<RealItem> items;
  for (uint32_t i = 1; i <= 100; ++i) items.push_back({i % 2 ? "A1" : "A2", 2, i, 1700000000 + i});
  const auto packet = RealPacket(items);
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (int i = 0; i < 200; ++i) session.ApplyRealQuote(packet.data(), int(packet.size()));
    stop = true;
  });
  uint32_t seen = 0;
  while (!stop.load()) {
    if (const auto g = session.GoodsCopy("A1")) seen = std::max(seen, g->uLastRaw);
    for (const stuCodeInfo& g : session.GoodsCopies()) EXPECT_LE(g.uLastRaw, 100u);
  }
  writer.join();
  EXPECT_LE(seen, 99u);
  EXPECT_EQ(session.GoodsCopy("A1")->uLastRaw, 99u);
}

}  // namespace
