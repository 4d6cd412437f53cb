// The trade session: one process-wide object holding who is logged in, the
// state of the log-in and the links, the spot market's goods, funds and order
// records, the answers and messages the dialogs wait for, the configuration
// switches and the registry of dialog handlers that receive refresh messages.
//
// Locks: m_csData guards every member another thread reads, unless stated;
// m_csMsgList guards m_lstMsg and is never held together with m_csData;
// m_csQuoteApply guards applying quotes to the goods records and the pending
// board snapshot, and is taken before m_csData; m_csTick guards the two request
// ticks. No lock is held while a task is queued or a box is shown.
//
// Sections, the file under session/src that implements each and its lock:
//   messages, order result            DataProcess.cpp          m_csMsgList; m_csData
//   error texts, order prompts        ErrorTexts.cpp, OrderPrompt.cpp   m_csData
//   log-in and quote credentials      LoginCredentials.cpp     m_csData
//   configuration                     SessionConfig.cpp        m_csData
//   goods, OTC rows                   GoodsMap.cpp, OtcQuoteGrid.cpp    m_csData
//   funds                             Funds.cpp                m_csData
//   orders and positions              OrderFiling.cpp          m_csData
//   the same from answer messages     wire/SessionMessages.cpp m_csData
//   quotes into goods records         QuoteApply.cpp           m_csQuoteApply, then m_csData
//   log-in road, request senders      wire/LoginRoad.cpp, wire/Senders.cpp   m_csData; m_csTick
//   trade dispatcher                  wire/TradeMessage.cpp, wire/TradeAnswers.cpp   m_csData
//   reply list                        ReplyList.cpp            m_csData
//   notices                           Notices.cpp              m_csData
//   browser launcher                  OpenUrl.cpp              none
//   copies for the windows, receivers SessionCopies.cpp        m_csData
//   the spot book, priced positions   SpotBook.cpp             m_csData
//   services, the event sink          (set at start-up)        none; m_pEventHandler is atomic
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/CriticalSection.h"
#include "session/ClientConfig.h"
#include "session/CodeInfo.h"
#include "session/EventHandlerSlot.h"
#include "session/FundRecords.h"
#include "session/GoodsWatch.h"
#include "session/Notices.h"
#include "session/OrderAnswers.h"
#include "session/OrderList.h"
#include "session/OrderRecords.h"
#include "session/OtcQuoteGrid.h"
#include "session/QuoteEvent.h"
#include "session/SendResult.h"
#include "session/SessionCopies.h"
#include "session/SpotBook.h"
#include "session/ShellServices.h"
#include "session/WindowPost.h"

class CClientComm;
class CMarketStores;
struct stuTradeFrame;

namespace google::protobuf {
class MessageLite;
}

namespace QX::TRADE::OUTSTRUCT_PROTO {
class OutGoods;
class OutOrder;
class OutUserFund;
class OutUserFundFlow;
class OutInOutFund;
class OutUserChannel;
class OutGoodsPosition;
}  // namespace QX::TRADE::OUTSTRUCT_PROTO

enum E_MarketRight { MARKET_RIGHT_OTC = 0x1, MARKET_RIGHT_GP = 0x10, MARKET_RIGHT_SL = 0x100 };
enum E_OrderResult { ORDER_RESULT_NONE = 0, ORDER_RESULT_SENT = 1, ORDER_RESULT_ACCEPTED = 2, ORDER_RESULT_REFUSED = 3 };
enum E_LoginStage {
  LOGIN_STAGE_NONE = 0,
  LOGIN_STAGE_LISTS = 1,
  LOGIN_STAGE_SL_PENDING = 2,
  LOGIN_STAGE_LOGGED_IN = 3,
  LOGIN_STAGE_NO_QUOTE = 4
};

// An answer note: the answer's message id and the numbers its handler collected.
struct stuReply {
  int iMsgId = 0;
  std::vector<int64_t> vecNumbers;
};

// What the trade road hands the main window in one take: the answers that
// came since its last look and copies of the spot book as they left it.
struct stuTradeRefresh {
  std::list<stuReply> replies;
  stuSpotBook book;
};

// The id of the entry that stands for answers folded away when the reply list
// was full: its reader refills everything those answers could have changed.
inline constexpr int kReplyRefill = 0;

