/*
 * Answers the requests of the issue pages: purchases, placements and custody applications. One
 * Book holds their records; it is filled with goods and sample entries first and then shared by
 * the handlers, which lock its mutex for their work on it. A request finds its record by id,
 * checks that its status allows the step, changes it in place and sends it back. The lists aren't
 * split by user: whoever asks sees the same book.
 */
#include "exchange_sim/SlIssuePageAnswers.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include <google/protobuf/message.h>

#include "base/Gbk.h"
#include "exchange_sim/AnswerBody.h"
#include "exchange_sim/SimPackets.h"
#include "qx_tradeserver_out_struct_sl.pb.h"

namespace exsim {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {
constexpr int kError = 1;
// Times in the records are built from this fixed day and not from the clock, so the answers are
// the same on each run.
constexpr const char* kDay = "2026-12-17";

// Its methods don't lock, so handlers must hold the mutex before calling them and for as long as
// they use what they got.
struct Book {
  std::mutex mutex;  // guards everything below
  std::vector<SlGoods> goods;
  int64_t nextPurchase = 3001;
  int64_t nextApply = 6001;
  std::map<int64_t, proto::SLPurchaseOrder> purchases;
  std::map<int64_t, proto::SLPurchaseOrder> placements;  // every placement of the user
  std::map<int64_t, proto::SLEntrutApplyOrder> applies;

