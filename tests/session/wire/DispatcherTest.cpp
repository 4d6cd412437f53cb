// The trade dispatcher driven by frames: error codes, routing, pushes, order
// results, the reply list and the refresh tasks.
#include "DispatcherFixture.h"
#include "session/MarketStores.h"

namespace {
// Counts how often each store entry is called and ignores the bytes, so a test can tell which
// store a frame id was routed to. A count of 0 shows that the dispatcher stopped the frame before
// the store.
class CountingStores : public CMarketStores {
 public:
  int listing = 0, issue = 0;
  bool quoteMode = false;
  void OnListingTradeMessage(const uint8_t*, std::size_t) override { ++listing; }
  void OnIssueTradeMessage(const uint8_t*, std::size_t) override { ++issue; }
  bool IsQuoteMode() override { return quoteMode; }
  void SetQuoteMode(bool on) override { quoteMode = on; }
  void RequestBoard() override {}
  void ShowReport(const stuHisReport&) override {}
};

}  // namespace

// The same error leaves two texts: the box carries code and message id, while m_strOrderResult has
// the prompt prefix and the code alone. The reply and the refresh still happen, but the text is
// not queued as well, or the user would see it twice.
TEST_F(DispatcherTest, AListingErrorIsShownAtOnceAndNeverReachesTheStore) {
  CountingStores stores;
  session.m_pStores = &stores;
  session.m_pMainRecv = Handler(0);
  // The shell's string table is keyed by the error code as text. A code without an entry, such as
  // -77 in the next test, gets the general text instead.
  shell.strings["-3018"] = "资金不足";
  Dispatch(Frame(100002, -3018));
  EXPECT_EQ(stores.listing, 0);
  ASSERT_EQ(shell.boxes.size(), 1u);
  EXPECT_EQ(shell.boxes[0], "资金不足:[-3018]-[100002]");
  EXPECT_EQ(session.m_iLoginError, 1);
  EXPECT_EQ(session.m_strOrderResult, "提示:资金不足:[-3018]");
  EXPECT_EQ(ReplyIds(), (std::vector<int>{100002}));
  EXPECT_EQ(shell.Count("trademsg:51"), 1u);
  EXPECT_TRUE(session.TakeMessages().empty());
}

// Counterpart of the listing error above: for 80016 no box opens during the dispatch. The text
// waits in the message queue and one msgboxmsg:57 task is posted to fetch it.
TEST_F(DispatcherTest, AnErrorOfTheSessionsOwnIdIsQueuedAsItsText) {
  session.m_pMainRecv = Handler(0);
  Dispatch(Frame(80016, -77));
  EXPECT_TRUE(shell.boxes.empty());
  EXPECT_EQ(session.TakeMessages(), (std::vector<std::string>{"其它异常:[-77]-[80016]"}));
  EXPECT_EQ(shell.Count("msgboxmsg:57"), 1u);
}

TEST_F(DispatcherTest, ErrorFreeStoreFramesAreRoutedAndNothingElseHappens) {
  CountingStores stores;
  session.m_pStores = &stores;
  session.m_pMainRecv = Handler(0);
  // 100012 is the one id here that goes to the listing store; the other five go to the issue
  // store, hence the counts 1 and 5.
  for (int id : {100012, 200002, 500002, 50018, 50020, 50022}) Dispatch(Frame(id));
  EXPECT_EQ(stores.listing, 1);
  EXPECT_EQ(stores.issue, 5);
  EXPECT_TRUE(session.m_lstReply.empty());
  EXPECT_TRUE(shell.tasks.empty());
}

// 60004 is used because a processed one sets m_iForcedOut, as the next test shows. The flag still
// being 0 at the end therefore proves that none of the short frames got through.
TEST_F(DispatcherTest, FramesShorterThanTheTradeHeadAreDropped) {
  session.m_pMainRecv = Handler(0);
  std::vector<uint8_t> frame = Frame(60004);
  // The sizes cover nothing at all, the five bytes in front of the trade head, a cut inside the
  // head, and a frame lacking just its last byte.
  for (size_t size : {size_t(0), size_t(5), size_t(30), frame.size() - 1}) session.TradeMessage(frame.data(), size);
  std::vector<uint8_t> lying = frame;
  // Here the buffer is whole and the length field is wrong, so checking the received size alone
  // would not catch it.
  lying[0] = 20;  // a body length below the trade head
  Dispatch(lying);
  EXPECT_EQ(session.m_iForcedOut, 0);
  EXPECT_TRUE(session.m_lstReply.empty());
  // The size alone would pass for a head-only frame, so the null pointer has to be noticed before
  // a byte is read.
  session.TradeMessage(nullptr, 49);
}