class CDataProcess {
 public:
  using CriticalSection = base::CriticalSection;

  // The process-wide session, created on first call and never freed.
  static CDataProcess* GetInstance();

  // Tests build private sessions; the program uses GetInstance.
  CDataProcess();
  CDataProcess(const CDataProcess&) = delete;
  CDataProcess& operator=(const CDataProcess&) = delete;
  ~CDataProcess();

  // --- Messages for boxes and the order result ---
  // Appends the text under m_csMsgList, then queues "msgboxmsg" for the
  // receiver; a text that is already waiting or on screen is not added again,
  // and past kMaxPendingMessages waiting texts a text is only counted.
  void QueueMessage(const std::string& text, CTaskReceiver* receiver);
  // Takes every pending message text out of the list (the receiver of "msgboxmsg").
  std::vector<std::string> TakeMessages();
  // Shows the pending texts through `show` (a box that returns once closed),
  // one at a time until none waits; while a text is on screen the same text
  // is not queued again.
  void ShowMessages(const std::function<void(const std::string&)>& show);
  void SetOrderResult(int result, const std::string& text);

  // --- Error texts and order prompts ---
  // The order-result text of a server error code; also stored as m_strOrderResult
  // with "提示:" in front.
  std::string FormatErrorText(int code);
  // 1 when m_strOrderResult names an order-input error the user may correct.
  // Takes m_csData, which the order dialogs may already hold.
  int IsOrderInputError() const;
  // The stop-loss and take-profit text of an order dialog; sets the three bound texts.
  std::string FormatOrderPrompt(const std::string& kind, const std::string& operation, int mode,
                                const std::string& direction, const std::string& trade, double price,
                                stuCodeInfo goods);

  // --- Log-in credentials ---
  // Takes the typed account and passwords at log-in and keeps only their digests
  // (chosen by m_iEncryptionMode, the user name being the typed account), so a
  // re-login sends the same digests whatever the server later calls the user.
  // The previous log-in digest moves to m_strOldPwdDigest.
  void SetLoginCredentials(const std::string& account, const std::string& password,
                           const std::string& proxyAccount, const std::string& proxyPassword);
  // The quote log-in's user name and password (wire bytes), which the quote
  // link's thread reads when the link comes up.
  void SetQuoteCredentials(const std::string& user, const std::string& password);

  // --- Configuration ---
  // Takes the session's switches from section "System" of "config.ini".
  void LoadConfig(const stuSystemConfig& config);
  // Store the switch and, when it changed, write it back as "1" or "0".
  void SetOrderConfirmation(int flag);
  void SetDeviation(int flag);

  // --- Goods ---
  // Enters a goods record; a later record of the same code replaces the earlier one.
  void AddCodeInfo(std::unique_ptr<stuCodeInfo> info);
  // The record of a code or null; valid until the next goods answer empties the map.
  stuCodeInfo* FindCodeInfo(const std::string& code);
  void ClearCodeInfo();
  // Stores the row under its code with fresh grid row numbers, replacing an earlier row.
  void UpdateOtcQuoteRow(stuOtcQuote row);

  // Fills the grid with a buy and a sell row per OTC goods, in order of goods code,
  // and remembers each goods' two rows.
  void FillOtcQuoteGrid(CSessionGrid* grid);
  // Sets the live cells of both rows of a goods whose rows have been filled.
  void UpdateQuoteRow(const std::string& code, const std::string& text1, const std::string& text2,
                      const std::string& text3, int direction, CSessionGrid* grid);

  // --- Funds ---
  // Replaces the fund snapshot; the floating profit/loss is kept only for a member
  // client, the customer levels only when customerLevels is 1.
  void ApplyUserFund(const stuUserFund& fund, int customerLevels);
  void AddFundFlow(const stuUserFundFlow& flow, int history);
  // Stores a bank row; a current row replaces the row with its serial. Returns the serial.
  int AddInOutFund(const stuUserInOutFund& row, int history, char& businessType, char& status, std::string& url);
  void ClearBankChannels(int market);
  void AddBankChannel(int market, const stuUserChannel& channel);
  // Puts a market's whole list in place at once, so a reader never sees it half filled.
  void ReplaceBankChannels(int market, std::vector<stuUserChannel> channels);

