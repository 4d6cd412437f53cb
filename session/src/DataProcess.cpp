#include "session/DataProcess.h"

#include <algorithm>
#include <utility>

#include "base/Trace.h"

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
    // A text already waiting or on screen is not shown twice; past the bound a
    // flood of texts is only counted.
    if (std::find(m_lstMsg.begin(), m_lstMsg.end(), text) != m_lstMsg.end() || m_setMsgInView.count(text) != 0 ||
        m_lstMsg.size() >= kMaxPendingMessages) {
      ++m_nMsgDropped;
      return;
    }
    m_lstMsg.push_back(text);
  }
  if (m_pShell != nullptr) m_pShell->AddMessageBoxTask(0, 57, 7, 7, "msgboxmsg", "msgboxmsg", receiver);
}

void CDataProcess::TraceDroppedMessages() {
  std::size_t dropped;
  {
    std::lock_guard<CriticalSection> lock(m_csMsgList);
    dropped = std::exchange(m_nMsgDropped, 0);
  }
  if (dropped != 0)
    base::OutputDebugString("CDataProcess: " + std::to_string(dropped) +
                            " messages not shown: shown already or too many at once\r\n");
}

std::vector<std::string> CDataProcess::TakeMessages() {
  std::vector<std::string> texts;
  {
    std::lock_guard<CriticalSection> lock(m_csMsgList);
    texts.assign(m_lstMsg.begin(), m_lstMsg.end());
    m_lstMsg.clear();
  }
  TraceDroppedMessages();
  return texts;
}

void CDataProcess::ShowMessages(const std::function<void(const std::string&)>& show) {
  for (;;) {
    std::string text;
    {
      std::lock_guard<CriticalSection> lock(m_csMsgList);
      if (m_lstMsg.empty()) break;
      text = std::move(m_lstMsg.front());
      m_lstMsg.pop_front();
      m_setMsgInView.insert(text);
    }
    if (!text.empty()) show(text);
    std::lock_guard<CriticalSection> lock(m_csMsgList);
    m_setMsgInView.erase(text);
  }
  TraceDroppedMessages();
}

void CDataProcess::SetOrderResult(int result, const std::string& text) {
  std::lock_guard<CriticalSection> lock(m_csData);
  m_iOrderResult = result;
  m_strOrderResult = text;
}
