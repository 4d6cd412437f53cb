/*
 * Takes one trade answer off the wire and passes its outcome to the parts of the client that wait
 * for it. The error code decides first: an error becomes text, while a success goes to a market
 * store or to HandleOwnAnswer. History answers and 60004 then leave early; the others may record
 * an order answer, queue text and append a reply for the main receiver. m_csData guards the shared
 * results and receiver pointers, m_csMsgList the texts in view, and TradeMessage holds neither
 * while it opens a box or adds a task.
 */
#include <string>

#include "TradeFrame.h"
#include "TradeMsgId.h"
#include "base/Trace.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/MarketStores.h"

namespace {
bool IsStoreId(int id) {
  // Both ends belong to each range and the gaps do not: 199998 is a store id, 199999 and 200000
  // are not.
  return (id >= 100001 && id <= 199998) || (id >= 200001 && id <= 299998) || (id >= 500001 && id <= 599998);
}

bool IsOrderAnswer(int id) {
  return id == E_Msg_NewOrder_Res || id == E_Msg_ChangeOrder_Res || id == E_Msg_CancelOrder_Res || id == 80034 ||
         id == E_Msg_ProxyNewOrder_Res;
}
}  // namespace

void CDataProcess::ShowBox(const std::string& text) {
  if (m_pShell == nullptr) return;
  {
    // The same text on screen already is counted, not shown again.
    std::lock_guard<CriticalSection> lock(m_csMsgList);
    if (!m_setMsgInView.insert(text).second) {
      ++m_nMsgDropped;
      return;
    }
  }
  // Runs with the lock released, so another thread bringing the same text can count it and leave
  // while this call lasts. The erase below lets the text be shown again.
  m_pShell->MessageBox(text, "提示", 0, 370, 200);
  std::lock_guard<CriticalSection> lock(m_csMsgList);
  m_setMsgInView.erase(text);
}

void CDataProcess::SetLoginError() {
  std::lock_guard<CriticalSection> lock(m_csData);
  m_iLoginError = 1;
}

void CDataProcess::TradeMessage(const uint8_t* packet, std::size_t length) {
  // A frame shorter than its heads, of another type or claiming more bytes
  // than arrived is no trade frame.
  const std::optional<stuTradeFrame> frame = ReadTradeFrame(packet, length);
  if (!frame) return;
  const int id = frame->iMsgId;
  const int error = frame->iErrorCode;
  base::OutputDebugString("CDataProcess::TradeMessage==>>>" + std::to_string(id) + "," + std::to_string(error) +
                          "\r\n");
  std::string text;
  std::vector<int64_t> numbers;
  if (error != 0) {
    if (id == E_Msg_Login_Res && m_pComm != nullptr) m_pComm->UnLinkAll();
    text = FormatErrorText(error) + "-[" + std::to_string(id) + "]";
    // A store's error is boxed at once; clearing the text keeps it from being queued a second time
    // below.
    if (IsStoreId(id)) {
      ShowBox(text);
      text.clear();
    }
  } else {
    switch (RouteTradeMsg(id)) {
      case E_TradeRoute_ListingStore:
        if (m_pStores != nullptr) m_pStores->OnListingTradeMessage(packet, length);
        return;
      case E_TradeRoute_IssueStore:
        if (m_pStores != nullptr) m_pStores->OnIssueTradeMessage(packet, length);
        return;
      case E_TradeRoute_Session:
        break;
    }
    HandleOwnAnswer(*frame, text, numbers);
  }

  if (id == E_Msg_HisOrder_Res || id == E_Msg_HisFundFlow_Res || id == E_Msg_HisInOutFunds_Res) {
    CTaskReceiver* history;
    {
      std::lock_guard<CriticalSection> lock(m_csData);
      history = m_pHistoryRecv;
    }
    // The lock above must be released by now, because SetLoginError takes m_csData itself.
    if (error != 0) SetLoginError();
    if (history != nullptr && m_pShell != nullptr) m_pShell->AddHistoryTask(0, 56, 7, 7, "hismsg", "", history);
    return;
  }
  if (id == 60004) {
    if (!text.empty()) {
      QueueText(text);
      SetLoginError();
    } else if (error != 0) {
      SetLoginError();
    }
    return;
  }
  if (IsOrderAnswer(id)) {
    std::string result;
    stuOrderAnswer answer;
    {
      std::lock_guard<CriticalSection> lock(m_csData);
      m_iOrderResult = error != 0 ? ORDER_RESULT_REFUSED : ORDER_RESULT_ACCEPTED;
      int32_t nextSerial = 0;
      // Incremented before it is copied: a refusal at serial 7 leaves 8 both in m_iOrderSerial and
      // in the answer. An accepted order carries 0.
      if (error != 0 && m_pComm != nullptr) nextSerial = ++m_pComm->m_iOrderSerial;
      answer = stuOrderAnswer{m_iOrderResult, m_strOrderResult, nextSerial};
      const bool dialogOpen = m_pOrderRecv != nullptr || m_pLimitRecv != nullptr || m_pChangeOrderRecv != nullptr ||
                              m_pChangeLimitRecv != nullptr || m_pCloseRecv != nullptr;
      if ((m_strType == "1" || m_iOrderDlg != 0) && !dialogOpen) result = m_strOrderResult;
    }
    // The waiting dialog gets the answer on its own thread.
    if (frame->iOrderSerial != 0) m_orderAnswers.Record(frame->iOrderSerial, answer);
    if (!result.empty()) QueueText(result);
  } else if (!text.empty()) {
    QueueText(text);
  }
  // Raised only once the text is queued: whoever sees the flag finds the text.
  if (error != 0) SetLoginError();

  CTaskReceiver* main = nullptr;
  {
    std::lock_guard<CriticalSection> lock(m_csData);
    // A false return leaves main null, so no task is added for this reply.
    if (AppendReply(stuReply{id, std::move(numbers)})) main = m_pMainRecv;
  }
  if (main != nullptr && m_pShell != nullptr) m_pShell->AddActionTask(0, 51, 8, 8, "trademsg", "", main);
}