TEST_F(DispatcherTest, PushLoggedInElsewhereSetsFlagsWithoutReply) {
  session.m_pMainRecv = Handler(0);
  Dispatch(Frame(60004));
  EXPECT_EQ(session.m_iForcedOut, 1);
  EXPECT_EQ(session.m_iLoginError, 1);
  EXPECT_EQ(session.m_iMustRelogin, 0);
  EXPECT_TRUE(session.m_lstReply.empty());
  EXPECT_TRUE(shell.tasks.empty());
}

// Sets the two flags of 60004 and m_iMustRelogin on top. Unlike 60004 it also leaves a reply and
// posts a refresh, so the main window hears of it.
TEST_F(DispatcherTest, PushMustLogInAgainAlsoRepliesAndRefreshes) {
  session.m_pMainRecv = Handler(0);
  Dispatch(Frame(60008));
  EXPECT_EQ(session.m_iMustRelogin, 1);
  EXPECT_EQ(session.m_iForcedOut, 1);
  EXPECT_EQ(session.m_iLoginError, 1);
  EXPECT_EQ(ReplyIds(), (std::vector<int>{60008}));
  EXPECT_EQ(shell.Count("trademsg:51"), 1u);
}

TEST_F(DispatcherTest, AnUnhandledIdOnlyRepliesAndRefreshes) {
  session.m_pMainRecv = Handler(0);
  Dispatch(Frame(80014));
  EXPECT_EQ(ReplyIds(), (std::vector<int>{80014}));
  EXPECT_EQ(shell.Count("trademsg:51"), 1u);
  EXPECT_TRUE(session.TakeMessages().empty());
}

// History answers bypass the reply list: the orders are kept in m_vecHisOrders and the task is
// hismsg:56, not the main window's trademsg:51.
TEST_F(DispatcherTest, HistoryAnswersGoToTheHistoryDialogWithoutReply) {
  session.m_pMainRecv = Handler(0);
  session.m_pHistoryRecv = Handler(7);
  proto::OutGetHisUserOrderRes answer;
  *answer.add_outorders() = Order(5, '1');
  Dispatch(Frame(50002, 0, &answer));
  EXPECT_EQ(session.m_vecHisOrders.size(), 1u);
  EXPECT_EQ(session.m_iHisKind, 1);
  EXPECT_TRUE(session.m_lstReply.empty());
  EXPECT_EQ(shell.Count("hismsg:56"), 1u);
  EXPECT_EQ(shell.Count("trademsg:51"), 0u);
}

// In the text for a new order a space follows each number, the last one included, so 11 and 12
// give "11 12 ". The reply carries the same numbers as integers, in the order of the answer.
TEST_F(DispatcherTest, AnAcceptedNewOrderIsQueuedWithItsNumbers) {
  session.m_pMainRecv = Handler(0);
  session.m_strType = "1";
  auto answer = OrderAnswer({Order(11, '1'), Order(12, '1')});
  Dispatch(Frame(80006, 0, &answer));
  EXPECT_EQ(session.m_iOrderResult, ORDER_RESULT_ACCEPTED);
  EXPECT_EQ(session.TakeMessages(), (std::vector<std::string>{"订单成功!单号：11 12 "}));
  ASSERT_EQ(session.m_lstReply.size(), 1u);
  EXPECT_EQ(session.m_lstReply.front().vecNumbers, (std::vector<int64_t>{11, 12}));
}

