/*
 * Updates the session's fund figures, flow lists, transfer records and bank channels, each under
 * the data lock. Current and history rows go to separate lists. Current transfers are kept unique
 * by serial number, while history rows are simply appended.
 */
#include <algorithm>

#include "session/DataProcess.h"

void CDataProcess::ApplyUserFund(const stuUserFund& fund, int customerLevels) {
  std::lock_guard<CriticalSection> lock(m_csData);
  // Saved before the whole record is overwritten; unless customerLevels is 1 they are put back, so
  // the two levels already held survive the new record.
  const double bailCall = m_stUserFund.dbCustomerBailCallLevel;
  const double stopOut = m_stUserFund.dbCustomerStopOutLevel;
  m_stUserFund = fund;
  // An ordinary client ("Type" "1", or empty, which counts as "1") sees no floating result.
  if (m_strType.empty() || m_strType == "1") m_stUserFund.iFpl = kNoValue;
  if (customerLevels != 1) {
    m_stUserFund.dbCustomerBailCallLevel = bailCall;
    m_stUserFund.dbCustomerStopOutLevel = stopOut;
  }
}

void CDataProcess::AddFundFlow(const stuUserFundFlow& flow, int history) {
  std::lock_guard<CriticalSection> lock(m_csData);
  (history ? m_vecHisFundFlows : m_vecFundFlows).push_back(flow);
}

int CDataProcess::AddInOutFund(const stuUserInOutFund& row, int history, char& businessType, char& status,
                               std::string& url) {
  businessType = row.eInoutType;
  status = row.eExchStatus;
  std::lock_guard<CriticalSection> lock(m_csData);
  m_strBankMsg = row.ssBankMsg;
  // A history row leaves url as the caller passed it.
  if (history) {
    m_vecHisInOutFunds.push_back(row);
  } else {
    url = row.ssUrlContent;
    // A repeated serial moves to the end with its new content: 7, 8 and then 7 again leaves 8, 7.
    auto same = std::find_if(m_vecInOutFunds.begin(), m_vecInOutFunds.end(),
                             [&](const stuUserInOutFund& r) { return r.iExchSn == row.iExchSn; });
    if (same != m_vecInOutFunds.end()) m_vecInOutFunds.erase(same);
    m_vecInOutFunds.push_back(row);
  }
  return row.iExchSn;
}

void CDataProcess::ClearBankChannels(int market) {
  std::lock_guard<CriticalSection> lock(m_csData);
  // find rather than [], so that clearing an unknown market adds no entry; a known market keeps
  // its key with an empty list.
  auto it = m_mapBankChannels.find(market);
  if (it != m_mapBankChannels.end()) it->second.clear();
}

void CDataProcess::AddBankChannel(int market, const stuUserChannel& channel) {
  std::lock_guard<CriticalSection> lock(m_csData);
  m_mapBankChannels[market].push_back(channel);
}

void CDataProcess::ReplaceBankChannels(int market, std::vector<stuUserChannel> channels) {
  std::lock_guard<CriticalSection> lock(m_csData);
  m_mapBankChannels[market] = std::move(channels);
}