  // --- Orders and positions ---
  // Files one order row into the lists; returns its order number. The two out
  // flags are only ever set to 1.
  int64_t FileOrder(const stuOrder& row, int history, int& closeSeen, int& closeByOther);
  int64_t RemovePendingOrder(int64_t orderNumber);
  stuOrder FindHoldOrder(int64_t orderNumber);
  void SummarizePositions();
  // Prices every position whose goods is listed at its goods' prices (SpotBook.cpp).
  void PricePositions();
  void AddMemberPosition(const stuGoodsPosition& position);
  // Empties the four current order lists before a full order answer.
  void ClearCurrentOrders();

  // --- The same, from the messages of the answers ---
  // Builds a goods record from one goods of the goods answer, enters it and updates its OTC row.
  void AddGoods(const QX::TRADE::OUTSTRUCT_PROTO::OutGoods& goods);
  void UpdateOtcQuote(const QX::TRADE::OUTSTRUCT_PROTO::OutGoods& goods);
  int64_t AddOrderRecord(const QX::TRADE::OUTSTRUCT_PROTO::OutOrder& order, int history, int& closeSeen,
                     int& closeByOther);
  int64_t RemovePendingOrder(const QX::TRADE::OUTSTRUCT_PROTO::OutOrder& order);
  void ApplyUserFund(const QX::TRADE::OUTSTRUCT_PROTO::OutUserFund& fund, int customerLevels);
  void AddFundFlow(const QX::TRADE::OUTSTRUCT_PROTO::OutUserFundFlow& flow, int history);
  int AddInOutFund(const QX::TRADE::OUTSTRUCT_PROTO::OutInOutFund& row, int history, char& businessType,
                   char& status, std::string& url);
  void AddBankChannel(int market, const QX::TRADE::OUTSTRUCT_PROTO::OutUserChannel& channel);
  void AddMemberPosition(const QX::TRADE::OUTSTRUCT_PROTO::OutGoodsPosition& position);

  // --- Quotes into goods records ---
  // Keeps a copy of the board payload and applies it at once when goods are known.
  void OnLastData(int length, const uint8_t* payload);
  // Applies the pending board snapshot, if any, and releases it.
  void ApplyBoardData();
  // Applies every entry of a real-time packet (head included); the event
  // carries the entries and copies of the goods rows they changed.
  stuQuoteEvent ApplyRealQuote(const uint8_t* packet, int length);
  // The codes quoted since the last call, each once, in arrival order.
  std::vector<std::string> TakeQuotedGoods();
  // The same as copies of their rows (a goods gone since is left out).
  std::vector<stuCodeInfo> TakeQuotedRows();

  // --- Log-in and the request senders (LoginRoad.cpp, Senders.cpp) ---
  // Each sender says at once whether its request went out.
  // The log-in request 60001 with the digests taken at log-in.
  void SendLogin();
  E_SendResult RequestGoods();
  E_SendResult RequestFund();
  E_SendResult RequestFundFlow();
  E_SendResult RequestNoticeTitles();
  // Sends nothing (and says Sent) for a user without the spot market.
  E_SendResult RequestInOutFunds();
  // A member's positions per goods, with the member's funds (80036).
  E_SendResult RequestMemberPositions();
  // Goods, then member positions or fund, then proxy orders or orders; the
  // result of the first that did not go out, if any.
  E_SendResult RequestAfterLogin();
  // The text of one notice (80027).
  E_SendResult RequestNoticeText(int64_t noticeId);
  // The board request on the quote link, only when goods are known.
  E_SendResult RequestBoardData();
  // A request of the spot chart on the quote link: the whole packet as the
  // chart built it, or its payload behind a head of that packet type.
  E_SendResult SendQuotePacket(const std::vector<uint8_t>& packet);
  E_SendResult SendQuoteRequest(char type, const uint8_t* payload, int length);
  // One trade frame: the message (or none) behind a head with the message id,
  // the user id and the client order serial (0: none). Stamps no tick.
  E_SendResult SendTrade(int msgId, int64_t headUserId, const google::protobuf::MessageLite* body,
                         int32_t serial = 0);
  // A frame of the session's own senders: user id as a signed 32-bit number;
  // stamps the trade request tick.
  E_SendResult SendSessionRequest(int msgId, const google::protobuf::MessageLite* body = nullptr,
                                  int32_t serial = 0);
  // The user id of the session's own senders, widened from 32 bits.
  int64_t SessionUserId();
  // The user id of the stores' senders, read as 64 bits.
  int64_t StoreUserId();
  void StampTradeTick();
  void StampQuoteTick();
  // A link closed (down) or showed life: the time it has been down counts from the close.
  void StampLinkTick(bool down);
  // The quote link is up: sends the quote log-in packets for the rights.
  void OnQuoteConnect();
  // The quote log-in answers '7' and '8' (packet with its head).
  void OnQuoteLoginAnswer(const uint8_t* packet, std::size_t length);

