/*
 * Applies trade answers to the session. HandleOwnAnswer switches on the message id, decodes the
 * body, refills lists and raises signals; orders go on to OnOrderAnswer and bank business to
 * OnBankAnswer. Results for the caller come back through text and numbers, while pushed order and
 * bank results go to the shell as notifications. Lists and flags are changed under m_csData in
 * short scopes that end before rows are added, boxes shown or requests sent.
 */
#include <cstdio>
#include <string>

#include "TradeFrame.h"
#include "TradeMsgId.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "session/DataProcess.h"
#include "session/MarketStores.h"
#include "session/WireRecords.h"
#include "base/Gbk.h"

using namespace QX::TRADE::OUTSTRUCT_PROTO;

namespace {
// Both ids are cut to their low 32 bits and reread as signed. The short texts become UTF-8, but
// ssContent is copied as received, so code using it must not assume that it was converted here.
stuUserNotice ConvertNotice(const OutUserNotice& notice) {
  stuUserNotice row;
  row.iNoticeId = static_cast<int32_t>(static_cast<uint32_t>(notice.inoticeid()));
  row.ssCda = base::GbkToUtf8(notice.sscda());
  row.eNoticetype = static_cast<char>(notice.enoticetype());
  row.ssTitle = base::GbkToUtf8(notice.sstitle());
  row.ssContent = notice.sscontent();
  row.ssValidate = base::GbkToUtf8(notice.ssvalidate());
  row.iCreatorid = static_cast<int32_t>(static_cast<uint32_t>(notice.icreatorid()));
  row.ssPublisher = base::GbkToUtf8(notice.sspublisher());
  row.eEssystem = static_cast<char>(notice.eessystem());
  row.eNoticeStatus = static_cast<char>(notice.enoticestatus());
  return row;
}

// The format must hold exactly one %lld. snprintf cuts anything beyond 127 bytes; the longest
// format used here takes 54 bytes of UTF-8 text plus at most 20 for the number.
std::string Format(const char* format, long long value) {
  char buffer[128];
  std::snprintf(buffer, sizeof(buffer), format, value);
  return buffer;
}
}  // namespace

