// What the spot benches share: the spot test skin, and a session with goods
// "G0".."Gn" priced alike and positions spread over them in turn.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "session/DataProcess.h"

inline std::string SpotSkinFolder() {
  const char* root = std::getenv("KORVANE_SOURCE_DIR");
  return std::string(root ? root : KORVANE_SOURCE_DIR_DEFAULT) + "/tests/shell/spot/skin";
}

inline void AddBenchGoods(CDataProcess& session, int count) {
  for (int g = 0; g < count; ++g) {
    auto info = std::make_unique<stuCodeInfo>();
    info->strCode = "G" + std::to_string(g);
    info->strName = "商品" + std::to_string(g);
    info->iMinDecimal = 2;
    info->dbAgreeUnit = 10;
    info->strSell = "101.50";
    info->strBuy = "101.00";
    info->strHigh = info->strLow = "101.00";
    session.AddCodeInfo(std::move(info));
  }
}

inline void AddBenchPositions(CDataProcess& session, int count, int goodsCount) {
  for (int i = 0; i < count; ++i) {
    stuOrder o;
    o.iOpensn = 100000 + i;
    o.szGoodsCode = "G" + std::to_string(i % goodsCount);
    o.eDirection = i % 2 ? 's' : 'b';
    o.dbOpenAmount = o.dbOrderAmount = 1 + i % 5;
    o.iOpenPrice = o.iHolderPrice = 10000 + i % 300;
    o.iMinDecimal = 2;
    o.szOrderTime = "2026-12-17 09:30:00";
    session.m_vecHoldOrders.Replace(o);
  }
}
