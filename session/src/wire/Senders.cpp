/*
 * Sends the client's requests over two links, trade frames on E_LinkId_Trade and quote packets on
 * E_LinkId_Quote. Session requests pass through SendSessionRequest, which adds the session's user
 * id and records the tick, then SendTrade, which builds the frame and hands it to m_pComm. Session
 * data is read under m_csData and ticks are written under m_csTick; both locks are released before
 * anything is sent. With no m_pComm the result is NoLink.
 */
#include "TradeFrame.h"
#include "TradeMsgId.h"
#include "base/TickCount.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/QuoteLogin.h"

using namespace QX::TRADE::OUTSTRUCT_PROTO;

// Copies the text under the lock and parses it outside. The cast keeps the low 32 bits and rereads
// them as signed, so a parsed 4294967295 comes out as -1.
int64_t CDataProcess::SessionUserId() {
  std::string text;
  {
    std::lock_guard<CriticalSection> lock(m_csData);
    text = m_strUserId;
  }
  // The session's own senders carry the id as a signed 32-bit number.
  return static_cast<int32_t>(static_cast<uint32_t>(ParseTradeUserId(text)));
}

void CDataProcess::StampTradeTick() {
  std::lock_guard<CriticalSection> lock(m_csTick);
  m_dwTradeReqTick = base::GetTickCount();
}

void CDataProcess::StampQuoteTick() {
  std::lock_guard<CriticalSection> lock(m_csTick);
  m_dwQuoteReqTick = base::GetTickCount();
}

// Zero stands for a link that is not down, so a reader must test for it before working out an
// elapsed time.
void CDataProcess::StampLinkTick(bool down) {
  std::lock_guard<CriticalSection> lock(m_csTick);
  m_dwLinkTick = down ? base::GetTickCount() : 0;
}

// Returns the parsed id without the 32-bit cast of SessionUserId, so the two differ for ids above
// 2147483647.
int64_t CDataProcess::StoreUserId() {
  std::lock_guard<CriticalSection> lock(m_csData);
  return ParseTradeUserId(m_strUserId);
}

E_SendResult CDataProcess::SendTrade(int msgId, int64_t headUserId,
                                     const google::protobuf::MessageLite* body, int32_t serial) {
  if (m_pComm == nullptr) return E_SendResult::NoLink;
  return m_pComm->SendData(E_LinkId_Trade, BuildTradeFrame(msgId, headUserId, body, serial));
}

// The tick is stamped after the attempt whatever its result, so a NoLink moves m_dwTradeReqTick
// too.
E_SendResult CDataProcess::SendSessionRequest(int msgId, const google::protobuf::MessageLite* body,
                                              int32_t serial) {
  const E_SendResult result = SendTrade(msgId, SessionUserId(), body, serial);
  StampTradeTick();
  return result;
}

E_SendResult CDataProcess::RequestGoods() { return SendSessionRequest(E_Msg_Goods_Req); }
E_SendResult CDataProcess::RequestFund() { return SendSessionRequest(E_Msg_UserFund_Req); }
E_SendResult CDataProcess::RequestFundFlow() { return SendSessionRequest(E_Msg_FundFlow_Req); }
E_SendResult CDataProcess::RequestNoticeTitles() {
  return SendSessionRequest(E_Msg_NoticeTitle_Req);
}
E_SendResult CDataProcess::RequestMemberPositions() {
  return SendSessionRequest(E_Msg_MemberPosition_Req);
}

// Without the OTC bit nothing goes out, yet the result is Sent, so callers take the skipped
// request for a success.
E_SendResult CDataProcess::RequestInOutFunds() {
  {
    std::lock_guard<CriticalSection> lock(m_csData);
    if ((m_iMarketRight & MARKET_RIGHT_OTC) == 0) return E_SendResult::Sent;
  }
  return SendSessionRequest(E_Msg_InOutFunds_Req);
}

E_SendResult CDataProcess::RequestNoticeText(int64_t noticeId) {
  OutGetUserNoticeReq request;
  request.set_inoticeid(noticeId);
  return SendSessionRequest(E_Msg_Notice_Req, &request);
}

E_SendResult CDataProcess::RequestAfterLogin() {
  bool member;
  int64_t memberId;
  {
    // Type and member id are read under one lock so that both belong to the same login state.
    std::lock_guard<CriticalSection> lock(m_csData);
    member = m_strType != "1";
    memberId = m_iMemberId;
  }
  E_SendResult results[3];
  results[0] = SendSessionRequest(E_Msg_Goods_Req);
  // The member position answer brings a fund row with it, which HandleOwnAnswer applies, so a
  // member needs no separate fund request.
  results[1] = member ? RequestMemberPositions() : SendSessionRequest(E_Msg_UserFund_Req);
  if (member) {
    OutGetProxyOrderReq request;
    request.set_iuid(memberId);
    results[2] = SendSessionRequest(E_Msg_ProxyOrder_Req, &request);
  } else {
    results[2] = SendSessionRequest(E_Msg_UserOrder_Req);
  }
  // All three requests have been tried by now; the first failure is reported. Sent, NoLink, Sent
  // gives NoLink.
  for (E_SendResult result : results)
    if (!IsSent(result)) return result;
  return E_SendResult::Sent;
}

E_SendResult CDataProcess::SendQuotePacket(const std::vector<uint8_t>& packet) {
  return m_pComm != nullptr ? m_pComm->SendData(E_LinkId_Quote, packet) : E_SendResult::NoLink;
}

E_SendResult CDataProcess::SendQuoteRequest(char type, const uint8_t* payload, int length) {
  // A negative length must stop here: the cast below would turn -1 into 4294967295.
  if (payload == nullptr || length < 0) return E_SendResult::NotBuilt;
  // The spot chart's packets are framed as the issue market's, never compressed.
  return SendQuotePacket(BuildSlQuoteRequest(type, payload, static_cast<uint32_t>(length), false));
}

// Works as a pair with the goods answer in HandleOwnAnswer, which calls this again once
// m_bBoardAwaitsGoods is set and goods have arrived.
E_SendResult CDataProcess::RequestBoardData() {
  {
    std::lock_guard<CriticalSection> lock(m_csData);
    // Without goods there is nothing to ask for yet: the goods answer asks
    // then, or the goods would stay without prices until their first quote.
    m_bBoardAwaitsGoods = m_mapCodeInfo.empty();
    if (m_bBoardAwaitsGoods) return E_SendResult::Sent;
    // Reset before the request leaves, so the reset cannot wipe out what an answer to it records.
    m_iBoardRecv = 0;
  }
  const E_SendResult result = m_pComm != nullptr
                                  ? m_pComm->SendData(E_LinkId_Quote, BuildBoardRequest())
                                  : E_SendResult::NoLink;
  StampQuoteTick();
  return result;
}
