// A goods' trading rules in the simulated market, from the market text's
// "rules.<code> = <contract unit> <min amount> <max amount> <step> <max buy
// position> <max sell position> <margin kind 1 rate|2 fixed> <margin> <buy
// spread points> <sell spread points> <show order> <start minute> <end minute>".
#pragma once

#include <cstdint>
#include <istream>

namespace QX::TRADE::OUTSTRUCT_PROTO {
class OutGoods;
}

namespace exsim {

struct SpotGoodsRules {
  double agreeUnit = 1;
  double minAmount = 0;
  double maxAmount = 0;
  double stepAmount = 0;
  double maxBuyPosition = 0;
  double maxSellPosition = 0;
  int bailType = 2;
  double bail = 0;
  int64_t buyPt = 0;
  int64_t sellPt = 0;
  int64_t showOrder = 0;
  int32_t startTime = 0;
  int32_t endTime = 0;
};

// False when the fields are not all there.
bool ParseSpotGoodsRules(std::istream& in, SpotGoodsRules& out);
void ApplySpotGoodsRules(QX::TRADE::OUTSTRUCT_PROTO::OutGoods& goods, const SpotGoodsRules& rules);

}  // namespace exsim
