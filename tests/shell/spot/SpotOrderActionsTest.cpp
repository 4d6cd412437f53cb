/*
 * Drives the order commands through their confirmation boxes and checks the request each confirmed
 * command sends. A command blocks while its box is up, so Run starts it on a second thread and the
 * test thread answers the boxes in order. Requests reach the sent list through the recording
 * connection set up by the fixture. A refusal must leave that list unchanged, and a confirmed
 * command adds one entry holding the message id and the decoded order.
 */
#include <future>
#include <vector>

#include "SpotFixture.h"
#include "TradeFrameRecorder.h"
#include "base/Gbk.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "shell/spot/SpotOrderActions.h"

namespace {

using QX::TRADE::OUTSTRUCT_PROTO::OutNewOrderReq;

class SpotOrderActionsTest : public SpotFixture {
 protected:
  // The user id and member id differ, so a request shows which of the two was used as sender. The
  // base set-up runs first, before the session is filled in.
  void SetUp() override {
    SpotFixture::SetUp();
    session.m_strUserId = "1001";
    session.m_iMemberId = 77;
    session.m_strType = "1";
    session.m_strTypeD = "1";
  }
  CSpotOrderActions Actions() { return CSpotOrderActions(session, nullptr); }
  // Runs the command on a thread of its own and answers its boxes in turn.
  bool Run(const std::function<bool()>& command, const std::vector<int>& answers, std::vector<std::string>* texts) {
    // The async policy forces a real second thread. A deferred launch would run the command inside
    // get(), after the loop had already waited for boxes that nobody had opened.
    auto result = std::async(std::launch::async, command);
    for (int answer : answers) {
      // Each box is answered once it is up and has gone before the next is looked for.
      CDlgBase* box = driver.WaitForDialog("dlg_msgbox");
      // Held alive, so the next box cannot take its address while this one is waited on.
      const std::shared_ptr<CDlgBase> hold = DuiSystem::LockDialog(box);
      std::string text;
      EXPECT_TRUE(box != nullptr && driver.WaitForModal(box) && driver.AnswerMessageBox(answer, &text));
      EXPECT_TRUE(driver.WaitForDialogGone(box));
      if (texts) texts->push_back(text);
    }
    // Blocks until the command returns, so the answers must cover every box it opens; one box too
    // many would leave the test waiting here.
    return result.get();
  }
  // Declared before comm, whose initialiser takes a reference to it. Members are destroyed in
  // reverse order, so the connection goes before the list it writes to.
  std::vector<std::pair<int, OutNewOrderReq>> sent;
  // The session's order requests land in sent.
  std::unique_ptr<CClientComm> comm = RecordTradeFrames<OutNewOrderReq>(session, sent);
};

}  // namespace

TEST_F(SpotOrderActionsTest, CloseAllNeedsBothConfirmations) {
  CSpotOrderActions actions = Actions();
  std::vector<std::string> texts;
  // Answers are message box result codes: 6 is Yes, 7 is No and 1 is OK. Here the first box is
  // confirmed and the second refused.
  EXPECT_FALSE(Run([&] { return actions.CloseAll(); }, {6, 7}, &texts));
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(Run([&] { return actions.CloseAll(); }, {7}, nullptr));
  EXPECT_TRUE(Run([&] { return actions.CloseAll(); }, {6, 6}, &texts));
  // Run appends to texts, so entries 0 and 1 come from the refused first run; the confirmed run
  // added entries 2 and 3.
  EXPECT_EQ(texts[0], "你确认全部平仓吗?");
  EXPECT_EQ(texts[1], "请再次确认是否全部平仓?");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, 80005);
  const OutNewOrderReq& r = sent[0].second;
  // Closing everything carries -1 in place of an order number and leaves the goods code unset;
  // closing by goods uses -2 and names the code.
  EXPECT_EQ(r.iordersn(), -1);
  EXPECT_FALSE(r.has_szgoodscode());
  EXPECT_EQ(r.etradetype(), 50);
  EXPECT_EQ(r.iuid(), 1001);
  EXPECT_EQ(r.ioperatorid(), 1001);
}

