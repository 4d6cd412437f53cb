/*
 * Gives access to the session's state by value: under m_csData, methods copy fields out, store new
 * ones, or read a pending mark and reset it in the same hold. Containers are handed out as copies,
 * so a caller can keep working with them while the session changes. The lock has to be recursive,
 * because methods such as PositionsCopy call others that take it again.
 */
#include <algorithm>
#include <ctime>
#include <mutex>

#include "session/DataProcess.h"
#include "session/Digests.h"

using Lock = std::lock_guard<base::CriticalSection>;

stuSessionUser CDataProcess::UserCopy() const {
  Lock lock(m_csData);
  // Values are matched by position, so their order must follow stuSessionUser; two swapped
  // neighbours of the same type would still compile.
  return stuSessionUser{m_strAccount,    m_strUserName,    m_strUserId,      m_strType,
                        m_strTypeD,      m_iMemberId,      m_iUserType,      m_iMarketRight,
                        m_iDefAddrId,    m_iResetLoginPwd, m_iResetPhonePwd, m_strRuleGroupName,
                        m_strServerName, m_iLoginTm,       m_iMoneyPower};
}

stuSessionSwitches CDataProcess::SwitchesCopy() const {
  Lock lock(m_csData);
  return stuSessionSwitches{m_iOrderConfirm,   m_iDeviation,         m_iLimitStop,
                            m_iDisplayCharegM, m_iShowHisTDate,      m_iDispChart,
                            m_iOrderDlg,       m_iIsDisplayDelivery, m_iDeliveryCustom,
                            m_iDisplayPos,     m_iFundDisplayMode,   m_iShowMultTDate,
                            m_iEncryptionMode};
}

std::string CDataProcess::WarnIniPath() const {
  Lock lock(m_csData);
  return m_strWarnIni;
}

std::string CDataProcess::LoginPasswordDigest() const {
  Lock lock(m_csData);
  return m_strPwdDigest;
}

std::string CDataProcess::SymbolUrl() const {
  Lock lock(m_csData);
  return m_strSymbolUrl;
}

std::optional<stuCodeInfo> CDataProcess::GoodsCopy(const std::string& code) const {
  Lock lock(m_csData);
  const auto it = m_mapCodeInfo.find(code);
  // A code can be listed with a null record; it counts as not found.
  if (it == m_mapCodeInfo.end() || !it->second) return std::nullopt;
  return *it->second;
}

std::vector<stuCodeInfo> CDataProcess::GoodsCopies() const {
  std::vector<stuCodeInfo> goods;
  {
    Lock lock(m_csData);
    goods.reserve(m_mapCodeInfo.size());
    for (const auto& [code, info] : m_mapCodeInfo)
      if (info) goods.push_back(*info);
  }
  // Sorting works on the local copy after the lock is released. Equal iShowOrder values fall back
  // to strCode: (2, "B"), (1, "C"), (2, "A") come out as C, A, B.
  std::sort(goods.begin(), goods.end(), [](const stuCodeInfo& a, const stuCodeInfo& b) {
    return a.iShowOrder != b.iShowOrder ? a.iShowOrder < b.iShowOrder : a.strCode < b.strCode;
  });
  return goods;
}

stuUserFund CDataProcess::FundCopy() const {
  Lock lock(m_csData);
  return m_stUserFund;
}

std::vector<stuUserFundFlow> CDataProcess::FundFlowsCopy() const {
  Lock lock(m_csData);
  return m_vecFundFlows;
}

std::vector<stuUserInOutFund> CDataProcess::InOutFundsCopy() const {
  Lock lock(m_csData);
  return m_vecInOutFunds;
}

std::vector<stuUserNotice> CDataProcess::NoticeTitlesCopy() {
  Lock lock(m_csData);
  // This reorders the stored list itself, highest iNoticeId first, which is why the method is not
  // const; equal ids keep their stored order.
  std::stable_sort(m_vecNoticeTitles.begin(), m_vecNoticeTitles.end(),
                   [](const stuUserNotice& a, const stuUserNotice& b) { return a.iNoticeId > b.iNoticeId; });
  return m_vecNoticeTitles;
}