  // Returns a pointer into goods, or null for an unknown code. The pointer stays valid because no
  // handler changes the list of goods.
  const SlGoods* Find(const std::string& code) const {
    for (const SlGoods& g : goods)
      if (g.code == code) return &g;
    return nullptr;
  }
  // The user's placements whose turn it is: a seller's 'A', a buyer's 'B'.
  bool Waiting(const proto::SLPurchaseOrder& p) const {
    return (p.edirection() == proto::E_Order_Sell && p.cstatus() == 'A') ||
           (p.edirection() == proto::E_Order_Buy && p.cstatus() == 'B');
  }
};

// Builds a placement that waits for its own side to act, which is what the status set here stands
// for; callers overwrite it for one that is further along.
proto::SLPurchaseOrder Placement(const SlGoods& g, int64_t id, proto::E_OrderDirection side, double amount) {
  proto::SLPurchaseOrder p;
  p.set_ipurchaseid(id);
  p.set_ssgoodscode(g.code);
  p.set_ssgoodsname(base::Utf8ToGbk(g.name));
  p.set_iiissueprice(g.last);
  p.set_ipricefloatnum(g.decimals);
  p.set_dbpurchasenum(amount);
  // Funds are in the price's smallest unit and any fraction is cut off: 2.5 at a price of 101
  // gives 252.
  p.set_ipurchasefunds(static_cast<int64_t>(amount * g.last));
  p.set_edirection(side);
  p.set_cplacetype('2');
  p.set_cstatus(side == proto::E_Order_Sell ? 'A' : 'B');
  p.set_cplaceintentionstatus('I');
  p.set_sspurchasetime(std::string(kDay) + " 09:30:00");
  return p;
}

// Takes no lock, so it must run before the handlers are set. Without goods the book stays empty
// and the lists answer with no rows; with a single one, both placements are for it.
void Seed(Book& book) {
  if (book.goods.empty()) return;
  const SlGoods& first = book.goods[0];
  const SlGoods& second = book.goods.size() > 1 ? book.goods[1] : first;
  book.placements[kSimBuyerPlacement] = Placement(first, kSimBuyerPlacement, proto::E_Order_Buy, 500);
  book.placements[kSimSellerPlacement] = Placement(second, kSimSellerPlacement, proto::E_Order_Sell, 300);
  // This one is already settled in full, 200 of 200. Its status '2' isn't a waiting one, so it
  // appears in the list of all placements but not in the 200091 list.
  proto::SLPurchaseOrder directed = Placement(first, 4000, proto::E_Order_Buy, 200);
  directed.set_cplacetype('1');
  directed.set_cstatus('2');
  directed.set_dbballotnum(200);
  directed.set_dbbussinessfunds(200 * first.last);
  directed.set_ssbusinesstime(std::string(kDay) + " 10:00:00");
  book.placements[4000] = directed;

  // New applications start as E_ApplyState_Apply and no handler here moves them to the last check,
  // so this seeded entry is the one that can be listed as unpaid and then paid.
  proto::SLEntrutApplyOrder approved;
  approved.set_ientrutapplyid(kSimApprovedApply);
  approved.set_ssgoodscode(first.code);
  approved.set_iwarehouse(kSimWareHouse);
  approved.set_dbapplyamount(1000);
  approved.set_dbimportamount(1000);
  approved.set_ilistingfunds(150000);
  approved.set_ilatefees(0);
  approved.set_eapplystatus(proto::E_ApplyState_Last_Check_Pass);
  approved.set_cpaystate(base::Utf8ToGbk("未支付"));
  approved.set_ssstartdate("2026-12-01");
  approved.set_ssenddate("2027-06-30");
  approved.set_sapplytime(std::string(kDay) + " 09:00:00");
  book.applies[kSimApprovedApply] = approved;
}

std::vector<std::string> Refuse(int32_t id, const TradeFrame& r) { return {MakeTradeFrame(id, r.userId, kError, "")}; }

void InstallPurchases(ExchangeSim& sim, const std::shared_ptr<Book>& book) {
  sim.SetTradeHandler(200025, [book](const TradeFrame& r) {
    proto::SLOutPurchaseReq req;
    if (!req.ParsePartialFromString(r.body)) return Refuse(200026, r);
    std::lock_guard<std::mutex> lock(book->mutex);
    const SlGoods* g = book->Find(req.ssgoodscode());
    // Refused before a number is drawn, so refused purchases leave no gap. The comparison turns
    // down both zero and negative amounts.
    if (g == nullptr || req.dbpurchasenum() <= 0) return Refuse(200026, r);
    proto::SLPurchaseOrder p;
    p.set_ipurchaseid(book->nextPurchase++);
    p.set_iuid(r.userId);
    p.set_ssgoodscode(g->code);
    p.set_ssgoodsname(base::Utf8ToGbk(g->name));
    p.set_iiissueprice(g->last);
    p.set_ipricefloatnum(g->decimals);
    p.set_dbpurchasenum(req.dbpurchasenum());
    p.set_ipurchasefunds(static_cast<int64_t>(req.dbpurchasenum() * g->last));
    // '1' is the status from which a purchase can be cancelled; the handler for 200027 accepts no
    // other.
    p.set_cstatus('1');
    p.set_sspurchasetime(std::string(kDay) + " 10:30:00");
    book->purchases[p.ipurchaseid()] = p;
    proto::SLOutPurchaseRes res;
    *res.mutable_stpurchaseorder() = p;
    return Reply(200026, r, res);
  });
  // Current and history records share the book; the allotted ones are those with a ballot.
  for (const auto& [request, reply, allotted] : {std::tuple{200029, 200030, false}, std::tuple{500005, 500006, false},
                                                 std::tuple{500003, 500004, true}})
    sim.SetTradeHandler(request, [book, reply = reply, allotted = allotted](const TradeFrame& r) {
      // A purchase stored by 200025 has no ballot number yet, so the allotted list leaves it out
      // while the other two show it.
      proto::SLOutPurchaseQueryRes res;
      std::lock_guard<std::mutex> lock(book->mutex);
      for (const auto& [id, p] : book->purchases)
        if (!allotted || p.dbballotnum() > 0) *res.add_outpurchaseorder() = p;
      return Reply(reply, r, res);
    });
  sim.SetTradeHandler(200027, [book](const TradeFrame& r) {
    proto::SLOutPurchaseCancelReq req;
    if (!req.ParsePartialFromString(r.body)) return Refuse(200028, r);
    std::lock_guard<std::mutex> lock(book->mutex);
    auto it = book->purchases.find(req.ipurchaseid());
    if (it == book->purchases.end() || it->second.cstatus() != '1') return Refuse(200028, r);
    // The record is kept with status '3' so that the lists still show it, and a second cancel of
    // the same id is refused.
    it->second.set_cstatus('3');
    proto::SLOutPurchaseCancelRes res;
    *res.mutable_stpurchaseorder() = it->second;
    return Reply(200028, r, res);
  });
}

void InstallPlacements(ExchangeSim& sim, const std::shared_ptr<Book>& book) {
  // Both requests get the same full list, and differ in the number of the reply. The reply number
  // is copied into the lambda by name because the pair is gone once the loop has ended.
  for (const auto& [request, reply] : {std::pair{200057, 200058}, std::pair{500001, 500002}})
    sim.SetTradeHandler(request, [book, reply = reply](const TradeFrame& r) {
      proto::SLOutPlacementQueryRes res;
      std::lock_guard<std::mutex> lock(book->mutex);
      for (const auto& [id, p] : book->placements) *res.add_outpurchaseorder() = p;
      return Reply(reply, r, res);
    });
  sim.SetTradeHandler(200091, [book](const TradeFrame& r) {
    proto::SLOutPlacementQueryRes res;
    std::lock_guard<std::mutex> lock(book->mutex);
    for (const auto& [id, p] : book->placements)
      if (book->Waiting(p)) *res.add_outpurchaseorder() = p;
    return Reply(200092, r, res);
  });
  // Confirms or cancels several placements at once. An item that doesn't fit is skipped without an
  // error, and the reply holds just the placements that changed, so a batch in which nothing fits
  // gets a successful reply with no rows.
  sim.SetTradeHandler(200089, [book](const TradeFrame& r) {
    proto::SLOutBatchConfirmPlaceIntentionReq req;
    if (!req.ParsePartialFromString(r.body)) return Refuse(200090, r);
    proto::SLOutConfirmPlaceIntentionRes res;
    std::lock_guard<std::mutex> lock(book->mutex);
    for (const auto& item : req.confirmplaceintentionreq()) {
      auto it = book->placements.find(item.iplaceintentionid());
      // This is the same test the 200091 list uses, so what can be acted on is what that list
      // shows. A confirmed placement no longer waits, so a repeated id in one batch takes effect
      // once.
      if (it == book->placements.end() || !book->Waiting(it->second)) continue;
      proto::SLPurchaseOrder& p = it->second;
      const bool seller = p.edirection() == proto::E_Order_Sell;
      // The continue statements in the cases leave the whole item, not just the switch, so a
      // skipped placement reaches neither the status copy nor the reply below.
      switch (item.ioperatortype()) {
        case proto::E_Place_Intention_Sell_Cfm:
          if (!seller) continue;
          p.set_cstatus('C');
          break;
        case proto::E_Place_Intention_Buy_Cfm:
          // A buyer may confirm part of the placement but not more than all of it: for 500 placed,
          // 1 to 500 pass, while 0 and 501 are skipped.
          if (seller || item.dbamount() <= 0 || item.dbamount() > p.dbpurchasenum()) continue;
          p.set_cstatus('G');
          p.set_dbballotnum(item.dbamount());
          // The funds follow the confirmed amount, not the placed one: 200 of 500 at a price of
          // 1250 make 250000.
          p.set_dbbussinessfunds(static_cast<int64_t>(item.dbamount() * p.iiissueprice()));
          p.set_ssbusinesstime(std::string(kDay) + " 11:00:00");
          break;
        case proto::E_Place_Intention_Sell_Ccl:
          if (!seller) continue;
          p.set_cstatus('E');
          break;
        case proto::E_Place_Intention_Buy_Ccl:
          if (seller) continue;
          p.set_cstatus('F');
          break;
        default:
          continue;
      }
      // The intention status starts as 'I' and from here on repeats the new status, so it has to
      // be set after the switch.
      p.set_cplaceintentionstatus(p.cstatus());
      *res.add_outpurchaseorder() = p;
    }
    return Reply(200090, r, res);
  });
}

void InstallCustody(ExchangeSim& sim, const std::shared_ptr<Book>& book) {
  sim.SetTradeHandler(200001, [book](const TradeFrame& r) {
    proto::SLOutEntrutPlanReq req;
    req.ParsePartialFromString(r.body);
    proto::SLOutEntrutPlanRes res;
    std::lock_guard<std::mutex> lock(book->mutex);
    // Plans are numbered by the place of the goods in the list, and just the first two goods have
    // one. The number also advances past goods the filter drops, so asking for the second goods
    // alone still gives plan 2.
    int64_t plan = 1;
    for (const SlGoods& g : book->goods) {
      if (plan > 2) break;
      // An empty goods code means no filter, so a request with an empty body lists both plans.
      if (req.ssgoodscode().empty() || req.ssgoodscode() == g.code) {
        auto* p = res.add_outentrutplan();
        p->set_iplanid(plan);
        p->set_ssgoodscode(g.code);
        p->set_ssbegindate("2026-12-01");
        p->set_ssenddate("2027-06-30");
        p->set_ipricefloatnum(g.decimals);
      }
      ++plan;
    }
    return Reply(200002, r, res);
  });
  sim.SetTradeHandler(200003, [book](const TradeFrame& r) {
    proto::SLOutEntrutApplyReq req;
    if (!req.ParsePartialFromString(r.body)) return Refuse(200004, r);
    std::lock_guard<std::mutex> lock(book->mutex);
    // The goods must be known, but the warehouse and the dates need just be given; they are stored
    // as they came.
    if (book->Find(req.ssgoodscode()) == nullptr || !req.has_iwarehouse() || req.dbapplyamount() <= 0 ||
        req.ssbegindate().empty() || req.ssenddate().empty())
      return Refuse(200004, r);
    proto::SLEntrutApplyOrder a;
    a.set_iuid(req.iuid());
    a.set_ientrutapplyid(book->nextApply++);
    a.set_ssgoodscode(req.ssgoodscode());
    a.set_iwarehouse(req.iwarehouse());
    a.set_dbapplyamount(req.dbapplyamount());
    a.set_ssstartdate(req.ssbegindate());
    a.set_ssenddate(req.ssenddate());
    a.set_ssapplyremarks(req.ssremarks());
    // The starting status, and the one from which an application can still be withdrawn through
    // 200005.
    a.set_eapplystatus(proto::E_ApplyState_Apply);
    a.set_sapplytime(std::string(kDay) + " 13:30:00");
    book->applies[a.ientrutapplyid()] = a;
    proto::SLOutEntrutApplyRes res;
    res.set_ientrustapplyid(a.ientrutapplyid());
    return Reply(200004, r, res);
  });
  sim.SetTradeHandler(200007, [book](const TradeFrame& r) {
    proto::SLOutEntrutApplyQueryReq req;
    req.ParsePartialFromString(r.body);
    proto::SLOutEntrutApplyQueryRes res;
    std::lock_guard<std::mutex> lock(book->mutex);
    for (const auto& [id, a] : book->applies) {
      // The filters go by whether a field was sent and not by its value, and those sent must all
      // match. With none sent, the whole list comes back.
      if (req.has_ssgoodscode() && req.ssgoodscode() != a.ssgoodscode()) continue;
      if (req.has_iwarehouse() && req.iwarehouse() != a.iwarehouse()) continue;
      if (req.has_eapplystatus() && req.eapplystatus() != a.eapplystatus()) continue;
      *res.add_outentrutapplyorder() = a;
    }
    return Reply(200008, r, res);
  });
  sim.SetTradeHandler(200005, [book](const TradeFrame& r) {
    proto::SLOutEntrutApplyCancelReq req;
    if (!req.ParsePartialFromString(r.body)) return Refuse(200006, r);
    std::lock_guard<std::mutex> lock(book->mutex);
    auto it = book->applies.find(req.ientrustapplyid());
    // An application that has passed its check, is paid or is already cancelled can't be
    // withdrawn.
    if (it == book->applies.end() || it->second.eapplystatus() != proto::E_ApplyState_Apply)
      return Refuse(200006, r);
    it->second.set_eapplystatus(proto::E_ApplyState_Cancel);
    proto::SLOutEntrutApplyQueryRes res;
    // Sends back all applications, not just the cancelled one, so the client can redraw its list
    // from this reply.
    for (const auto& [id, a] : book->applies) *res.add_outentrutapplyorder() = a;
    return Reply(200006, r, res);
  });
  sim.SetTradeHandler(200015, [book](const TradeFrame& r) {
    proto::SLOutUnpayEntrutOrderQueryReq req;
    req.ParsePartialFromString(r.body);
    proto::SLOutEntrutApplyQueryRes res;
    std::lock_guard<std::mutex> lock(book->mutex);
    for (const auto& [id, a] : book->applies)
      if (a.eapplystatus() == proto::E_ApplyState_Last_Check_Pass &&
          (req.ssgoodscode().empty() || req.ssgoodscode() == a.ssgoodscode()))
        *res.add_outentrutapplyorder() = a;
    return Reply(200016, r, res);
  });
  sim.SetTradeHandler(200011, [book](const TradeFrame& r) {
    proto::SLOutPayLisingChargeReq req;
    if (!req.ParsePartialFromString(r.body)) return Refuse(200012, r);
    std::lock_guard<std::mutex> lock(book->mutex);
    auto it = book->applies.find(req.iorderid());
    // Only an approved application can be paid. The new status takes it off the unpaid list of
    // 200015 and makes a second payment of the same order fail.
    if (it == book->applies.end() || it->second.eapplystatus() != proto::E_ApplyState_Last_Check_Pass)
      return Refuse(200012, r);
    it->second.set_eapplystatus(proto::E_ApplyState_Pay_Listing);
    it->second.set_cpaystate(base::Utf8ToGbk("已支付"));
    proto::SLOutPayLisingChargeRes res;
    *res.mutable_storder() = it->second;
    return Reply(200012, r, res);
  });
}
}  // namespace

// Copies the goods, so later changes to the market don't reach these answers. The goods must be in
// place before Seed, and Seed must be done before the handlers are set. The handlers share
// ownership of the book, which keeps it alive after this function returns.
void InstallSlIssuePageAnswers(ExchangeSim& sim, const SlQuoteMarket& market) {
  auto book = std::make_shared<Book>();
  book->goods = market.goods;
  Seed(*book);
  InstallPurchases(sim, book);
  InstallPlacements(sim, book);
  InstallCustody(sim, book);
}

}  // namespace exsim