TEST_F(SpotOrderActionsTest, CloseByGoodsNamesTheGoodsAfterThePrompt) {
  CSpotOrderActions actions = Actions();
  std::vector<std::string> texts;
  EXPECT_TRUE(Run([&] { return actions.CloseByGoods("600001"); }, {6}, &texts));
  EXPECT_EQ(texts[0], "你确认按商品代码平仓吗？\n  商品代码：600001");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].second.iordersn(), -2);
  EXPECT_EQ(sent[0].second.szgoodscode(), "600001");
}

// Delivery: two yes answers send the position's quantity for delivery; with
// the deployment's own delivery rules the boxes only inform and nothing goes out.
TEST_F(SpotOrderActionsTest, DeliveryAsksTwiceOrOnlyInforms) {
  CSpotOrderActions actions = Actions();
  std::vector<std::string> texts;
  EXPECT_FALSE(Run([&] { return actions.Deliver("AG", 5000000007, 3, false); }, {6, 7}, &texts));
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(texts[0], "你确认需要交收吗?\n\r单号：5000000007");
  EXPECT_EQ(texts[1], "你确认真的需要交收吗?请再次确认\n\r单号：5000000007");
  EXPECT_TRUE(Run([&] { return actions.Deliver("AG", 5000000007, 3, false); }, {6, 6}, nullptr));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, 80005);
  const OutNewOrderReq& r = sent[0].second;
  EXPECT_EQ(r.etradetype(), 51);
  EXPECT_EQ(r.iordersn(), 5000000007);
  EXPECT_EQ(r.dborderamount(), 3);
  EXPECT_EQ(r.szgoodscode(), "AG");
  EXPECT_EQ(r.iuid(), 1001);

  texts.clear();
  // With the last argument true even Yes, Yes and OK give false: three boxes come up instead of
  // two.
  EXPECT_FALSE(Run([&] { return actions.Deliver("AG", 42, 3, true); }, {6, 6, 1}, &texts));
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1].rfind("单号：42\r\n", 0), 0u) << texts[1];
  EXPECT_EQ(texts[2].rfind("再次确认单号：42", 0), 0u) << texts[2];
  // Still the single request from the confirmed delivery above, so the informing run added
  // nothing.
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(SpotOrderActionsTest, SenderIdsByLoginKind) {
  struct Case {
    const char* type;
    const char* typeD;
    int64_t uid, op;
  } cases[] = {{"1", "1", 1001, 1001}, {"0", "1", 77, 1001}, {"1", "0", 1001, 77}};
  for (const Case& c : cases) {
    const stuSenderIds ids = CloseSenderIds(c.type, c.typeD, 1001, 77);
    EXPECT_EQ(ids.uid, c.uid) << c.type << c.typeD;
    EXPECT_EQ(ids.operatorId, c.op) << c.type << c.typeD;
  }
}

TEST_F(SpotOrderActionsTest, DeletingAPendingOrderSendsItsNumber) {
  CSpotOrderActions actions = Actions();
  std::vector<std::string> texts;
  EXPECT_FALSE(Run([&] { return actions.DeleteLimitOrder(42); }, {7}, &texts));
  EXPECT_TRUE(Run([&] { return actions.DeleteLimitOrder(5000000042); }, {6}, &texts));
  EXPECT_EQ(texts[1], "你确认删除订单吗？单号：5000000042");
  ASSERT_EQ(sent.size(), 1u);
  // Deleting goes out under its own message id, 80009, where closing and delivery use 80005, and
  // its trade type stays 0.
  EXPECT_EQ(sent[0].first, 80009);
  EXPECT_EQ(sent[0].second.iordersn(), 5000000042);
  EXPECT_EQ(sent[0].second.etradetype(), 0);
}
