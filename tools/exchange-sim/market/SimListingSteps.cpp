// The listing market's trades after the listing: delivery orders as both
// sides see them, counter-offers that trade when the owner accepts them, and
// the history of trades, fund flow and bank records.
#include "base/Gbk.h"
#include "exchange_sim/AnswerBody.h"
#include "exchange_sim/SimListingMarket.h"
#include "exchange_sim/SimPackets.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "qx_tradeserver_out_struct_lt.pb.h"

namespace exsim {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

// Copies one delivery into the wire record. Goods may return null for a code the market no longer
// lists: the name is then left out and the decimals fall back to 2, while every other field is
// still filled.
void SimListingMarket::FillDelivery(proto::LTOutDelivery& o, const ListingDelivery& v) const {
  const ListingGoods* g = Goods(v.code);
  o.set_ideliverysn(v.number);
  o.set_szgoodscode(v.code);
  if (g != nullptr) o.set_szgoodsname(base::Utf8ToGbk(g->name));
  o.set_imindecimal(g != nullptr ? g->decimals : 2);
  o.set_ideliveryprice(v.price);
  o.set_chdeliverystauts(v.status);
  o.set_dbdeliveryamount(v.amount);
  // The cast drops any fraction of the product, so a price of 333 and an amount of 1.5 give 499.
  o.set_ideliveryfunds(static_cast<int64_t>(v.price * v.amount));
  o.set_ssdeliverydate("2026-12-20");
  // Accounts are the user ids' texts; the user's side ships to its first address.
  const std::string own =
      m_data.addresses.empty() ? std::string() : m_data.addresses.front().address;
  const std::string other = "天津市滨海新区交割仓库";
  o.set_ibuyuid(v.buyer);
  o.set_ebuylistingtype(proto::E_Listing_Type_PUT);
  o.set_ssbuyuseraccount(std::to_string(v.buyer));
  o.set_ibuybail(v.buyBail);
  // The same rule serves both sides: the side that is kMarketTrader gets the fixed warehouse, the
  // other side the user's own address, which is empty when no address is stored. Both texts are
  // UTF-8 here and turn into GBK only on the way out.
  o.set_ssbuyaddress(base::Utf8ToGbk(v.buyer == kMarketTrader ? other : own));
  o.set_iselluid(v.seller);
  o.set_eselllistingtype(proto::E_Listing_Type_GET);
  o.set_ssselluseraccount(std::to_string(v.seller));
  o.set_isellbail(v.sellBail);
  o.set_ssselladdress(base::Utf8ToGbk(v.seller == kMarketTrader ? other : own));
}

// Marks one counter-offer on a listing as traded by setting its status to '2'. An unknown listing
// or offer number changes nothing and is not reported. It takes no lock of its own.
void SimListingMarket::TradeCounterOffer(int64_t listing, int64_t offer) {
  auto it = m_data.offers.find(listing);
  if (it == m_data.offers.end()) return;
  for (ListingOrder& o : it->second)
    if (o.number == offer) o.status = '2';
}

// Registers three requests, each answered by the id one above it. The handlers capture this, so
// the market has to outlive their use by the simulator. Rows are not filtered by user: whoever
// asks gets them all, stamped with the asker's id.
void SimListingMarket::InstallHistoryAnswers() {
  m_sim.SetTradeHandler(50001, [this](const TradeFrame& r) {
    proto::OutGetHisUserOrderRes a;
    a.set_iuid(r.userId);
    // Held until the answer is built, so the list cannot change while its rows are copied.
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const ListingOrder& t : m_data.trades) {
      const ListingGoods* g = Goods(t.code);
      proto::OutOrder* o = a.add_outorders();
      o->set_iuid(r.userId);
      o->set_szgoodscode(t.code);
      o->set_edirection(static_cast<proto::E_OrderDirection>(t.direction));
      o->set_etradetype(proto::E_TradeType_Open);
      o->set_eorderstatus(proto::E_OrderStatus_Deal);
      o->set_imindecimal(g != nullptr ? g->decimals : 2);
      o->set_iopensn(t.number);
      o->set_iopenprice(t.price);
      o->set_dbopenamount(t.amount);
      // The margin is a flat 100 per unit of amount, so 3 units show 300, whatever the price.
      o->set_ibail(static_cast<int64_t>(t.amount * 100));
      o->set_iopencharge(500);
      o->set_szopentime("2026-12-16 10:15:00");
    }
    return Answer{MakeTradeFrame(50002, r.userId, 0, AnswerBody(a), r.serial)};
  });
  m_sim.SetTradeHandler(50003, [this](const TradeFrame& r) {
    proto::OutGetHisUserFundFlowRes a;
    a.set_iuid(r.userId);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const ListingFlow& f : m_data.flows) {
      proto::OutUserFundFlow* o = a.add_outuserfundflows();
      o->set_iuid(r.userId);
      o->set_ichangesn(f.serial);
      // The stored type is passed on as the enum's number without a range check, so the market
      // data must already use the wire's values.
      o->set_efundflowtype(static_cast<proto::E_FundsFlowType>(f.type));
      o->set_ichangefund(f.amount);
      o->set_ibalance(f.balance);
      o->set_szchangetime("2026-12-16 15:00:00");
    }
    return Answer{MakeTradeFrame(50004, r.userId, 0, AnswerBody(a), r.serial)};
  });
  m_sim.SetTradeHandler(50005, [this](const TradeFrame& r) {
    proto::OutGetHisUserInOutFundsRes a;
    a.set_iuid(r.userId);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const ListingBank& b : m_data.banks) {
      proto::OutInOutFund* o = a.add_outinoutfunds();
      o->set_iuid(r.userId);
      o->set_einouttype(static_cast<proto::E_InOut_Funds_Type>(b.type));
      // Type and status are both cast straight from the stored values, as with the fund flows
      // above.
      o->set_eexchstatus(static_cast<proto::E_InOutFundsExchStatus>(b.status));
      o->set_iamount(b.amount);
      o->set_iexchsn(b.serial);
      o->set_ssapplytime("2026-12-16 09:00:00");
    }
    return Answer{MakeTradeFrame(50006, r.userId, 0, AnswerBody(a), r.serial)};
  });
}

}  // namespace exsim
