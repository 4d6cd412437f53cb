// The issue market's list answers, the texts of its action answers, and the lookups.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeLinkPort.h"
#include "FakeSlChart.h"
#include "FakeSlPages.h"
#include "RequiredFields.h"
#include "TradeFrame.h"
#include "base/Gbk.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/SlDataStore.h"

namespace {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

// Builds the line FakeSlPages logs for a filled list; the two formats have to stay identical.
std::string Listed(ESlList list, size_t n) {
  return "list " + std::to_string(static_cast<int>(list)) + " " + std::to_string(n);
}

// Feeds encoded server answers to a real CSlDataStore and compares the page calls they cause.
class SlActionAnswersTest : public ::testing::Test {
 protected:
  // The connection takes ownership of the port, and the raw pointer is kept for access. Pages is
  // declared last, yet its initialiser has run by the time this body hands it to the store.
  SlActionAnswersTest() : port(new FakeLinkPort), comm(&session, std::unique_ptr<CLinkPort>(port)) {
    store.m_pComm = &comm;
    store.SetPages(pages);
  }
  std::vector<std::string> Answer(int32_t id, google::protobuf::Message& msg) {
    // Fills in required fields, without which a message could not be parsed on the other side;
    // this changes the caller's message.
    FillRequired(msg);
    const auto frame = BuildTradeFrame(id, 7, &msg);
    // Earlier calls are dropped here, so the result holds what this one frame caused. The store's
    // own lists carry over from answer to answer.
    pages->Clear();
    store.OnTradeMessage(frame.data(), frame.size());
    return pages->Calls();
  }

  CDataProcess session;
  FakeLinkPort* port;
  CClientComm comm;
  CSlDataStore store;
  std::shared_ptr<FakeSlPages> pages = std::make_shared<FakeSlPages>();
};

TEST_F(SlActionAnswersTest, BatchOfParkedOrdersTellsWhichWereAccepted) {
  // The removal and the funds refresh come in every case, even with nothing accepted; the note is
  // left out when there is no number to report.
  const struct {
    std::vector<std::string> ok, fail;
    std::vector<std::string> calls;
  } cases[] = {
      {{"1", "2", "3"}, {}, {"remove pre-orders 1 2 3", "fund", "note 预埋单号:1,2,3委托成功"}},
      {{}, {"4"}, {"remove pre-orders", "fund", "note 预埋单号:4委托失败."}},
      {{"5"}, {"6", "7"}, {"remove pre-orders 5", "fund", "note 预埋单号:5委托成功，预埋单号:6,7委托失败."}},
      {{}, {}, {"remove pre-orders", "fund"}},
  };
  for (const auto& c : cases) {
    proto::SLOutNewOrderRes res;
    for (const auto& sn : c.ok) res.add_szsuccessserialnumbers(sn);
    for (const auto& sn : c.fail) res.add_szfailserialnumbers(sn);
    EXPECT_EQ(Answer(200076, res), c.calls);
  }
}

TEST_F(SlActionAnswersTest, ListingFeeSaysWhetherItWasPaid) {
  // Status 55 is reported as paid and 54 as failed, but the list is refilled with one row either
  // way.
  for (int status : {55, 54}) {
    proto::SLOutPayLisingChargeRes res;
    res.mutable_storder()->set_ientrutapplyid(88);
    res.mutable_storder()->set_eapplystatus(static_cast<proto::E_EntrustApplyState>(status));
    const std::string text = status == 55 ? "box 支付挂牌费成功,托管单号:88" : "box 支付挂牌费失败,托管单号:88";
    EXPECT_EQ(Answer(200012, res), (std::vector<std::string>{text, Listed(ESlList::ListingFees, 1)}));
  }
}

TEST_F(SlActionAnswersTest, PlacementConfirmationReportsOnlyWhatLeftThisUsersHands) {
  proto::SLOutPlacementQueryRes waiting;
  for (int64_t id : {1, 2, 3}) waiting.add_outpurchaseorder()->set_ipurchaseid(id);
  // Puts purchases 1, 2 and 3 on the waiting list that the confirmation below works on.
  EXPECT_EQ(Answer(200092, waiting), (std::vector<std::string>{Listed(ESlList::PlaceConfirms, 3)}));

  proto::SLOutConfirmPlaceIntentionRes res;
  auto add = [&](int64_t id, char side, char status) {
    auto* p = res.add_outpurchaseorder();
    p->set_ipurchaseid(id);
    p->set_edirection(static_cast<proto::E_OrderDirection>(side));
    p->set_cstatus(status);
  };
  add(1, 's', 'A');  // still the seller's turn
  add(2, 'b', 'C');  // the buyer confirmed
  add(9, 's', 'G');  // not on the list: reported all the same
  // Purchase 2 leaves the list and 9 was never on it, so three rows become two: 1, still waiting,
  // and 3, which the answer does not mention.
  EXPECT_EQ(Answer(200090, res),
            (std::vector<std::string>{Listed(ESlList::PlaceConfirms, 2), "clear CFxNode2",
                                      "note 单据:2(买方已确认) 单据:9(配售成功) "}));
  EXPECT_EQ(store.PlaceConfirms().size(), 2u);
}

TEST_F(SlActionAnswersTest, ListAnswersRefillTheirListAndFormsAreClearedEvenOnFailure) {
  proto::SLOutQueryDeliveryRes deliveries;
  deliveries.add_sloutdelivery()->set_ideliveryid(1);
  deliveries.add_sloutdelivery()->set_ideliveryid(2);
  EXPECT_EQ(Answer(200084, deliveries), (std::vector<std::string>{Listed(ESlList::Deliveries, 2)}));
  // The same message under the history id goes to the history list, so the id and not the content
  // picks the list.
  EXPECT_EQ(Answer(500018, deliveries), (std::vector<std::string>{Listed(ESlList::HisDeliveries, 2)}));
  proto::SLOutEntrutPlanRes plans;
  plans.add_outentrutplan()->set_iplanid(4);
  EXPECT_EQ(Answer(200002, plans), (std::vector<std::string>{Listed(ESlList::EntrustPlans, 1)}));

  proto::SLOutEntrutApplyRes apply;
  apply.set_ientrustapplyid(12);
  EXPECT_EQ(Answer(200004, apply), (std::vector<std::string>{"box 托管申请成功,托管单号:12", "clear CTgNode1"}));
  pages->Clear();
  auto frame = BuildTradeFrame(200004, 7, nullptr);
  // A lone 0xff announces a further byte that never comes, so the body cannot be parsed. The
  // length byte set next counts it, which lets the frame itself still pass.
  frame.push_back(0xff);
  frame[0] = static_cast<uint8_t>(frame.size() - 5);
  store.OnTradeMessage(frame.data(), frame.size());
  // No success box, but the form is cleared all the same.
  EXPECT_EQ(pages->Calls(), (std::vector<std::string>{"clear CTgNode1"}));
}

}  // namespace