void CDataProcess::HandleOwnAnswer(const stuTradeFrame& frame, std::string& text, std::vector<int64_t>& numbers) {
  int dummyClose = 0, dummyOther = 0;
  switch (frame.iMsgId) {
    case E_Msg_HisOrder_Res: {
      OutGetHisUserOrderRes answer;
      // Parsed before the list is cleared, so an unreadable answer leaves the earlier history and
      // m_iHisKind as they were.
      if (!ParseTradeBody(frame, answer)) return;
      {
        std::lock_guard<CriticalSection> lock(m_csData);
        m_vecHisOrders.clear();
      }
      for (const OutOrder& order : answer.outorders()) AddOrderRecord(order, 1, dummyClose, dummyOther);
      std::lock_guard<CriticalSection> lock(m_csData);
      // Set last, once the rows are in, so the kind does not announce a list that is still being
      // filled: 1 for orders, 2 for fund flows, 3 for deposits and withdrawals.
      m_iHisKind = 1;
      return;
    }
    case E_Msg_HisFundFlow_Res: {
      OutGetHisUserFundFlowRes answer;
      if (!ParseTradeBody(frame, answer)) return;
      {
        std::lock_guard<CriticalSection> lock(m_csData);
        m_vecHisFundFlows.clear();
      }
      for (const OutUserFundFlow& flow : answer.outuserfundflows()) AddFundFlow(flow, 1);
      std::lock_guard<CriticalSection> lock(m_csData);
      m_iHisKind = 2;
      return;
    }
    case E_Msg_HisInOutFunds_Res: {
      OutGetHisUserInOutFundsRes answer;
      if (!ParseTradeBody(frame, answer)) return;
      {
        std::lock_guard<CriticalSection> lock(m_csData);
        m_vecHisInOutFunds.clear();
      }
      char kind = 0, status = 0;
      std::string url;
      for (const OutInOutFund& row : answer.outinoutfunds()) AddInOutFund(row, 1, kind, status, url);
      std::lock_guard<CriticalSection> lock(m_csData);
      m_iHisKind = 3;
      return;
    }
    case E_Msg_HisReport_Res: {
      // The report body is read straight from its bytes by its own parser, not through
      // ParseTradeBody.
      const stuHisReport report = ParseHisReport(frame.pBody, static_cast<int>(frame.nBodySize));
      if (m_pStores != nullptr) m_pStores->ShowReport(report);
      return;
    }
    case E_Msg_Login_Res:
      OnLoginAnswer(frame);
      return;
    case 60004: {
      std::lock_guard<CriticalSection> lock(m_csData);
      m_iForcedOut = 1;
      m_iLoginError = 1;
      return;
    }
    // Sets the flags of 60004 plus m_iMustRelogin, under one lock so that a reader holding it sees
    // them together.
    case 60008: {
      std::lock_guard<CriticalSection> lock(m_csData);
      m_iMustRelogin = 1;
      m_iForcedOut = 1;
      m_iLoginError = 1;
      return;
    }
    case E_Msg_NewOrder_Res:
    case E_Msg_ChangeOrder_Res:
    case E_Msg_CancelOrder_Res:
    case 80034:
    case E_Msg_ProxyNewOrder_Res:
      OnOrderAnswer(frame, numbers);
      return;
    case E_Msg_InOutFundsApply_Res:
    case 80035:
      OnBankAnswer(frame, text);
      return;
    case E_Msg_UserFund_Res: {
      OutGetUserFundRes answer;
      if (!ParseTradeBody(frame, answer)) return;
      // The fund answer is the one place here that passes 1 for customerLevels; the order, bank
      // and member position answers pass 0.
      ApplyUserFund(answer.outuserfund(), 1);
      std::vector<stuUserChannel> channels;
      for (const OutUserChannel& channel : answer.outuserchannels()) channels.push_back(ConvertUserChannel(channel));
      ReplaceBankChannels(0, std::move(channels));
      return;
    }
    case E_Msg_FundFlow_Res: {
      OutGetUserFundFlowRes answer;
      if (ParseTradeBody(frame, answer)) {
        {
          std::lock_guard<CriticalSection> lock(m_csData);
          m_vecFundFlows.clear();
        }
        for (const OutUserFundFlow& flow : answer.outuserfundflows()) AddFundFlow(flow, 0);
      }
      std::lock_guard<CriticalSection> lock(m_csData);
      // Cleared even when the body could not be parsed, so a bad answer also ends the dirty state,
      // with the old rows still in place.
      m_iFundFlowDirty = 0;
      return;
    }
    case E_Msg_Goods_Res: {
      OutGetGoodsRes answer;
      if (ParseTradeBody(frame, answer)) {
        // Clear, add, then raise once: watchers are woken after the whole list is in, not for each
        // goods row.
        ClearCodeInfo();
        for (const OutGoods& goods : answer.outgoods()) AddGoods(goods);
        m_goodsWatch.RaiseAll();
      }
      bool askBoard;
      {
        // The stage moves only when the market right is exactly OTC, not merely when the bit is
        // set, and it moves even if the body failed to parse.
        std::lock_guard<CriticalSection> lock(m_csData);
        // Goods answers that follow a push must not carry the stage past its end.
        if (m_iMarketRight == MARKET_RIGHT_OTC && m_iLoginStage < LOGIN_STAGE_NO_QUOTE) ++m_iLoginStage;
        askBoard = m_bBoardAwaitsGoods && !m_mapCodeInfo.empty();
      }
      // Called after the lock is released because RequestBoardData takes m_csData itself. Finding
      // goods, it resets m_bBoardAwaitsGoods, so the next goods answer does not ask again.
      if (askBoard) RequestBoardData();
      return;
    }
    case E_Msg_UserOrder_Res:
    case E_Msg_ProxyOrder_Res: {
      // Cleared before parsing, the reverse of the history cases: an unreadable answer leaves no
      // current orders.
      ClearCurrentOrders();
      OutGetUserOrderRes answer;
      if (!ParseTradeBody(frame, answer)) return;
      for (const OutOrder& order : answer.outorders()) AddOrderRecord(order, 0, dummyClose, dummyOther);
      return;
    }
    case E_Msg_NoticeTitle_Res: {
      OutGetUserNoticeTitleRes answer;
      if (ParseTradeBody(frame, answer)) {
        {
          std::lock_guard<CriticalSection> lock(m_csData);
          m_vecNoticeTitles.clear();
        }
        for (const OutUserNotice& notice : answer.outusernotices()) AddNoticeTitle(ConvertNotice(notice));
      }
      std::lock_guard<CriticalSection> lock(m_csData);
      m_iNoticeDirty = 0;
      return;
    }
    case E_Msg_Notice_Res:
    case 80033: {
      {
        std::lock_guard<CriticalSection> lock(m_csData);
        if ((m_iMarketRight & MARKET_RIGHT_OTC) == 0) return;
      }
      OutUserNotice notice;
      if (ParseTradeBody(frame, notice)) ShowNotice(ConvertNotice(notice));
      return;
    }
    case E_Msg_ModifyPwd_Res: {
      {
        std::lock_guard<CriticalSection> lock(m_csData);
        if (!m_strOldPwdDigest.empty()) m_strPwdDigest = m_strOldPwdDigest;
      }
      // Shown with the lock released, so a box that waits for the user does not block other
      // threads on m_csData.
      ShowBox("密码修改成功！");
      return;
    }
    case E_Msg_InOutFunds_Res: {
      OutGetUserInOutFundsRes answer;
      if (ParseTradeBody(frame, answer)) {
        {
          std::lock_guard<CriticalSection> lock(m_csData);
          m_vecInOutFunds.clear();
        }
        char kind = 0, status = 0;
        std::string url;
        for (const OutInOutFund& row : answer.outinoutfunds()) AddInOutFund(row, 0, kind, status, url);
      }
      std::lock_guard<CriticalSection> lock(m_csData);
      m_iInOutDirty = 0;
      return;
    }
    case E_Msg_MemberPosition_Res: {
      OutMontorMemberPositionRes answer;
      if (!ParseTradeBody(frame, answer)) return;
      {
        std::lock_guard<CriticalSection> lock(m_csData);
        m_vecMemberPositions.clear();
      }
      for (const OutGoodsPosition& position : answer.symbolpositions()) AddMemberPosition(position);
      // Only the first fund row is used. The size test is needed because index 0 of an empty
      // repeated field is out of range.
      if (answer.outuserfunds_size() > 0) ApplyUserFund(answer.outuserfunds(0), 0);
      return;
    }
    case E_Msg_AllowFunds_Res: {
      OutAllowFundsRes answer;
      if (!ParseTradeBody(frame, answer)) return;
      {
        std::lock_guard<CriticalSection> lock(m_csData);
        m_iAllowFunds = answer.iallowoutfunds();
        m_iAllowFundsRecv = 1;
      }
      // Raised after the value and its received flag are stored, so a woken waiter finds both.
      m_allowFundsSignal.Raise();
      return;
    }
    // This message and 80046 only trigger a new request; the data arrives later as an ordinary
    // answer through this same switch.
    case 80045:
      RequestFund();
      return;
    case 80046:
      RequestGoods();
      return;
    case E_Msg_PCUserRegister_Res:
      text = "注册成功！";
      return;
    case E_Msg_CheckUserAccount_Res:
      text = "账户可用！";
      return;
    case E_Msg_ZXBankFunds_Res: {
      OutQueryZXBankFundsRes answer;
      if (!ParseTradeBody(frame, answer)) return;
      {
        std::lock_guard<CriticalSection> lock(m_csData);
        // Fills the same members as E_Msg_AllowFunds_Res, so a waiter on the signal is served by
        // either answer.
        m_iAllowFunds = answer.ifunds();
        m_iAllowFundsRecv = 1;
      }
      m_allowFundsSignal.Raise();
      if (!answer.szurl().empty()) OpenUrl(base::GbkToUtf8(answer.szurl()));
      return;
    }
    case E_Msg_ShortMessage_Res:
      if (m_pShell != nullptr) m_pShell->AddNotifyMsgTask("短信验证码已发送,请注意查收.", 0x42, "提示", 5000, 300, 150);
      return;
    default:
      return;
  }
}