// The main window takes the answers together with the book they left: the
// new positions are in it, and a second take has neither answers nor stale ones.
TEST_F(DispatcherTest, TheAnswersComeWithTheBookTheyLeft) {
  session.m_pMainRecv = Handler(0);
  session.m_strType = "1";
  auto answer = OrderAnswer({Order(11, '1'), Order(12, '1')});
  Dispatch(Frame(80006, 0, &answer));
  const stuTradeRefresh refresh = session.TakeTradeRefresh(true);
  ASSERT_EQ(refresh.replies.size(), 1u);
  EXPECT_EQ(refresh.replies.front().vecNumbers, (std::vector<int64_t>{11, 12}));
  std::vector<int64_t> positions;
  for (const stuOrder& o : refresh.book.positions) positions.push_back(o.iOpensn);
  EXPECT_EQ(positions, (std::vector<int64_t>{11, 12}));
  EXPECT_TRUE(session.TakeTradeRefresh(true).replies.empty());
}

// Trade type '2' is what separates this from the accepted order above, whose text was queued.
// Without a close dialog the text goes straight to a box and m_strOrderResult ends empty; with one
// open, the text stays in m_strOrderResult for the dialog.
TEST_F(DispatcherTest, AClosingTradeIsShownAtOnceUnlessTheCloseDialogIsOpen) {
  session.m_pMainRecv = Handler(0);
  session.m_strType = "1";
  auto answer = OrderAnswer({Order(21, '2')});
  Dispatch(Frame(80006, 0, &answer));
  EXPECT_EQ(shell.boxes, (std::vector<std::string>{"订单成功!单号：21 "}));
  EXPECT_TRUE(session.m_strOrderResult.empty());
  EXPECT_TRUE(session.TakeMessages().empty());

  session.m_pCloseRecv = Handler(5);
  Dispatch(Frame(80006, 0, &answer));
  // The one box is still that of the first dispatch; the second added none.
  EXPECT_EQ(shell.boxes.size(), 1u);
  EXPECT_EQ(session.m_strOrderResult, "订单成功!单号：21 ");
  EXPECT_TRUE(session.TakeMessages().empty());
}

TEST_F(DispatcherTest, OrderAnswersWithoutOrdersOrForCancelsOrChanges) {
  session.m_pMainRecv = Handler(0);
  session.m_pOrderRecv = Handler(1);  // the dialog shows the result itself
  // An answer without orders still counts as accepted, but there is no number to report, so the
  // result text stays empty.
  auto none = OrderAnswer({});
  Dispatch(Frame(80006, 0, &none));
  EXPECT_EQ(session.m_iOrderResult, ORDER_RESULT_ACCEPTED);
  EXPECT_TRUE(session.m_strOrderResult.empty());

  // A cancel (80010, status '3') and a change (80008, status '1') word their results differently,
  // and their single number has no space after it, unlike the text for a new order.
  auto cancel = OrderAnswer({Order(31, '1', '3')});
  Dispatch(Frame(80010, 0, &cancel));
  EXPECT_EQ(session.m_strOrderResult, "撤销成功!单号：31");
  auto change = OrderAnswer({Order(32, '1', '1')});
  Dispatch(Frame(80008, 0, &change));
  EXPECT_EQ(session.m_strOrderResult, "修改成功!单号：32");
  EXPECT_TRUE(session.TakeMessages().empty());
}

TEST_F(DispatcherTest, ARefusedOrderAdvancesTheSerialAndKeepsThePromptText) {
  session.m_pMainRecv = Handler(0);
  session.m_strType = "1";
  // Taken before the dispatch, so the check is on the step of one and does not depend on the
  // serial's starting value.
  const int serial = comm.m_iOrderSerial;
  Dispatch(Frame(80006, -3044));
  EXPECT_EQ(session.m_iOrderResult, ORDER_RESULT_REFUSED);
  EXPECT_EQ(comm.m_iOrderSerial, serial + 1);
  EXPECT_EQ(session.m_strOrderResult, "提示:其它异常:[-3044]");
  EXPECT_EQ(session.IsOrderInputError(), 1);
  // The result text goes to the box once; the working text is not queued again.
  EXPECT_EQ(session.TakeMessages(), (std::vector<std::string>{"提示:其它异常:[-3044]"}));
}

