// The listing market's trades after the listing: delivery orders as both
// sides see them, and counter-offers that trade when the owner accepts them.
#include "base/Gbk.h"
#include "exchange_sim/SimListingMarket.h"
#include "qx_tradeserver_out_struct_lt.pb.h"

namespace exsim {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

void SimListingMarket::FillDelivery(proto::LTOutDelivery& o, const ListingDelivery& v) const {
  const ListingGoods* g = Goods(v.code);
  o.set_ideliverysn(v.number);
  o.set_szgoodscode(v.code);
  if (g != nullptr) o.set_szgoodsname(base::Utf8ToGbk(g->name));
  o.set_imindecimal(g != nullptr ? g->decimals : 2);
  o.set_ideliveryprice(v.price);
  o.set_chdeliverystauts(v.status);
  o.set_dbdeliveryamount(v.amount);
  o.set_ideliveryfunds(static_cast<int64_t>(v.price * v.amount));
  o.set_ssdeliverydate("2026-12-20");
  // Accounts are the user ids' texts; the user's side ships to its first address.
  const std::string own = m_data.addresses.empty() ? std::string() : m_data.addresses.front().address;
  const std::string other = "天津市滨海新区交割仓库";
  o.set_ibuyuid(v.buyer);
  o.set_ebuylistingtype(proto::E_Listing_Type_PUT);
  o.set_ssbuyuseraccount(std::to_string(v.buyer));
  o.set_ibuybail(v.buyBail);
  o.set_ssbuyaddress(base::Utf8ToGbk(v.buyer == kMarketTrader ? other : own));
  o.set_iselluid(v.seller);
  o.set_eselllistingtype(proto::E_Listing_Type_GET);
  o.set_ssselluseraccount(std::to_string(v.seller));
  o.set_isellbail(v.sellBail);
  o.set_ssselladdress(base::Utf8ToGbk(v.seller == kMarketTrader ? other : own));
}

void SimListingMarket::TradeCounterOffer(int64_t listing, int64_t offer) {
  auto it = m_data.offers.find(listing);
  if (it == m_data.offers.end()) return;
  for (ListingOrder& o : it->second)
    if (o.number == offer) o.status = '2';
}

}  // namespace exsim
