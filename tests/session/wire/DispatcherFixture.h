// A session over a fake link facade and a recording shell, and frames as the
// trade server sends them.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "../FakeLinkPort.h"
#include "../RecordingShell.h"
#include "RequiredFields.h"
#include "TradeFrame.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

// FillRequired works on the caller's message, so body is changed in place before the frame is
// built. A null body gives a frame with the trade head alone.
inline std::vector<uint8_t> Frame(int32_t id, int32_t error = 0, google::protobuf::Message* body = nullptr) {
  if (body != nullptr) FillRequired(*body);
  return BuildTradeFrame(id, 0, body, 0, error);
}

inline proto::OutOrder Order(int64_t number, char tradeType, char status = '2') {
  proto::OutOrder order;
  order.set_iopensn(number);
  order.set_etradetype(static_cast<proto::E_TradeType>(tradeType));
  order.set_eorderstatus(static_cast<proto::E_OrderStatus>(status));
  FillRequired(order);
  return order;
}

inline proto::OutNewOrderRes OrderAnswer(std::initializer_list<proto::OutOrder> orders) {
  proto::OutNewOrderRes answer;
  for (const auto& order : orders) *answer.add_outorders() = order;
  return answer;
}

class DispatcherTest : public ::testing::Test {
 protected:
  // port is declared before comm, so it is already set when comm's initialiser wraps it in the
  // unique_ptr. From then on comm owns the fake link and port merely looks into it. session is
  // declared before comm too, so it outlives the comm that was given its address.
  DispatcherTest() : port(new FakeLinkPort), comm(&session, std::unique_ptr<CLinkPort>(port)) {
    session.m_pShell = &shell;
  }

  void Dispatch(const std::vector<uint8_t>& frame) { session.TradeMessage(frame.data(), frame.size()); }
  CTaskReceiver* Handler(int i) { return &handlers[i]; }
  // Reads the list in place; unlike TakeReplies it leaves the replies there for later checks.
  std::vector<int> ReplyIds() {
    std::vector<int> ids;
    for (const auto& reply : session.m_lstReply) ids.push_back(reply.iMsgId);
    return ids;
  }

  RecordingShell shell;
  CDataProcess session;
  FakeLinkPort* port;
  CClientComm comm;
  CTaskReceiver handlers[8];
};
