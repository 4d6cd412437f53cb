/*
 * Merges rows by strCode, newest content winning, until Take empties them; Add returns true just
 * for the first call since Take, so one notification covers a batch.
 */
#include "session/QuotedRows.h"

#include <utility>

bool CQuotedRows::Add(const std::vector<stuCodeInfo>& rows) {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (const stuCodeInfo& row : rows) {
    const auto [it, added] = m_index.try_emplace(row.strCode, m_rows.size());
    if (added)
      m_rows.push_back(row);
    else
      m_rows[it->second] = row;
  }
  return !std::exchange(m_bQueued, true);
}

std::vector<stuCodeInfo> CQuotedRows::Take() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_bQueued = false;
  m_index.clear();
  return std::exchange(m_rows, {});
}