  // --- The trade dispatcher (TradeMessage.cpp) ---
  // One received frame of the trade link, head included.
  void TradeMessage(const uint8_t* packet, std::size_t length);
  // The log-in answer 60002 without error code.
  void OnLoginAnswer(const stuTradeFrame& frame);
  // Appends the text and queues "msgboxmsg" for the main window, or for the
  // log-in dialog while no main window exists.
  void QueueText(const std::string& text);
  void SetLoginError();

  // --- The reply list (ReplyList.cpp) ---
  // Appends an entry, folding the list first when it holds m_nReplyBound
  // entries; the caller holds m_csData. True when "trademsg" is to be queued
  // for m_pMainRecv: one is queued until the entries are taken.
  bool AppendReply(stuReply reply);
  // Takes every entry out of the list; an entry appended afterwards queues the
  // next "trademsg".
  std::list<stuReply> TakeReplies();
  // Takes the entries with the spot book as they left it (see SpotBookCopy);
  // no book when there are none.
  stuTradeRefresh TakeTradeRefresh(bool clientAccount);

  // --- Notices (Notices.cpp) ---
  void AddNoticeTitle(const stuUserNotice& notice);
  int AllNoticesRead();
  // Writes the page to a fresh private file and shows it in the web dialog.
  void ShowNotice(const stuUserNotice& notice);

  // --- Browser launcher (OpenUrl.cpp) ---
  // Opens an http or https address in the browser, started directly; any other
  // address, or no browser, queues the address for the user to copy. 1 when a
  // browser was started.
  int OpenUrl(const std::string& address);

  // --- Copies for the windows, and the windows' slots (SessionCopies.cpp) ---
  // Each takes m_csData itself: a window never holds it.
  stuSessionUser UserCopy() const;
  stuSessionSwitches SwitchesCopy() const;
  // The file of the price warnings and pre-orders.
  std::string WarnIniPath() const;
  // The log-in password's digest, which the issue area's unlock compares with.
  std::string LoginPasswordDigest() const;
  // The goods' web page address template of the issue market.
  std::string SymbolUrl() const;
  // The record of a code as it is now, or none when the code is not listed.
  std::optional<stuCodeInfo> GoodsCopy(const std::string& code) const;
  // Every listed goods, by display order, then by code.
  std::vector<stuCodeInfo> GoodsCopies() const;
  stuUserFund FundCopy() const;
  std::vector<stuUserFundFlow> FundFlowsCopy() const;
  std::vector<stuUserInOutFund> InOutFundsCopy() const;
  // Sorts the notice titles newest first, then hands them out.
  std::vector<stuUserNotice> NoticeTitlesCopy();
  std::optional<std::vector<stuUserChannel>> BankChannelsCopy(int market) const;
  stuHistoryCopy HistoryCopy() const;
  // The same, and the history answer is marked as read.
  stuHistoryCopy TakeHistory();
  // Prices and sums the positions, then hands out the sums and the held orders they came from.
  std::pair<std::map<std::string, stuPositionSum>, std::vector<stuOrder>> PositionsCopy();
  stuStaleTabs StaleTabs() const;