std::optional<std::vector<stuUserChannel>> CDataProcess::BankChannelsCopy(int market) const {
  Lock lock(m_csData);
  const auto it = m_mapBankChannels.find(market);
  // No entry for the market gives nullopt, which differs from an entry whose channel list is
  // empty.
  if (it == m_mapBankChannels.end()) return std::nullopt;
  return it->second;
}

stuHistoryCopy CDataProcess::HistoryCopy() const {
  Lock lock(m_csData);
  return stuHistoryCopy{m_vecHisOrders, m_vecHisFundFlows, m_vecHisInOutFunds};
}

stuHistoryCopy CDataProcess::TakeHistory() {
  Lock lock(m_csData);
  // Just the kind is reset; the history vectors stay, so HistoryCopy can still return them.
  m_iHisKind = 0;
  return stuHistoryCopy{m_vecHisOrders, m_vecHisFundFlows, m_vecHisInOutFunds};
}

std::pair<std::map<std::string, stuPositionSum>, std::vector<stuOrder>> CDataProcess::PositionsCopy() {
  Lock lock(m_csData);
  // Refreshes iPl in the held orders before the summary and the copy are made. One hold of the
  // lock spans all three steps, so both returned parts describe the same state.
  PricePositions();
  SummarizePositions();
  return {m_mapPositionSum, std::vector<stuOrder>(m_vecHoldOrders.begin(), m_vecHoldOrders.end())};
}

stuStaleTabs CDataProcess::StaleTabs() const {
  Lock lock(m_csData);
  return stuStaleTabs{m_iFundFlowDirty != 0, m_iInOutDirty != 0, m_iNoticeDirty != 0};
}

bool CDataProcess::TradeLinkDown() const {
  Lock lock(m_csData);
  return m_iTradeLinkDown != 0;
}

bool CDataProcess::QuoteLinkDown() const {
  Lock lock(m_csData);
  return m_iQuoteLinkDown != 0;
}

int64_t CDataProcess::ServerNow() const {
  Lock lock(m_csData);
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  // The local clock supplies just the time elapsed since SetQuoteLoginTime, so a constant offset
  // from the server does no harm: login time 1000 noted at local 990 gives 1060 at local 1050.
  // Without a login time the local time is returned.
  return m_iLoginTm > 0 ? m_iLoginTm + (now - m_iLocalTmBg) : now;
}

stuLogoutPushes CDataProcess::TakeLogoutPushes() {
  Lock lock(m_csData);
  // Both marks are read before being reset in the same hold, so a push set later waits for the
  // next call.
  const stuLogoutPushes pushes{m_iMustRelogin != 0, m_iForcedOut != 0};
  m_iMustRelogin = 0;
  m_iForcedOut = 0;
  return pushes;
}

std::optional<stuQuickOrderAnswer> CDataProcess::TakeQuickOrderAnswer(
    bool timedOut, const std::string& timeoutText) {
  Lock lock(m_csData);
  // With m_iOrderDlg set, the answer is left untouched.
  if (m_iOrderDlg != 0) return std::nullopt;
  // On a timeout the given text replaces any stored result, and the call returns an answer
  // whatever the order state is.
  if (timedOut) m_strOrderResult = timeoutText;
  // Both a final state and a text are needed; with just one of them the answer is still incomplete
  // and the caller gets nullopt.
  const bool answered =
      (m_iOrderResult == ORDER_RESULT_ACCEPTED || m_iOrderResult == ORDER_RESULT_REFUSED) &&
      !m_strOrderResult.empty();
  if (!timedOut && !answered) return std::nullopt;
  // Resetting the state keeps the same answer from being returned again by a later call without a
  // timeout, although the text itself stays stored.
  m_iOrderResult = ORDER_RESULT_NONE;
  return stuQuickOrderAnswer{m_strOrderResult, m_pCloseRecv == nullptr};
}

