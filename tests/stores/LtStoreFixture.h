// A listing store over a session with a fake link and a recording shell, the
// main window's listing controls registered as fakes, and the answers as the
// trade server frames them.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "FakeLinkPort.h"
#include "LtFakes.h"
#include "RecordingShell.h"
#include "RequiredFields.h"
#include "TradeFrame.h"
#include "TradeMsgId.h"
#include "base/Gbk.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "qx_tradeserver_out_struct_lt.pb.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/LtDataStore.h"

namespace lt = QX::TRADE::OUTSTRUCT_PROTO;

// Fills the required fields in the caller's own message before framing, since a protobuf message
// lacking them does not serialize properly. Without a body the frame carries the id alone.
inline std::vector<uint8_t> LtFrame(int32_t id, google::protobuf::Message* body = nullptr) {
  if (body != nullptr) FillRequired(*body);
  return BuildTradeFrame(id, 0, body);
}

class LtStoreTest : public ::testing::Test {
 protected:
  // The client owns the port through the unique_ptr; the raw pointer is kept only to look at sent
  // frames and must not be deleted. The members are initialized in declaration order, so port is
  // set before comm takes it.
  LtStoreTest() : port(new FakeLinkPort), comm(&session, std::unique_ptr<CLinkPort>(port)), store(session) {
    session.m_pShell = &shell;
    // Only a non-null address: no CTaskReceiver lives there, so nothing may be called through it.
    session.m_pMainRecv = reinterpret_cast<CTaskReceiver*>(&mainHandler);
    // The same user as the 1001 that AddOrder writes, which makes those orders the session's own.
    session.m_strUserId = "1001";
    session.m_strType = "1";
    session.m_strOpener.clear();
    session.m_strBrowser.clear();
    shell.strings.insert({{"MONEYIN", "入金"}, {"MONEYOUT", "出金"}, {"SUMSWAP", "延期费"}, {"CHARGE", "手续费"},
                          {"FundsType1", "红冲"}, {"FundsType2", "蓝补"}});
    for (const char* name : {"GP_QuoteL", "GP_QuoteS", "Order1_GP", "Order2_GP", "Order3_GP", "Order4_GP",
                             "Order5_GP", "Order6_GP", "Order7_GP"}) {
      grids[name] = std::make_shared<FakeGrid>();
      // The store and the map share the control, so a test reads exactly what the store wrote.
      LtGridFillersOf(store).RegisterControl(name, grids[name]);
    }
    for (int i = 1; i <= 5; ++i) {
      const std::string name = "GP_Fund" + std::to_string(i) + "_Date";
      texts[name] = std::make_shared<FakeText>();
      LtGridFillersOf(store).RegisterControl(name, texts[name]);
    }
    LtGridFillersOf(store).RegisterControl("FindComb_PZ", groupFilter);
  }

  // Runs the whole path from encoded frame to filled controls on the caller's thread.
  void Dispatch(int32_t id, google::protobuf::Message* body = nullptr) {
    const auto frame = LtFrame(id, body);
    store.OnTradeMessage(frame.data(), frame.size());
  }
  // For registered names only: the map would add a null entry for another name, and this would
  // dereference it.
  FakeGrid& Grid(const std::string& name) { return *grids[name]; }
  std::vector<int32_t> SentIds() { return port->TradeIds(); }
  // The body of the last trade frame sent with that id.
  template <class Message>
  Message LastSent(int32_t id) {
    // Later matches overwrite earlier ones; if no frame has the id, the result is an empty
    // message.
    Message msg;
    for (const auto& frame : port->Sent(E_LinkId_Trade)) {
      auto read = ReadTradeFrame(frame.data(), frame.size());
      if (read && read->iMsgId == id) {
        EXPECT_TRUE(ParseTradeBody(*read, msg));
      }
    }
    return msg;
  }

  // Two groups and three goods: AG and CU in group 1 "金属", RB in group 2.
  void LoadGoods() {
    // Groups go in before goods, because goods are entered into their group's list as they arrive.
    lt::LTOutGoodGroupRes groups;
    auto* g = groups.add_ltoutgoodgroups();
    g->set_igroupid(1);
    g->set_szgroupname(base::Utf8ToGbk("金属"));
    g->set_szgroupcode("M");
    g = groups.add_ltoutgoodgroups();
    g->set_igroupid(2);
    g->set_szgroupname(base::Utf8ToGbk("钢材"));
    g->set_szgroupcode("S");
    Dispatch(E_Msg_Lt_GoodsGroup_Res, &groups);
    lt::LTOutGetGoodsRes goods;
    AddGoods(goods, 11, "AG", "白银", 1, "纯度,产地");
    AddGoods(goods, 12, "CU", "铜", 1, "");
    AddGoods(goods, 13, "RB", "螺纹钢", 2, "");
    Dispatch(E_Msg_Lt_Goods_Res, &goods);
  }
  // Codes are plain ASCII and pass unchanged, while names and attributes are turned into the GBK
  // of the wire.
  static void AddGoods(lt::LTOutGetGoodsRes& answer, int64_t id, const char* code, const char* name, int64_t group,
                       const char* attributes) {
    auto* g = answer.add_outgoods();
    g->set_igoodsid(id);
    g->set_ssgoodscode(code);
    g->set_ssgoodsname(base::Utf8ToGbk(name));
    g->set_imindecimal(2);
    g->set_igroupid(group);
    g->set_szidattribute(base::Utf8ToGbk(attributes));
  }
  // Appends a buy order of user 1001 at 123.45 and returns it, so a test can change single fields
  // before dispatching. The pointer belongs to the list and stays valid while more orders are
  // added. Status is an int so that 0 can be sent as well.
  static lt::LTOutOrder* AddOrder(google::protobuf::RepeatedPtrField<lt::LTOutOrder>* list, int64_t number,
                                  const char* code, int status) {
    auto* o = list->Add();
    o->set_iuid(1001);
    o->set_iordersn(number);
    o->set_szgoodscode(code);
    o->set_eorderstatus(static_cast<lt::E_OrderStatus>(status));
    o->set_edirection(lt::E_Order_Buy);
    o->set_elistingtype(static_cast<lt::E_Listing_Type>('1'));
    o->set_imindecimal(2);
    o->set_iorderprice(12345);
    o->set_dborderamount(10);
    return o;
  }

  // Declaration order matters: members are destroyed from the bottom up, so the store and the
  // client go before the session they refer to.
  RecordingShell shell;
  CDataProcess session;
  FakeLinkPort* port;
  CClientComm comm;
  CLtDataStore store;
  int mainHandler = 0;
  std::map<std::string, std::shared_ptr<FakeGrid>> grids;
  std::map<std::string, std::shared_ptr<FakeText>> texts;
  // Created here and not in the constructor body, which already registers it.
  std::shared_ptr<FakeCombo> groupFilter = std::make_shared<FakeCombo>();
};