  // --- The spot book (SpotBook.cpp); each takes m_csData itself ---
  // Prices every position whose goods is listed at its goods' prices, then
  // hands out the book. For an ordinary client (clientAccount) the account's
  // floating profit becomes the sum of its positions'.
  stuSpotBook SpotBookCopy(bool clientAccount);
  // Prices the goods' positions at a quote's price texts and contract unit;
  // the account's floating profit follows as above.
  stuRepricing RepriceGoods(const std::string& code, const std::string& sellText, const std::string& buyText,
                            double contractUnit, bool clientAccount);
  size_t PositionCount() const;
  // A member's client positions whose goods are listed, in arrival order.
  std::vector<stuMemberPositionRow> MemberPositionsCopy() const;

  bool TradeLinkDown() const;
  bool QuoteLinkDown() const;
  // The server's clock: its log-in time moved on by the local time since;
  // the local time before a log-in.
  int64_t ServerNow() const;
  // Takes the logout pushes: each is seen by one look.
  stuLogoutPushes TakeLogoutPushes();
  // The quick order's answer once it came or, with timedOut, once its wait is
  // over (timeoutText then stands for it and stays the order's result text);
  // none while an order dialog is open or before either.
  std::optional<stuQuickOrderAnswer> TakeQuickOrderAnswer(bool timedOut,
                                                          const std::string& timeoutText);
  CMarketStores* Stores() const;
  // The main window's dialog and its receiver in both of its slots; given
  // back only by the window that still holds them.
  void SetMainWindow(void* dlg, CTaskReceiver* receiver);
  void ReleaseMainWindow(const void* dlg, const CTaskReceiver* receiver);
  // The program folder's "Warn.wav" and "Warn.ini".
  void SetWarnFolder(const std::string& folder);
  CSessionShell* Shell() const;
  void* MainDialog() const;
  std::string OrderCode() const;
  // The server's time from the quote link's welcome, and the local time it came.
  void SetQuoteLoginTime(int64_t serverTime);
  // The goods an order dialog follows from now on, or none when it is not listed.
  std::optional<stuCodeInfo> FollowOrderGoods(const std::string& code);
  // Takes the "quoted since the last look" mark of the followed goods.
  stuOrderGoodsLook LookAtOrderGoods(const std::string& code);
  void SetOrderResultState(int result);
  // The range texts of an order dialog, as FormatOrderPrompt sets them.
  stuOrderRanges OrderRanges(const std::string& kind, const std::string& operation, int mode,
                             const std::string& direction, double price, const stuCodeInfo& goods);
  // The amount the exchange allows to move, in hundredths.
  int64_t AllowFunds() const;
  void ResetAllowFunds();
  // The amount when an answer came since the last call, which this call takes.
  std::optional<int64_t> TakeAllowFunds();
  void SetDefaultAddress(int64_t id);
  // The digest of a password salted with the account typed at log-in.
  std::string AccountPasswordDigest(const std::string& password) const;
  // The digest of a new log-in password awaiting the exchange's answer; empty: none.
  void SetPendingPasswordDigest(const std::string& digest);
  // The log-in dialog's settings and steps.
  void ResetLoginStage();
  void SetClientType(const std::string& type);
  void SetOrderSwitches(int confirm, int deviation);
  void SetServerName(const std::string& name);
  // A quote-only log-in: no user is known.
  void ForgetUser();
  // Start-up: the services, the proxy mode and the digest mode.
  void Attach(std::shared_ptr<CClientConfig> config, CSessionShell* shell, CMarketStores* stores);
  void SetStartupSwitches(const std::string& typeD, int encryptionMode);
  void SetDisplaySwitches(int showHisTDate, int showMultTDate, int slTradeBkclr);
  void MarkBoardReceived();
  // A window's receiver slot: set, exchanged, or given back to `previous`
  // only while it still holds the given receiver.
  using ReceiverSlot = CTaskReceiver* CDataProcess::*;
  void SetReceiver(ReceiverSlot slot, CTaskReceiver* receiver);
  CTaskReceiver* ExchangeReceiver(ReceiverSlot slot, CTaskReceiver* receiver);
  void ReleaseReceiver(ReceiverSlot slot, const CTaskReceiver* receiver, CTaskReceiver* previous = nullptr);

  // --- Services of the shell and the configuration file ---
  CSessionShell* m_pShell = nullptr;
  CClientComm* m_pComm = nullptr;      // the hub that sends this session's requests
  CMarketStores* m_pStores = nullptr;  // the two market stores, when installed
  std::shared_ptr<CClientConfig> m_pConfig;