CMarketStores* CDataProcess::Stores() const {
  Lock lock(m_csData);
  // The lock covers reading the pointer, not the later use of the object behind it.
  return m_pStores;
}

void CDataProcess::SetMainWindow(void* dlg, CTaskReceiver* receiver) {
  Lock lock(m_csData);
  m_pMainDlg = dlg;
  m_pMainHandler = receiver;
  m_pMainRecv = receiver;
}

void CDataProcess::ReleaseMainWindow(const void* dlg, const CTaskReceiver* receiver) {
  Lock lock(m_csData);
  // Each pointer is cleared just if it still belongs to the closing window, so a late release
  // cannot remove a newer window's registration.
  if (m_pMainRecv == receiver) m_pMainRecv = nullptr;
  if (m_pMainHandler == receiver) m_pMainHandler = nullptr;
  if (m_pMainDlg == dlg) m_pMainDlg = nullptr;
}

void CDataProcess::SetWarnFolder(const std::string& folder) {
  Lock lock(m_csData);
  m_strWarnWav = folder + "Warn.wav";
  m_strWarnIni = folder + "Warn.ini";
}

CSessionShell* CDataProcess::Shell() const {
  Lock lock(m_csData);
  return m_pShell;
}

void* CDataProcess::MainDialog() const {
  Lock lock(m_csData);
  return m_pMainDlg;
}

std::vector<stuCodeInfo> CDataProcess::TakeQuotedRows() {
  const std::vector<std::string> codes = TakeQuotedGoods();
  std::vector<stuCodeInfo> rows;
  Lock lock(m_csData);
  // Each row is the record as it stands now, not as it was when its code was noted; codes without
  // a record are dropped.
  for (const std::string& code : codes)
    if (const stuCodeInfo* record = FindCodeInfo(code)) rows.push_back(*record);
  return rows;
}

void CDataProcess::SetQuoteLoginTime(int64_t serverTime) {
  Lock lock(m_csData);
  m_iLoginTm = serverTime;
  // ServerNow needs both times from the same moment, so they are stored in one hold.
  m_iLocalTmBg = static_cast<int64_t>(std::time(nullptr));
}

std::string CDataProcess::OrderCode() const {
  Lock lock(m_csData);
  return m_strOrderCode;
}

std::optional<stuCodeInfo> CDataProcess::FollowOrderGoods(const std::string& code) {
  Lock lock(m_csData);
  const stuCodeInfo* record = FindCodeInfo(code);
  if (record == nullptr) return std::nullopt;
  // Set after the lookup has succeeded, so an unknown code leaves the previous order code in
  // force.
  m_strOrderCode = code;
  return *record;
}

stuOrderGoodsLook CDataProcess::LookAtOrderGoods(const std::string& code) {
  Lock lock(m_csData);
  stuOrderGoodsLook look;
  look.bQuoted = m_iOrderCodeQuoted != 0;
  // The mark is consumed even if the code has no record.
  m_iOrderCodeQuoted = 0;
  if (const stuCodeInfo* record = FindCodeInfo(code)) look.goods = *record;
  return look;
}

void CDataProcess::SetOrderResultState(int result) {
  Lock lock(m_csData);
  m_iOrderResult = result;
}

stuOrderRanges CDataProcess::OrderRanges(const std::string& kind, const std::string& operation, int mode,
                                         const std::string& direction, double price, const stuCodeInfo& goods) {
  Lock lock(m_csData);
  // The stop texts are read from members right after this call; the one hold keeps other users of
  // the lock from changing them in between.
  FormatOrderPrompt(kind, operation, mode, direction, "", price, goods);
  return stuOrderRanges{m_strStopText1, m_strStopText2, m_strStopText3};
}

