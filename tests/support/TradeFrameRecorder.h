// Link ports that take every frame a session sends, so that a test's session
// sends without a network: one that only accepts, and one that hands each
// trade frame to the test as the message id and the body parsed into the
// message type the test expects.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "TradeFrame.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/LinkPort.h"

class CAcceptingLinkPort : public CLinkPort {
 public:
  int InitNet(uint32_t, int, CDateTrans*) override { return 1; }
  void AddNetAddr(uint32_t, const char*, int) override {}
  int LinkNet(uint32_t) override { return 1; }
  int UnLink(uint32_t) override { return 1; }
  int UnLinkAll() override { return 1; }
  int ResetLink(uint32_t) override { return 1; }
  int SendData(uint32_t, const uint8_t*, uint32_t) override { return 0; }
};

// A hub for the session whose requests all go out, to nowhere.
inline std::unique_ptr<CClientComm> AcceptAllFrames(CDataProcess& session) {
  return std::make_unique<CClientComm>(&session, std::make_unique<CAcceptingLinkPort>());
}

template <class Message>
class CTradeFrameRecorder : public CAcceptingLinkPort {
 public:
  using Sent = std::vector<std::pair<int, Message>>;
  explicit CTradeFrameRecorder(Sent& sent) : m_sent(sent) {}
  int SendData(uint32_t linkId, const uint8_t* data, uint32_t len) override {
    if (linkId != E_LinkId_Trade) return 0;
    const std::optional<stuTradeFrame> frame = ReadTradeFrame(data, len);
    if (!frame) return 0;
    Message body;
    body.ParsePartialFromArray(frame->pBody, static_cast<int>(frame->nBodySize));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sent.emplace_back(frame->iMsgId, std::move(body));
    return 0;
  }

 private:
  std::mutex m_mutex;
  Sent& m_sent;
};

// A hub over the recorder for the session: its requests land in sent.
template <class Message>
std::unique_ptr<CClientComm> RecordTradeFrames(CDataProcess& session,
                                               typename CTradeFrameRecorder<Message>::Sent& sent) {
  return std::make_unique<CClientComm>(&session,
                                       std::make_unique<CTradeFrameRecorder<Message>>(sent));
}