namespace {

TEST_F(SlActionAnswersTest, LookupsReturnCopiesFromTheirLists) {
  proto::OutGetLTGoodsRes all, custody;
  all.add_outslgoods()->set_ssgoodscode("AG");
  all.add_outslgoods()->set_ssgoodscode("CU");
  custody.add_outslgoods()->set_ssgoodscode("CU");
  // Names travel in GBK, while the lookup below expects UTF-8, so the store converts on receipt.
  custody.mutable_outslgoods(0)->set_ssgoodsname(base::Utf8ToGbk("托管铜"));
  Answer(200018, all);
  Answer(200032, custody);
  // The second argument picks the list to search, and letter case in the code does not matter.
  EXPECT_EQ(store.FindGoods("ag", 0)->ssGoodsCode, "AG");
  EXPECT_EQ(store.FindGoods("AG", 1)->ssGoodsCode, "AG");  // not open for subscription: the main list's
  EXPECT_EQ(store.FindGoods("cu", 2)->ssGoodsName, "托管铜");
  EXPECT_FALSE(store.FindGoods("AG", 3));
  EXPECT_FALSE(store.FindGoods("", 0));
  // The name comes from the custody list; AG is only in the main list and gives an empty name.
  EXPECT_EQ(store.GetGoodsName("CU"), "托管铜");
  EXPECT_EQ(store.GetGoodsName("AG"), "");

  proto::SLOutWareHouseRes houses;
  // A warehouse with id 0 is included so that empty text, read as number 0, has something to find.
  for (int64_t id : {12, 0}) {
    auto* h = houses.add_outwarehouse();
    h->set_iwarehouseid(id);
    h->set_sswarehousename(id ? "North" : "Zero");
  }
  Answer(200022, houses);
  const struct {
    const char* text;
    int mode;
    int64_t id;  // -1: none
  } cases[] = {{"12", 0, 12}, {"12abc", 0, 12}, {"", 0, 0}, {"north", 1, 12}, {"12", 2, -1}, {"South", 1, -1}};
  for (const auto& c : cases) {
    auto found = store.FindWareHouse(c.text, c.mode);
    EXPECT_EQ(found ? found->iWareHouseId : -1, c.id) << c.text << " " << c.mode;
  }

  // Without any holdings the amount is 0, not an error.
  EXPECT_EQ(store.GetHoldAmount("AG"), 0);
  proto::SLOutGetUserHoldDetailRes holds;
  holds.add_sloutholddetails()->set_szgoodscode("AG");
  holds.mutable_sloutholddetails(0)->set_dballowsellamount(7);
  Answer(200054, holds);
  EXPECT_EQ(store.GetHoldAmount("AG"), 7);
  EXPECT_FALSE(store.FindDelivery(3));
  EXPECT_FALSE(store.FindPlacement(3));
  EXPECT_FALSE(store.FindEntrustApply(3));
}

}  // namespace

namespace {

TEST_F(SlActionAnswersTest, PositionDetailsArePricedOnceACodeFromTheQuoteList) {
  proto::SLOutGetUserHoldRes res;
  // Three positions over two codes, and ZZ will have no row in the quote list.
  for (auto [sn, code] : {std::pair<int64_t, const char*>{1, "AG"}, {2, "AG"}, {3, "ZZ"}}) {
    auto* h = res.add_sloutuserholddetails();
    h->set_iholdsn(sn);
    h->set_szgoodscode(code);
  }
  // Without the chart the page is not filled.
  EXPECT_TRUE(Answer(200088, res).empty());

  auto chart = std::make_shared<FakeSlChart>();
  stuSlQuoteRow row;
  row.strCode = "AG";
  row.quote.uiPreClose = 990;  // no deal yet: the previous close
  chart->UpdateQuoteRow(row);
  store.SetChart(chart);
  EXPECT_EQ(Answer(200088, res), (std::vector<std::string>{Listed(ESlList::Holds, 3)}));
  // AG is asked for once for its two positions and ZZ once, although it is not found.
  EXPECT_EQ(chart->recordLookups, 2);
  ASSERT_EQ(pages->holds.size(), 3u);
  EXPECT_EQ(pages->holds[0].iCurPrice, 990);
  EXPECT_EQ(pages->holds[1].iCurPrice, 990);
  // A code without a quote row gets price 0, and its position is still listed.
  EXPECT_EQ(pages->holds[2].iCurPrice, 0);
  EXPECT_EQ(Answer(500020, res), (std::vector<std::string>{Listed(ESlList::HisHolds, 3)}));
}

}  // namespace