int64_t CDataProcess::AllowFunds() const {
  Lock lock(m_csData);
  return m_iAllowFunds;
}

void CDataProcess::ResetAllowFunds() {
  Lock lock(m_csData);
  m_iAllowFunds = 0;
  m_iAllowFundsRecv = 0;
}

std::optional<int64_t> CDataProcess::TakeAllowFunds() {
  Lock lock(m_csData);
  // Zero can be a real amount, so arrival is told by m_iAllowFundsRecv. Taking resets just that
  // mark, and AllowFunds still returns the amount.
  if (m_iAllowFundsRecv == 0) return std::nullopt;
  m_iAllowFundsRecv = 0;
  return m_iAllowFunds;
}

void CDataProcess::SetDefaultAddress(int64_t id) {
  Lock lock(m_csData);
  m_iDefAddrId = id;
}

std::string CDataProcess::AccountPasswordDigest(const std::string& password) const {
  Lock lock(m_csData);
  // The digest depends on the stored encryption mode and account, so both must be set before this
  // call.
  return PasswordDigest(m_iEncryptionMode, PasswordBytes(m_strAccount), PasswordBytes(password));
}

void CDataProcess::SetPendingPasswordDigest(const std::string& digest) {
  Lock lock(m_csData);
  m_strOldPwdDigest = digest;
}

void CDataProcess::ResetLoginStage() {
  Lock lock(m_csData);
  m_iLoginStage = LOGIN_STAGE_NONE;
}

void CDataProcess::SetClientType(const std::string& type) {
  Lock lock(m_csData);
  m_strType = type;
}

void CDataProcess::SetOrderSwitches(int confirm, int deviation) {
  Lock lock(m_csData);
  m_iOrderConfirm = confirm;
  m_iDeviation = deviation;
}

void CDataProcess::SetServerName(const std::string& name) {
  Lock lock(m_csData);
  m_strServerName = name;
}

void CDataProcess::ForgetUser() {
  Lock lock(m_csData);
  m_strAccount.clear();
  m_strUserName.clear();
  m_strPwdDigest.clear();
}

void CDataProcess::Attach(std::shared_ptr<CClientConfig> config, CSessionShell* shell, CMarketStores* stores) {
  Lock lock(m_csData);
  // The configuration is passed with shared ownership, but shell and stores are plain pointers
  // that must outlive their use here.
  m_pConfig = std::move(config);
  m_pShell = shell;
  m_pStores = stores;
}

void CDataProcess::SetStartupSwitches(const std::string& typeD, int encryptionMode) {
  Lock lock(m_csData);
  m_strTypeD = typeD;
  m_iEncryptionMode = encryptionMode;
}

void CDataProcess::SetDisplaySwitches(int showHisTDate, int showMultTDate, int slTradeBkclr) {
  Lock lock(m_csData);
  m_iShowHisTDate = showHisTDate;
  m_iShowMultTDate = showMultTDate;
  m_iSLTradeBkclr = slTradeBkclr;
}

void CDataProcess::MarkBoardReceived() {
  Lock lock(m_csData);
  m_iBoardRecv = 1;
}

void CDataProcess::SetReceiver(ReceiverSlot slot, CTaskReceiver* receiver) {
  Lock lock(m_csData);
  // The slot is a pointer to member, so one method serves different receiver fields.
  this->*slot = receiver;
}

CTaskReceiver* CDataProcess::ExchangeReceiver(ReceiverSlot slot, CTaskReceiver* receiver) {
  Lock lock(m_csData);
  // The former receiver is returned so the caller can later pass it to ReleaseReceiver as
  // previous.
  return std::exchange(this->*slot, receiver);
}

void CDataProcess::ReleaseReceiver(ReceiverSlot slot, const CTaskReceiver* receiver, CTaskReceiver* previous) {
  Lock lock(m_csData);
  // If B replaced A, releasing B restores A; if C has since replaced B, the slot is left alone.
  if (this->*slot == receiver) this->*slot = previous;
}