// Files the funds, flows and orders of the answer, then decides where its message goes: a
// notification for 80034, m_strOrderResult for a result to be picked up later, or a box at once.
// Order numbers other than 0 are appended to numbers, even when no message follows.
void CDataProcess::OnOrderAnswer(const stuTradeFrame& frame, std::vector<int64_t>& numbers) {
  const int id = frame.iMsgId;
  {
    std::lock_guard<CriticalSection> lock(m_csData);
    // Emptied before parsing, so a result left from an earlier order cannot pass for this one.
    m_strOrderResult.clear();
  }
  OutNewOrderRes answer;
  if (!ParseTradeBody(frame, answer)) return;
  ApplyUserFund(answer.outuserfund(), 0);
  for (const OutUserFundFlow& flow : answer.outuserfundflows()) AddFundFlow(flow, 0);

  int showDirectly = 1, closeSeen = 0, closeByOther = 0;
  int64_t last = 0;
  for (const OutOrder& order : answer.outorders()) {
    last = id == E_Msg_CancelOrder_Res ? RemovePendingOrder(order) : AddOrderRecord(order, 0, closeSeen, closeByOther);
    if (last != 0) numbers.push_back(last);
    // One order handled while closeSeen is still 0 rules out the direct box. Cancelling does not
    // touch closeSeen, so the cancel text ends up in m_strOrderResult.
    if (closeSeen == 0) showDirectly = 0;
  }
  if (id == E_Msg_ProxyNewOrder_Res) showDirectly = 0;
  // Tests the number of the last order alone; an answer without orders leaves it at 0 and stops
  // here.
  if (last <= 0) return;
  if (id == 80034) {
    if (m_pShell != nullptr)
      m_pShell->AddNotifyMsgTask(Format("提示信息！\n你有一个限价单成交!\n单号：%lld", static_cast<long long>(last)), 0x42, "提示", 5000, 300,
                                 200);
    return;
  }
  std::string text;
  if (id == E_Msg_CancelOrder_Res) {
    text = Format("撤销成功!单号：%lld", static_cast<long long>(last));
  } else if (id == E_Msg_ChangeOrder_Res) {
    text = Format("修改成功!单号：%lld", static_cast<long long>(last));
  } else if (closeByOther == 0) {
    // Numbers 101 and 102 give "订单成功!单号：101 102 ". With closeByOther set this branch is skipped
    // and the text stays empty.
    for (int64_t number : numbers) text += Format("%lld ", static_cast<long long>(number));
    if (!text.empty()) text = "订单成功!单号：" + text;
  }
  bool closeDialogOpen;
  {
    std::lock_guard<CriticalSection> lock(m_csData);
    // The test and the store share one lock, so the result is kept for the same dialog state that
    // was checked. An empty text is stored too.
    closeDialogOpen = m_pCloseRecv != nullptr;
    if (showDirectly == 0 || closeDialogOpen) {
      m_strOrderResult = text;
      return;
    }
  }
  if (!text.empty()) ShowBox(text);
}