  // --- State (see the lock notes above) ---
  std::string m_strAccount;
  std::string m_strUserName;
  std::string m_strOldPwdDigest;  // digest of the previous or the pending new password
  std::string m_strPwdDigest;     // digest of the log-in password, computed once at log-in
  std::string m_strProxyAccount;
  std::string m_strProxyPwdDigest;
  std::string m_strRuleGroupName;
  std::string m_strUserId;
  int m_iMarketRight = MARKET_RIGHT_OTC;
  int64_t m_iDefAddrId = 0;
  int m_iResetLoginPwd = 0;
  int m_iResetPhonePwd = 0;
  int m_iLogined = 0;
  int64_t m_iMemberId = 0;
  int64_t m_iLoginTm = 0;
  int64_t m_iLocalTmBg = 0;
  int m_iShowHisTDate = 0;
  int m_iShowMultTDate = 0;
  int m_iSLTradeBkclr = 0;
  int m_iEncryptionMode = 0;
  int m_iUserType = 0;
  int m_iMoneyPower = 0;
  std::map<std::string, stuOtcQuote> m_mapOtcQuote;
  std::unordered_map<std::string, std::unique_ptr<stuCodeInfo>> m_mapCodeInfo;
  stuUserFund m_stUserFund;
  COrderList m_vecHoldOrders{COrderList::Key::OpenSn};
  COrderList m_vecPendingOrders{COrderList::Key::OpenSn};
  COrderList m_vecDeliveryOrders{COrderList::Key::CloseSn};
  std::vector<stuUserFundFlow> m_vecFundFlows;
  COrderList m_vecClosedOrders{COrderList::Key::CloseSn};
  std::vector<stuUserInOutFund> m_vecInOutFunds;
  std::vector<stuGoodsPosition> m_vecMemberPositions;
  std::vector<stuOrder> m_vecHisOrders;
  std::vector<stuUserFundFlow> m_vecHisFundFlows;
  std::vector<stuUserInOutFund> m_vecHisInOutFunds;
  std::map<int, std::vector<stuUserChannel>> m_mapBankChannels;
  std::map<std::string, stuPositionSum> m_mapPositionSum;

  CTaskReceiver* m_pMainRecv = nullptr;
  CTaskReceiver* m_pOrderRecv = nullptr;
  CTaskReceiver* m_pLimitRecv = nullptr;
  CTaskReceiver* m_pChangeOrderRecv = nullptr;
  CTaskReceiver* m_pChangeLimitRecv = nullptr;
  CTaskReceiver* m_pCloseRecv = nullptr;
  CTaskReceiver* m_pLoginRecv = nullptr;
  CTaskReceiver* m_pHistoryRecv = nullptr;

  mutable CriticalSection m_csData;
  CriticalSection m_csMsgList;
  CriticalSection m_csQuoteApply;
  CriticalSection m_csTick;

