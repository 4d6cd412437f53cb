#include "TradeFrame.h"
#include "TradeMsgId.h"
#include "base/TickCount.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/QuoteLogin.h"

using namespace QX::TRADE::OUTSTRUCT_PROTO;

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

void CDataProcess::SendSessionRequest(int msgId, const google::protobuf::MessageLite* body) {
  const std::vector<uint8_t> frame = BuildTradeFrame(msgId, SessionUserId(), body);
  if (m_pComm != nullptr && !frame.empty()) m_pComm->SendData(E_LinkId_Trade, frame);
  StampTradeTick();
}

void CDataProcess::RequestGoods() { SendSessionRequest(E_Msg_Goods_Req); }
void CDataProcess::RequestFund() { SendSessionRequest(E_Msg_UserFund_Req); }
void CDataProcess::RequestFundFlow() { SendSessionRequest(E_Msg_FundFlow_Req); }
void CDataProcess::RequestNoticeTitles() { SendSessionRequest(E_Msg_NoticeTitle_Req); }
void CDataProcess::RequestMemberPositions() { SendSessionRequest(E_Msg_MemberPosition_Req); }

void CDataProcess::RequestInOutFunds() {
  {
    std::lock_guard<CriticalSection> lock(m_csData);
    if ((m_iMarketRight & MARKET_RIGHT_OTC) == 0) return;
  }
  SendSessionRequest(E_Msg_InOutFunds_Req);
}

void CDataProcess::RequestAfterLogin() {
  bool member;
  int64_t memberId;
  {
    std::lock_guard<CriticalSection> lock(m_csData);
    member = m_strType != "1";
    memberId = m_iMemberId;
  }
  SendSessionRequest(E_Msg_Goods_Req);
  if (member)
    RequestMemberPositions();
  else
    SendSessionRequest(E_Msg_UserFund_Req);
  if (member) {
    OutGetProxyOrderReq request;
    request.set_iuid(memberId);
    SendSessionRequest(E_Msg_ProxyOrder_Req, &request);
  } else {
    SendSessionRequest(E_Msg_UserOrder_Req);
  }
}

void CDataProcess::RequestBoardData() {
  {
    std::lock_guard<CriticalSection> lock(m_csData);
    // Without goods there is nothing to ask for yet: the goods answer asks
    // then, or the goods would stay without prices until their first quote.
    m_bBoardAwaitsGoods = m_mapCodeInfo.empty();
    if (m_bBoardAwaitsGoods) return;
    m_iBoardRecv = 0;
  }
  if (m_pComm != nullptr) m_pComm->SendData(E_LinkId_Quote, BuildBoardRequest());
  StampQuoteTick();
}