// Serves both the answer to an application and the pushed result 80035. The first replies through
// text or by opening a URL, the second through a notification; a pushed body that cannot be parsed
// is dropped silently.
void CDataProcess::OnBankAnswer(const stuTradeFrame& frame, std::string& text) {
  const bool pushed = frame.iMsgId == 80035;
  OutInOutFundsApplyRes answer;  // the pushed result has the same fields
  if (!ParseTradeBody(frame, answer)) {
    if (!pushed) text = "银行业务申请失败！";
    return;
  }
  {
    std::lock_guard<CriticalSection> lock(m_csData);
    // Emptied before the rows and funds are applied and read back afterwards, so an old bank
    // message does not get into this result.
    m_strBankMsg.clear();
  }
  char kind = 0, status = 0;
  std::string url;
  // Fills kind, status and url from the row. If it leaves them at their defaults, the wording
  // falls back to "银行" and "已受理".
  const int serial = AddInOutFund(answer.outinoutfunds(), 0, kind, status, url);
  ApplyUserFund(answer.outuserfund(), 0);
  for (const OutUserFundFlow& flow : answer.outuserfundflows()) AddFundFlow(flow, 0);

  std::string kindText;
  switch (kind) {
    case '1': kindText = "签约"; break;
    case '2': kindText = "解约"; break;
    case '3': kindText = m_pShell != nullptr ? m_pShell->GetString("MONEYIN") : std::string(); break;
    case '4': kindText = m_pShell != nullptr ? m_pShell->GetString("MONEYOUT") : std::string(); break;
    default: kindText = "银行"; break;
  }
  const char* statusText = status == '1' ? "已审核" : status == '2' ? "支付完成" : status == '3' ? "作废" : "已受理";
  std::string bankMsg;
  {
    std::lock_guard<CriticalSection> lock(m_csData);
    bankMsg = m_strBankMsg;
  }
  if (!pushed) {
    // A URL takes the place of the message, so text stays as the caller passed it. Without one,
    // kind '1' and status '1' read "签约业务申请已审核", followed by the bank message on a new line.
    if (!url.empty())
      OpenUrl(url);
    else
      text = kindText + "业务申请" + statusText + "\n" + bankMsg;
    return;
  }
  const std::string notice = "提示信息！\n你的" + kindText + "业务" + statusText + "!\n流水号：" +
                             std::to_string(serial) + "\n" + bankMsg;
  if (m_pShell != nullptr) m_pShell->AddNotifyMsgTask(notice, 0x42, "提示", 5000, 300, 200);
}
