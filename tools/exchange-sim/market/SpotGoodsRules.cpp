/*
 * Reads the trading rules of a spot goods from one whitespace-separated list in fixed order and
 * copies them into the goods message. A missing or malformed field makes the parse return false,
 * with the fields before it already set.
 */
#include "exchange_sim/SpotGoodsRules.h"

#include "qx_tradeserver_out_struct.pb.h"

namespace exsim {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

bool ParseSpotGoodsRules(std::istream& in, SpotGoodsRules& r) {
  return static_cast<bool>(in >> r.agreeUnit >> r.minAmount >> r.maxAmount >> r.stepAmount >> r.maxBuyPosition >>
                           r.maxSellPosition >> r.bailType >> r.bail >> r.buyPt >> r.sellPt >> r.showOrder >>
                           r.startTime >> r.endTime);
}

void ApplySpotGoodsRules(proto::OutGoods& g, const SpotGoodsRules& r) {
  g.set_dbagreeunit(r.agreeUnit);
  g.set_dbminperamount(r.minAmount);
  g.set_dbmaxperamount(r.maxAmount);
  g.set_dbpendingminperamount(r.minAmount);
  g.set_dbstepamount(r.stepAmount);
  g.set_dbmaxbuyposition(r.maxBuyPosition);
  g.set_dbmaxsellposition(r.maxSellPosition);
  // The message wants a character code: number 1 becomes '1' and any other number '2'.
  g.set_ebailtype(static_cast<proto::E_Patio_Or_Fixed>(r.bailType == 1 ? '1' : '2'));
  g.set_dbinitbail(r.bail);
  g.set_ibuypt(r.buyPt);
  g.set_isellpt(r.sellPt);
  g.set_ishoworder(r.showOrder);
  g.set_istarttime(r.startTime);
  g.set_iendtime(r.endTime);
}

}  // namespace exsim
