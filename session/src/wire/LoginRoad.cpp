/*
 * Carries a log-in from the stored account to a usable session over two links. SendLogin posts the
 * credentials on the trade link, and OnLoginAnswer stores the user and the market rights, then
 * opens the quote link unless GP is the sole right. OnQuoteConnect logs in on that link, and
 * OnQuoteLoginAnswer completes the stage for users with the SL right. The session fields are
 * shared under m_csData, and the lock is released before anything is sent, signalled or queued.
 */
#include <ctime>

#include "TradeFrame.h"
#include "TradeMsgId.h"
#include "base/LittleEndian.h"
#include "base/Trace.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/MarketStores.h"
#include "session/TradeLinkSignal.h"
#include "session/QuoteLogin.h"
#include "base/Gbk.h"

using namespace QX::TRADE::OUTSTRUCT_PROTO;

namespace {
constexpr const char* kClientVersion = "1.0.0.1";

// Type "0" is a member whatever typeD holds, while type "1" is one only together with typeD "0".
// So "1" with "1" logs in as a customer, without the proxy fields.
bool IsMemberLogin(const std::string& type, const std::string& typeD) {
  return type == "0" || (type == "1" && typeD == "0");
}
}  // namespace

void CDataProcess::SendLogin() {
  OutLoginReq request;
  {
    // The account, digests and types are read under one lock, so a request cannot mix the data of
    // two accounts.
    std::lock_guard<CriticalSection> lock(m_csData);
    request.set_szuseraccount(base::Utf8ToGbk(m_strAccount));
    request.set_szloginpwd(m_strPwdDigest);
    const bool member = IsMemberLogin(m_strType, m_strTypeD);
    if (member) {
      request.set_szproxyuseraccount(base::Utf8ToGbk(m_strProxyAccount));
      request.set_szproxyloginpwd(m_strProxyPwdDigest);
    }
    request.set_eusertype(member ? E_UserType_Manger : E_UserType_Customer);
  }
  request.set_elogintype(E_LoginType_PC);
  request.set_szversion(kClientVersion);
  const std::vector<uint8_t> frame = BuildTradeFrame(E_Msg_Login_Req, 0, &request);
  // An empty frame is not sent, yet the trade tick is stamped either way.
  if (m_pComm != nullptr && !frame.empty()) m_pComm->SendData(E_LinkId_Trade, frame);
  StampTradeTick();
}

void CDataProcess::OnLoginAnswer(const stuTradeFrame& frame) {
  OutLoginRes answer;
  // An unreadable answer leaves the log-in state and stage as they were.
  if (!ParseTradeBody(frame, answer)) return;
  if (answer.eloginstauts() != E_LoginStauts_Success) {
    CTaskReceiver* loginRecv;
    {
      std::lock_guard<CriticalSection> lock(m_csData);
      m_iLogined = 0;
      m_iLoginStage = LOGIN_STAGE_NONE;
      m_iTradeLinkDown = 1;
      m_iRefresh = 1;
      loginRecv = m_pLoginRecv;
    }
    TradeLinkSignal().Raise();
    QueueMessage("登录错误!", loginRecv);
    SetLoginError();
    return;
  }
  if (m_pStores != nullptr) m_pStores->SetQuoteMode(false);
  const std::string rightText = base::GbkToUtf8(answer.szmarketright());
  base::OutputDebugString("权限:" + rightText + "\r\n");
  int rights;
  {
    std::lock_guard<CriticalSection> lock(m_csData);
    // The id is cut to its low 32 bits and read as signed, so 4294967295 is kept as "-1".
    m_strUserId = std::to_string(static_cast<int32_t>(static_cast<uint32_t>(answer.iuid())));
    m_iMemberId = answer.imemberid();
    m_strAccount = base::GbkToUtf8(answer.szuseraccount());
    m_strUserName = base::GbkToUtf8(answer.szusername());
    m_strRuleGroupName = base::GbkToUtf8(answer.szrulegroupname());
    // One clock reading serves both fields below, so without a server time the log-in time and its
    // local base are equal.
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    m_iLoginTm = answer.ilogintime() > 0 ? answer.ilogintime() : now;
    m_iLocalTmBg = now;
    m_iMarketRight = ParseMarketRight(rightText);
    m_iUserType = answer.eusertype();
    // This user type gets the SL right alone, whatever the rights text said.
    if (m_iUserType == E_UserType_JIAOYIYUAN) {
      m_iMoneyPower = answer.imoneypower();
      m_iMarketRight = MARKET_RIGHT_SL;
    } else {
      // Stored as the character '1', not as the number 1.
      m_iMoneyPower = '1';
    }
    m_iResetLoginPwd = IsTextOne(answer.szrepwd());
    m_iResetPhonePwd = IsTextOne(answer.szphonerepwd());
    m_iLogined = 1;
    m_iTradeLinkDown = 0;
    m_iRefresh = 1;
    m_iLoginError = 0;
    rights = m_iMarketRight;
  }
  TradeLinkSignal().Raise();
  // The stage is published once the follow-up queries are on their way, so
  // whoever sees the log-in end also finds them sent.
  int stage = LOGIN_STAGE_LOGGED_IN;
  // The first match decides. OTC sends the follow-up queries and ends logged in, GP without OTC
  // needs no quotes, and SL alone stays pending until the quote log-in is answered.
  if (rights & MARKET_RIGHT_OTC)
    RequestAfterLogin();
  else if (rights & MARKET_RIGHT_GP)
    stage = LOGIN_STAGE_NO_QUOTE;
  else if (rights & MARKET_RIGHT_SL)
    stage = LOGIN_STAGE_SL_PENDING;
  {
    std::lock_guard<CriticalSection> lock(m_csData);
    m_iLoginStage = stage;
    // This tests equality, not a bit: GP by itself opens no quote link, so its quote log-in counts
    // as done at once. GP together with SL still connects below.
    if (rights == MARKET_RIGHT_GP) m_iQuoteLogined = 1;
  }
  if (rights != MARKET_RIGHT_GP && m_pComm != nullptr) m_pComm->ConnectQuoteLink();
}

