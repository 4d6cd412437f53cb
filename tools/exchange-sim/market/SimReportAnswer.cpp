/*
 * Answers report request 50013 with fixed figures, so the same request gets the same report each
 * time. The bits of the requested show-term select which parts are added, and they combine freely.
 * Orders of different kinds share one list and are told apart by trade type and status. Only the
 * user id, the serial and the show-term come from the request.
 */
#include "exchange_sim/SimReportAnswer.h"

#include "base/Gbk.h"
#include "exchange_sim/AnswerBody.h"
#include "exchange_sim/ExchangeSim.h"
#include "exchange_sim/SimPackets.h"
#include "qx_tradeserver_out_struct.pb.h"

namespace exsim {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {

// The number sn drives the parts that vary: even numbers buy, odd ones sell, and the close number
// is sn plus 1000. So 11 gives a sell with close number 1011.
void FillOrder(proto::OutOrder* o, int64_t uid, int sn, proto::E_TradeType type, proto::E_OrderStatus status) {
  o->set_iuid(uid);
  o->set_szgoodscode("AG");
  o->set_edirection(sn % 2 == 0 ? proto::E_Order_Buy : proto::E_Order_Sell);
  o->set_etradetype(type);
  o->set_eorderstatus(status);
  o->set_imindecimal(1);
  o->set_iopensn(sn);
  o->set_iclosesn(sn + 1000);
  o->set_dbopenamount(10);
  o->set_dbcloseamount(10);
  o->set_dborderamount(10);
  o->set_iorderprice(51205);
  o->set_iopenprice(51200);
  o->set_iholderprice(51200);
  o->set_icloseprice(51300);
  o->set_itpprice(105);
  o->set_islprice(95);
  o->set_ipl(13107201);
  o->set_iclosecharge(250);
  o->set_szopentime("2026-12-15 09:30:00");
  o->set_szclosetime("2026-12-16 10:00:00");
  o->set_szordertime("2026-12-15 09:29:00");
}

}  // namespace

void InstallReportAnswer(ExchangeSim& sim) {
  sim.SetTradeHandler(50013, [](const TradeFrame& r) {
    proto::OutGetHisReportReq q;
    q.ParsePartialFromString(r.body);
    const int bits = q.ishowterm();
    proto::OutGetHisReportRes a;
    a.set_iuid(r.userId);
    a.set_ishowterm(bits);
    a.set_szagentcode("A01");
    // Asking for the mutable fund creates it in the answer, so it is present but unfilled when bit
    // 0x01 is clear.
    proto::OutUserFund* f = a.mutable_outuserfund();
    if (bits & 0x01) {
      f->set_iuid(r.userId);
      f->set_ibalance(80000000);
      f->set_iused(20000000);
      f->set_iopenbalance(100000000);
      f->set_ipl(13107201);
    }
    // This record and the next are both of type open; the status alone marks the first as not
    // dealt and the second as dealt.
    if (bits & 0x02) FillOrder(a.add_outorders(), r.userId, 11, proto::E_TradeType_Open, proto::E_OrderStatus_Un_Deal);
    if (bits & 0x04) FillOrder(a.add_outorders(), r.userId, 12, proto::E_TradeType_Open, proto::E_OrderStatus_Deal);
    // Gives numbers 20, 21 and 22, hence buy, sell, buy.
    if (bits & 0x08)
      for (int i = 0; i < 3; ++i) FillOrder(a.add_outorders(), r.userId, 20 + i, proto::E_TradeType_Close, proto::E_OrderStatus_Deal);
    if (bits & 0x10) FillOrder(a.add_outorders(), r.userId, 30, proto::E_TradeType_Delivery, proto::E_OrderStatus_Deal);
    if (bits & 0x20) {
      proto::OutGoodsCollect* g = a.add_outgoodscollects();
      g->set_ssgoodscode("AG");
      g->set_dbbuyposition(10);
      g->set_ipl(13107201);
    }
    if (bits & 0x40)
      for (int i = 0; i < 2; ++i) {
        proto::OutUserFundFlow* ff = a.add_outuserfundflows();
        ff->set_iuid(r.userId);
        // The index is the last digit of the minute, giving 09:30 and 09:31; the pattern holds for
        // ten rows at the most.
        ff->set_szchangetime("2026-12-16 09:3" + std::to_string(i) + ":00");
        ff->set_efundflowtype(proto::E_FundsFlowType_In);
        ff->set_ichangefund(13107201);
        // The first row shows 100000000 and the second 113107201, so the second balance is the
        // first plus one change.
        ff->set_ibalance(100000000 + i * 13107201);
        ff->set_ichangesn(700 + i);
        ff->set_szremark(base::Utf8ToGbk("入金"));
      }
    return std::vector<std::string>{MakeTradeFrame(50014, r.userId, 0, AnswerBody(a), r.serial)};
  });
}

}  // namespace exsim
