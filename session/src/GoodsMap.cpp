/*
 * Keeps the session's code records and OTC quotes in maps keyed by code, under the data lock. The
 * map owns the code records, so a pointer from a lookup is good only until that code is added
 * again or the map is cleared.
 */
#include "session/DataProcess.h"

void CDataProcess::AddCodeInfo(std::unique_ptr<stuCodeInfo> info) {
  if (!info) return;
  std::lock_guard<CriticalSection> lock(m_csData);
  std::string code = info->strCode;
  m_mapCodeInfo[std::move(code)] = std::move(info);
}

stuCodeInfo* CDataProcess::FindCodeInfo(const std::string& code) {
  std::lock_guard<CriticalSection> lock(m_csData);
  auto it = m_mapCodeInfo.find(code);
  return it == m_mapCodeInfo.end() ? nullptr : it->second.get();
}

void CDataProcess::ClearCodeInfo() {
  std::lock_guard<CriticalSection> lock(m_csData);
  m_mapCodeInfo.clear();
}

void CDataProcess::UpdateOtcQuoteRow(stuOtcQuote row) {
  row.strSeller = "10086";
  row.cSide = '1';
  row.dbOfferPrice1 = 8000.0;
  row.dbOfferPrice2 = 6000.0;
  row.iGridRow1 = -1;
  row.iGridRow2 = -1;
  std::lock_guard<CriticalSection> lock(m_csData);
  // Each call uses up two row numbers, even for a code already held: from 4 the row gets 4 and 5,
  // and the next starts at 6.
  row.iRowNo1 = m_iNextOtcRowNo;
  row.iRowNo2 = m_iNextOtcRowNo + 1;
  m_iNextOtcRowNo += 2;
  std::string code = row.strCode;
  m_mapOtcQuote[std::move(code)] = std::move(row);
}
