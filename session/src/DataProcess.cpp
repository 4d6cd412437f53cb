#include "session/DataProcess.h"

// The shell installs its services at start-up; until then nothing is shown.
CDataProcess* CDataProcess::GetInstance() {
  static CDataProcess* instance = [] {
    auto* session = new CDataProcess();
    session->m_pConfig = CClientConfig::OpenDefault();
    return session;
  }();
  return instance;
}

CDataProcess::CDataProcess() = default;
CDataProcess::~CDataProcess() = default;

void CDataProcess::QueueMessage(const std::string& text, CTaskReceiver* receiver) {
  {
    std::lock_guard<CriticalSection> lock(m_csMsgList);
    m_lstMsg.push_back(text);
  }
  if (m_pShell != nullptr) m_pShell->AddMessageBoxTask(0, 57, 7, 7, "msgboxmsg", "msgboxmsg", receiver);
}

std::vector<std::string> CDataProcess::TakeMessages() {
  std::lock_guard<CriticalSection> lock(m_csMsgList);
  std::vector<std::string> texts(m_lstMsg.begin(), m_lstMsg.end());
  m_lstMsg.clear();
  return texts;
}

void CDataProcess::SetOrderResult(int result, const std::string& text) {
  std::lock_guard<CriticalSection> lock(m_csData);
  m_iOrderResult = result;
  m_strOrderResult = text;
}