TEST_F(DispatcherTest, AFilledLimitOrderIsAPassingNotice) {
  session.m_pMainRecv = Handler(0);
  auto answer = OrderAnswer({Order(41, '1')});
  Dispatch(Frame(80034, 0, &answer));
  EXPECT_EQ(shell.notifies, (std::vector<std::string>{"提示信息！\n你有一个限价单成交!\n单号：41"}));
}

// A push brings no data of its own here; it makes the session send the matching request: 80045
// leads to 80015 and 80046 to 80019.
TEST_F(DispatcherTest, FundAndGoodsPushesAskAgain) {
  session.m_strUserId = "4242";
  Dispatch(Frame(80045));
  Dispatch(Frame(80046));
  EXPECT_EQ(port->TradeIds(), (std::vector<int32_t>{80015, 80019}));
  const auto frames = port->Sent(E_LinkId_Trade);
  // The trade head starts after the five bytes of the link header, hence the offset. The user id
  // is kept as text in the session and goes out as a number.
  EXPECT_EQ(ReadTradeHead(frames[0].data() + 5).iUserId, 4242);
}

// One goods answer can move the log-in stage on, so a repeated one must not push it further. After
// three answers the stage has to stand at LOGIN_STAGE_NO_QUOTE.
TEST_F(DispatcherTest, GoodsAnswersNeverCarryTheStagePastItsEnd) {
  session.m_iMarketRight = MARKET_RIGHT_OTC;
  session.m_iLoginStage = LOGIN_STAGE_LOGGED_IN;
  proto::OutGetGoodsRes answer;
  for (int i = 0; i < 3; ++i) Dispatch(Frame(80020, 0, &answer));
  EXPECT_EQ(session.m_iLoginStage, LOGIN_STAGE_NO_QUOTE);
}

TEST_F(DispatcherTest, PendingFlagsAreClearedEvenWhenTheBodyDoesNotParse) {
  std::vector<uint8_t> frame = Frame(80018);
  // 0xFF has the continuation bit of a protobuf varint set and nothing follows it, so parsing
  // fails. The length in byte 0 is raised by one to match; otherwise the frame could be dropped
  // for its size before the body is looked at.
  frame.push_back(0xFF);  // a truncated field
  frame[0] += 1;
  Dispatch(frame);
  // The id is stored low byte first from byte 5. 80018, 80032 and 80026 are 0x13892, 0x138A0 and
  // 0x1389A, so their third byte is the same and rewriting two bytes is enough to reuse the frame.
  frame[5] = static_cast<uint8_t>(80032 & 0xFF);
  frame[6] = static_cast<uint8_t>(80032 >> 8);
  Dispatch(frame);
  frame[5] = static_cast<uint8_t>(80026 & 0xFF);
  frame[6] = static_cast<uint8_t>(80026 >> 8);
  Dispatch(frame);
  EXPECT_EQ(session.m_iFundFlowDirty, 0);
  EXPECT_EQ(session.m_iInOutDirty, 0);
  EXPECT_EQ(session.m_iNoticeDirty, 0);
}

// Despite its name, m_strOldPwdDigest holds the digest that is to become current. The confirmation
// has no body, so the session must take the digest from there.
TEST_F(DispatcherTest, PasswordChangeConfirmedTakesTheNewDigest) {
  session.m_strPwdDigest = "old";
  session.m_strOldPwdDigest = "new";
  Dispatch(Frame(80030));
  EXPECT_EQ(session.m_strPwdDigest, "new");
  EXPECT_EQ(shell.boxes, (std::vector<std::string>{"密码修改成功！"}));
}

// With no main window the error is still queued and its task posted for the log-in dialog, and the
// links are taken down. A refused log-in without an error code keeps them; LoginRoadTest covers
// that.
TEST_F(DispatcherTest, AnErrorWithoutMainWindowReachesTheLoginDialog) {
  session.m_pLoginRecv = Handler(6);
  Dispatch(Frame(60002, -1001));
  EXPECT_EQ(port->Calls(), (std::vector<std::string>{"UnLinkAll"}));
  EXPECT_EQ(session.TakeMessages(), (std::vector<std::string>{"其它异常:[-1001]-[60002]"}));
  EXPECT_EQ(shell.Count("msgboxmsg:57"), 1u);
  EXPECT_EQ(session.m_iLoginError, 1);
}
