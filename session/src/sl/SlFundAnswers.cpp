// Funds pushes, bank applications, fund flows, bank transfers and notices of
// the issue market.
#include <unistd.h>

#include "TradeFrame.h"
#include "base/ProgramFolder.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/Notices.h"
#include "session/SlDataStore.h"
#include "session/WireRecords.h"
#include "SlStoreMaps.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {
// A status outside 49 to 51 falls to the default word, so the boxes built in OnFundsNotice have a
// status text for any value.
std::string StatusWord(int status) {
  switch (status) {
    case 49: return "已审核";
    case 50: return "支付完成";
    case 51: return "作废";
    default: return "已受理";
  }
}
}  // namespace

std::vector<stuFundFlow> CSlDataStore::FundFlows() { return sl_store::Copy(m_cs, m_mapFundFlow); }
std::vector<stuInOutFund> CSlDataStore::InOutFunds() { return sl_store::Copy(m_cs, m_mapInOutFund); }
std::vector<stuNoticeTitle> CSlDataStore::Notices() { return sl_store::Copy(m_cs, m_mapNotice); }

// Returns 1 as well when no notice is stored, since a single row with status '0' is what makes the
// answer 0.
int CSlDataStore::AllNoticesRead() {
  std::lock_guard<std::mutex> lock(m_cs);
  for (const auto& [id, notice] : m_mapNotice)
    if (notice.eNoticeStatus == '0') return 0;
  return 1;
}

// 200037 (push) and 200039 (answer to a bank application).
void CSlDataStore::OnFundsNotice(int32_t msgId, const uint8_t* body, size_t size) {
  auto pages = Pages();
  CDataProcess* session = m_pComm != nullptr ? m_pComm->Session() : nullptr;
  proto::OutInOutFundsNotice res;  // the application answer has the same fields
  // A push that does not parse is dropped silently, while a failed 200039 is reported because the
  // user is waiting for the result of an application. In both cases the store stays as it was.
  if (!ParseBody(res, body, size)) {
    if (msgId == 200039 && pages) pages->ShowBox("银行业务申请失败！", false);
    return;
  }
  stuInOutFund row;
  ConvertInOutFund(res.outinoutfunds(), row);
  // SetFundFrom locks m_cs itself and std::mutex is not recursive, so this call has to stay ahead
  // of the lock scope below.
  SetFundFrom(res.outuserfund());
  {
    std::lock_guard<std::mutex> lock(m_cs);
    // The serial is the key, so a later message about the same transfer replaces its row instead
    // of adding a second one.
    m_mapInOutFund[row.iExchSn] = row;
    for (const auto& msg : res.outuserfundflows()) {
      stuFundFlow flow;
      ConvertFundFlow(msg, flow);
      m_mapFundFlow[flow.iId] = std::move(flow);
    }
  }
  RefreshFundViews();
  if (pages) {
    pages->FillInOutFundList(InOutFunds());
    pages->FillFundFlowList(FundFlows());
  }
  std::string type;
  // Types 51 and 52 take their word from the shell's string table. Without a session or a shell
  // the word is empty and the rest of the message is still shown.
  switch (row.eInoutType) {
    case 49: type = "签约"; break;
    case 50: type = "解约"; break;
    case 51: type = session && session->m_pShell ? session->m_pShell->GetString("MONEYIN") : ""; break;
    case 52: type = session && session->m_pShell ? session->m_pShell->GetString("MONEYOUT") : ""; break;
    default: type = "银行"; break;
  }
  if (msgId == 200037) {
    if (pages)
      pages->ShowBox("提示信息！\n你的" + type + "业务" + StatusWord(row.eExchStatus) + "!\n流水号：" +
                         std::to_string(row.iExchSn) + "\n",
                     false);
    return;
  }
  // An answer that carries a URL opens that page in place of the result box. A push has already
  // returned above, so its URL is not opened here.
  if (!row.ssUrlContent.empty()) {
    if (session != nullptr) session->OpenUrl(row.ssUrlContent);
    return;
  }
  // For type 49 with status 51 the text reads "签约业务申请作废".
  if (pages) pages->ShowBox(type + "业务申请" + StatusWord(row.eExchStatus) + "\n", false);
}

// 200066 and 200067: one notice with its page, for users of the issue market.
void CSlDataStore::OnNotice(const uint8_t* body, size_t size) {
  CDataProcess* session = m_pComm != nullptr ? m_pComm->Session() : nullptr;
  if (session == nullptr) return;
  std::string folder;
  {
    // The right is checked and the folder copied under m_csData, then the lock is dropped, so
    // parsing, file writing and the dialog do not hold up other users of the session data.
    std::lock_guard<base::CriticalSection> lock(session->m_csData);
    if ((session->m_iMarketRight & MARKET_RIGHT_SL) == 0) return;
    folder = session->m_strNoticeFolder;
  }
  proto::OutUserNotice msg;
  if (!ParseBody(msg, body, size)) return;
  stuNoticeTitle notice;
  ConvertNoticeTitle(msg, notice);
  {
    std::lock_guard<std::mutex> lock(m_cs);
    m_mapNotice[notice.iNoticeId] = notice;
  }
  if (auto pages = Pages()) pages->FillNoticeList(Notices());
  // A fresh private file, never a fixed name that another user could prepare.
  const std::string path = WriteNoticeFile(folder.empty() ? base::GetProgramFolder() : folder, notice.ssContent);
  // With no file there is no dialog, but the notice is already stored and listed.
  if (path.empty()) return;
  if (session->m_pShell != nullptr) session->m_pShell->ShowWebDialog("file://" + path, notice.ssTitle);
  // The page file exists only until ShowWebDialog returns, so the dialog must have loaded it by
  // then. It is removed also when there is no shell to show it.
  unlink(path.c_str());
}
