/*
 * Sets the session's m_iShowHisTDate while holding m_csData, the session's own lock.
 */
#include "SessionSwitches.h"

#include <mutex>

#include "session/DataProcess.h"

void SetShowHisTDate(int value) {
  CDataProcess* session = CDataProcess::GetInstance();
  std::lock_guard<base::CriticalSection> lock(session->m_csData);
  session->m_iShowHisTDate = value;
}