  int m_iOrderConfirm = 0;
  std::string m_strOrderCode;
  int m_iOrderCodeQuoted = 0;
  int m_iQuoteLogined = 0;
  int m_iOrderResult = ORDER_RESULT_NONE;
  std::string m_strOrderResult;
  // The order answers by the client order serial of their requests, posted
  // to the dialog that waits (own lock).
  COrderAnswers m_orderAnswers;
  // The order dialogs following the prices of their goods (own lock).
  CGoodsWatch m_goodsWatch;
  // The log-in dialog: raised after every link event while it is set.
  CPostedSignal m_loginSignal;
  // The funds dialogs: raised when the allowed funds arrive.
  CPostedSignal m_allowFundsSignal;
  int m_iLoginStage = LOGIN_STAGE_NONE;
  int m_iDeviation = 0;
  std::string m_strStopText1;
  std::string m_strStopText2;
  std::string m_strStopText3;
  std::string m_strType;
  std::string m_strTypeD;
  int m_iCalcRiskMode = 0;
  int m_iIsDisplayDelivery = 0;
  int m_iFundDisplayMode = 0;
  int m_iDisplayPos = 0;
  std::string m_strWarnWav;
  std::string m_strWarnIni;
  std::string m_strServerName;
  int m_iTradeLinkDown = 1;
  int m_iQuoteLinkDown = 1;
  int m_iBoardApplied = 0;
  std::list<stuReply> m_lstReply;
  std::size_t m_nReplyBound = 4096;  // far above the answers of any honest burst
  bool m_bReplyTaskQueued = false;
  int m_iForcedOut = 0;
  int m_iHisKind = 0;
  int m_iPollSlices = 5;
  int64_t m_iAllowFunds = 0;
  int m_iAllowFundsRecv = 0;
  int m_iRefresh = 1;
  int m_iFundFlowDirty = 1;
  int m_iInOutDirty = 1;
  int m_iNoticeDirty = 1;
  int m_iLoginError = 0;
  int m_iMustRelogin = 0;
  int m_iBoardRecv = 0;
  int m_iOrderDlg = 1;
  int m_iLimitStop = 0;
  std::list<std::string> m_lstMsg;  // under m_csMsgList
  static constexpr std::size_t kMaxPendingMessages = 8;
  std::set<std::string> m_setMsgInView;  // texts whose box is open, under m_csMsgList
  std::size_t m_nMsgDropped = 0;         // texts not queued since the last trace, under m_csMsgList
  uint32_t m_dwTradeReqTick = 0;    // under m_csTick
  uint32_t m_dwQuoteReqTick = 0;    // under m_csTick
  uint32_t m_dwLinkTick = 0;       // under m_csTick
  int m_iUnLinkWaitTm = 60000;
  int m_iDeliveryCustom = 0;
  int m_iDisplayCharegM = 0;
  int m_iIsShowXy = 0;
  std::string m_strSymbolUrl;
  int m_iDispChart = 0;
  CSessionGrid* m_pHisCloseGrid = nullptr;
  CSessionGrid* m_pHisFundsGrid = nullptr;
  CSessionGrid* m_pHisInOutGrid = nullptr;
  int m_iManagePhase = 0;
  void* m_pMainDlg = nullptr;
  CTaskReceiver* m_pMainHandler = nullptr;
  std::string m_strBankMsg;
  std::vector<uint8_t> m_vecBoard;  // the pending board snapshot, under m_csQuoteApply
  bool m_bBoardPending = false;     // under m_csQuoteApply
  bool m_bBoardAwaitsGoods = false;  // the board was due before any goods were known; under m_csData
  CEventHandlerSlot m_eventHandler;
  std::vector<stuUserNotice> m_vecNoticeTitles;  // under m_csData
  // The programs that open a web address: the desktop's opener, then the browser.
  std::string m_strOpener = "xdg-open";
  std::string m_strBrowser = "x-www-browser";
  // The quote log-in's user name and password (wire bytes, at most 20 each),
  // under m_csData.
  std::string m_strQuoteUser;
  std::string m_strQuotePwd;
  // The folder of the notice pages; the program folder when empty.
  std::string m_strNoticeFolder;

 private:
  // The changed-goods list: codes in arrival order, each once (under m_csData).
  // A goods whose uQuotedRound equals the round is in it; taking the list starts a new round.
  std::vector<std::string> m_lstQuotedGoods;
  uint64_t m_uQuotedRound = 1;
  int m_iNextOtcRowNo = 200;  // under m_csData

  void ApplyBoardEntry(const uint8_t* entry);
  // Traces how many texts were not queued since the last call.
  void TraceDroppedMessages();

  // The dispatcher's own cases; text is the working text, numbers the order
  // numbers for the reply entry.
  void HandleOwnAnswer(const stuTradeFrame& frame, std::string& text, std::vector<int64_t>& numbers);
  void OnOrderAnswer(const stuTradeFrame& frame, std::vector<int64_t>& numbers);
  void OnBankAnswer(const stuTradeFrame& frame, std::string& text);
  // A modal box "提示" of 370 × 200 over the main window.
  void ShowBox(const std::string& text);
  // timeText: the entry's hh:mm:ss, shared by the entries of one timestamp.
  // The goods record the entry changed; null when it applied to none.
  const stuCodeInfo* ApplyRealEntry(const stuQuoteTick& tick, const std::string& timeText);
};