void CDataProcess::OnQuoteConnect() {
  const bool quoteOnly = m_pStores != nullptr && m_pStores->IsQuoteMode();
  int rights;
  std::string user, password;
  {
    std::lock_guard<CriticalSection> lock(m_csData);
    // In quote mode the SL right and the clock base are set here rather than taken from a trade
    // log-in answer. They must be in place before the rights are read below.
    if (quoteOnly) {
      m_iMarketRight = MARKET_RIGHT_SL;
      m_iLoginTm = m_iLocalTmBg = static_cast<int64_t>(std::time(nullptr));
    }
    rights = m_iMarketRight;
    user = m_strQuoteUser;
    password = m_strQuotePwd;
  }
  if (m_pComm != nullptr) {
    // Rights can combine, so a user with OTC and SL sends both log-in packets on the same link.
    if (rights & (MARKET_RIGHT_OTC | MARKET_RIGHT_GP))
      m_pComm->SendData(E_LinkId_Quote, BuildQuoteLoginPacket('6', user, password));
    if (rights & MARKET_RIGHT_SL)
      m_pComm->SendData(E_LinkId_Quote, BuildQuoteLoginPacket('7', user, password));
  }
  {
    std::lock_guard<CriticalSection> lock(m_csData);
    m_iQuoteLinkDown = 0;
    m_iRefresh = 1;
  }
  StampQuoteTick();
}

void CDataProcess::OnQuoteLoginAnswer(const uint8_t* packet, std::size_t length) {
  // Four length bytes and one type byte are the least that can be read below.
  if (packet == nullptr || length < 5) return;
  const uint32_t bodyLength = base::le::Load32(packet);
  // The flags that end the log-in are raised after the board request is on
  // its way, so whoever sees them finds the request sent.
  if (packet[4] == '7') {
    {
      // Received unless a request goes out now; the request marks it pending.
      std::lock_guard<CriticalSection> lock(m_csData);
      m_iBoardRecv = 1;
    }
    RequestBoardData();
    std::lock_guard<CriticalSection> lock(m_csData);
    m_iQuoteLogined = 1;
    if (m_iMarketRight & MARKET_RIGHT_SL) m_iLoginStage = LOGIN_STAGE_LOGGED_IN;
    return;
  }
  if (packet[4] != '8') return;
  if (m_pStores != nullptr) m_pStores->RequestBoard();
  {
    std::lock_guard<CriticalSection> lock(m_csData);
    m_iQuoteLogined = 1;
    if (m_iMarketRight & MARKET_RIGHT_SL) {
      m_iLoginStage = LOGIN_STAGE_LOGGED_IN;
      int64_t serverTime = 0;
      // The length counts the body without the type byte, so a packet with a time has 4 + 1 + 8 =
      // 13 bytes and the time starts at offset 5. Any other size leaves 0, and the local clock is
      // used.
      if (bodyLength == 8 && length >= 13) serverTime = static_cast<int64_t>(base::le::Load64(packet + 5));
      m_iLocalTmBg = static_cast<int64_t>(std::time(nullptr));
      m_iLoginTm = serverTime > 0 ? serverTime : m_iLocalTmBg;
      base::OutputDebugString("EReadMessage 8 :m_iLoginTm:" + std::to_string(m_iLoginTm) +
                              " m_iLocalTmBg:" + std::to_string(m_iLocalTmBg) + " \r\n");
    }
    m_iBoardRecv = 1;
  }
}

void CDataProcess::QueueText(const std::string& text) {
  CTaskReceiver* receiver;
  {
    std::lock_guard<CriticalSection> lock(m_csData);
    // Before the main window exists the log-in dialog is the one that shows texts.
    receiver = m_pMainRecv != nullptr ? m_pMainRecv : m_pLoginRecv;
  }
  QueueMessage(text, receiver);
}
