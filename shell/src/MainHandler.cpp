#include "shell/MainHandler.h"

#include <ctime>

#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"

namespace {

constexpr UINT kClockMs = 1000;

// Local time of seconds since 1970; empty when the value cannot be converted.
std::string TimeText(int64_t seconds, const char* format) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (seconds <= 0 || localtime_r(&t, &local) == nullptr) return std::string();
  char buffer[64];
  return std::strftime(buffer, sizeof buffer, format, &local) != 0 ? std::string(buffer) : std::string();
}

void SetText(CDuiHandler* h, const std::string& name, const std::string& text) {
  if (auto* c = dynamic_cast<CControlBaseFont*>(h->GetControl(name))) c->SetTitle(text);
}

}  // namespace

CDuiHandlerMain::CDuiHandlerMain() : m_pSession(CDataProcess::GetInstance()) {}

CDuiHandlerMain::~CDuiHandlerMain() {
  if (UINT id = m_uClockTimer.exchange(0)) DuiSystem::RemoveTimer(id);
  std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
  if (m_pSession->m_pMainRecv == &m_receiver) m_pSession->m_pMainRecv = nullptr;
  if (m_pSession->m_pMainHandler == &m_receiver) m_pSession->m_pMainHandler = nullptr;
  if (m_pSession->m_pMainDlg == m_pDlg) m_pSession->m_pMainDlg = nullptr;
}

std::string CDuiHandlerMain::StatusText() const {
  std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
  std::string text = m_pSession->m_strServerName + "  账号:" + m_pSession->m_strAccount + "  用户:" +
                     m_pSession->m_strUserName;
  if (!m_pSession->m_strRuleGroupName.empty()) text += "  组别:" + m_pSession->m_strRuleGroupName;
  const std::string login = TimeText(m_pSession->m_iLoginTm, "%Y-%m-%d %H:%M:%S");
  if (!login.empty()) text += "  登录时间:" + login;
  return text;
}

void CDuiHandlerMain::OnInit() {
  {
    std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
    m_pSession->m_pMainDlg = m_pDlg;
    m_pSession->m_pMainHandler = &m_receiver;
    m_pSession->m_pMainRecv = &m_receiver;
  }
  SetText(this, "StatusTxt", StatusText());
  UpdateClock();
  m_uClockTimer = DuiSystem::AddTimer(kClockMs, "SysTm");
  // Texts that arrived between the log-in and this window.
  ShowQueuedMessages();
}

LRESULT CDuiHandlerMain::OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                                      LPARAM lParam) {
  if (LRESULT r = CDuiHandler::OnDuiMessage(uID, strName, uMsg, wParam, lParam)) return r;
  if (strName == "btn.close" && uMsg == MSG_BUTTON_UP) {
    if (DuiSystem::MessageBox(m_pDlg, "你确认退出吗？", "提示", MB_YESNO, 370, 200) == IDYES) Close();
    return 1;
  }
  if (strName == "msgboxmsg" && uMsg == MSG_MSGBOX) {
    ShowQueuedMessages();
    return 1;
  }
  return 0;
}

void CDuiHandlerMain::OnTimer(UINT uTimerID, const std::string&) {
  if (uTimerID != 0 && uTimerID == m_uClockTimer && !m_bStop) UpdateClock();
}

void CDuiHandlerMain::UpdateClock() {
  SetText(this, "SysTm", TimeText(static_cast<int64_t>(std::time(nullptr)), "%Y-%m-%d %H:%M:%S"));
}

void CDuiHandlerMain::ShowQueuedMessages() {
  for (const std::string& text : m_pSession->TakeMessages())
    if (!text.empty()) DuiSystem::MessageBox(m_pDlg, text, "提示", MB_OK, 370, 200);
}

void CDuiHandlerMain::Close() {
  m_bStop = true;
  if (UINT id = m_uClockTimer.exchange(0)) DuiSystem::RemoveTimer(id);
  if (m_pDlg != nullptr) m_pDlg->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
}
