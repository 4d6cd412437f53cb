// The issue-market store over a fake link that records its trade frames, the
// test handing in the answers, with the toolkit started for the windows the
// test opens over it.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeLinkPort.h"
#include "HeadlessToolkit.h"
#include "RequiredFields.h"
#include "TradeFrame.h"
#include "base/Trace.h"
#include "dui/DuiSystem.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/SlDataStore.h"

namespace pagestest {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

class FakeLinkStoreTest : public ::testing::Test {
 protected:
  FakeLinkStoreTest() : port(new FakeLinkPort), comm(&session, std::unique_ptr<CLinkPort>(port)) {}

  void SetUp() override {
    if (std::getenv("KORVANE_TRACE") == nullptr) base::SetTraceSink([](std::string_view) {});
    ASSERT_NO_FATAL_FAILURE(StartHeadlessToolkit());
    SetUser('P');
    store.m_pComm = &comm;
  }
  void TearDown() override { DuiSystem::Release(); }

  // The trader 8001 of member 77, of the given user type.
  void SetUser(int type) {
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    session.m_strUserId = "8001";
    session.m_iMemberId = 77;
    session.m_iUserType = type;
  }
  void Answer(int32_t id, google::protobuf::Message& msg) {
    FillRequired(msg);
    const auto frame = BuildTradeFrame(id, 8001, &msg);
    store.OnTradeMessage(frame.data(), frame.size());
  }
  void SetBalance(int64_t hundredths) {
    proto::SLOutGetUserFundRes res;
    res.mutable_outuserfund()->set_ibalance(hundredths);
    Answer(200045, res);
  }
  // The trade frames of one id that the store sent, whole.
  std::vector<std::vector<uint8_t>> Sent(int32_t id) {
    std::vector<std::vector<uint8_t>> out;
    for (auto& bytes : port->Sent(E_LinkId_Trade))
      if (auto f = ReadTradeFrame(bytes.data(), bytes.size()); f && f->iMsgId == id)
        out.push_back(std::move(bytes));
    return out;
  }
  static bool Body(const std::vector<uint8_t>& bytes, google::protobuf::MessageLite& msg) {
    auto f = ReadTradeFrame(bytes.data(), bytes.size());
    return f && ParseTradeBody(*f, msg);
  }

  CDataProcess session;
  FakeLinkPort* port;
  CClientComm comm;
  CSlDataStore store;
};

}  // namespace pagestest
