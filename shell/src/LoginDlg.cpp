/*
 * Runs the login dialog from the server list to the login result. Login checks the entered code
 * and password, gives the credentials to the session, records the start of the attempt and
 * connects; after that the session's m_loginSignal and one delayed task call OnProgress.
 * ApplyProgress polls the session and moves prompt, bar and button until an outcome ends the
 * dialog through Finish. m_iProgress and m_dwStartTick hold the running attempt. SetDialog comes
 * before OnInit, which registers the signal, and StopFollowingLogin must undo that before the
 * object goes.
 */
#include "shell/LoginDlg.h"

#include "base/TickCount.h"
#include "base/Trim.h"
#include "dui/DlgBase.h"
#include "dui/DuiButton.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiProgress.h"
#include "dui/DuiSystem.h"
#include "session/ClientComm.h"
#include "session/ClientConfig.h"
#include "session/DataProcess.h"
#include "session/LoginProgress.h"
#include "session/MarketStores.h"
#include "shell/CheckCode.h"
#include "shell/Updater.h"

namespace {

constexpr uint32_t kServerTextColor = 0xFF001423;

std::shared_ptr<CClientConfig> Config(CDataProcess* session) {
  return session->m_pConfig ? session->m_pConfig : CClientConfig::OpenDefault();
}

}  // namespace

// The stage is reset at once, so that the first look in OnInit does not take an earlier login's
// stage for this one's.
CDuiLoginDlg::CDuiLoginDlg() : m_pSession(CDataProcess::GetInstance()) { m_pSession->ResetLoginStage(); }

CDuiLoginDlg::~CDuiLoginDlg() { StopFollowingLogin(); }

void CDuiLoginDlg::SetDialog(CDlgBase* dlg) {
  m_pDlg = dlg;
  m_post.SetDialog(dlg);
}

// Takes back both things the session holds from this object, m_post and m_receiver. It has to bear
// repetition: Finish calls it and the destructor calls it again.
void CDuiLoginDlg::StopFollowingLogin() {
  m_pSession->m_loginSignal.ClearFor(&m_post);
  m_pSession->ReleaseReceiver(&CDataProcess::m_pLoginRecv, &m_receiver);
}

// Client type "0" is enough by itself; type "1" also needs strTypeD to be "0" in the session's
// user. Login reads the exchange account and password in these cases alone.
bool CDuiLoginDlg::IsMemberLogin() const {
  if (m_strClientType == "0") return true;
  return m_strClientType == "1" && m_pSession->UserCopy().strTypeD == "0";
}

std::string CDuiLoginDlg::ControlText(const std::string& name) const {
  auto* c = dynamic_cast<CControlBaseFont*>(GetControl(name));
  return c != nullptr ? c->GetTitle() : std::string();
}

void CDuiLoginDlg::EnableLogin(bool enable) {
  if (auto* c = GetControl("button.login")) c->SetDisable(enable ? FALSE : TRUE);
}

void CDuiLoginDlg::SetPrompt(const std::string& text) {
  if (auto* c = dynamic_cast<CControlBaseFont*>(GetControl("prompt"))) c->SetTitle(text);
}

void CDuiLoginDlg::SetProgressBar(int value) {
  if (auto* c = dynamic_cast<CDuiProgress*>(GetControl("登录进度"))) c->SetAttribute("value", std::to_string(value));
}

void CDuiLoginDlg::LoadServerList() {
  auto config = Config(m_pSession);
  CClientComm* comm = CClientComm::GetInstance();
  m_strServerName = std::string(base::Trim(config->ReadSystemText("Server")));
  comm->m_vecServers.clear();
  bool known = false;
  for (const stuServerConfig& s : config->LoadServers()) {
    comm->m_vecServers.push_back({s.strName, s.strIp, s.iPort, s.iGroup, s.iDemo});
    known = known || s.strName == m_strServerName;
  }
  // A remembered server that is no longer configured is forgotten, and OnInit then falls back to
  // the first entry.
  if (!known) m_strServerName.clear();
  const stuSystemConfig system = config->LoadSystem();
  m_pSession->SetOrderSwitches(system.iOrderConfirmation, system.iDeviation);
}

void CDuiLoginDlg::OnInit() {
  CClientComm* comm = CClientComm::GetInstance();
  LoadServerList();
  m_pSession->SetReceiver(&CDataProcess::m_pLoginRecv, &m_receiver);
  StartUpdater(DuiSystem::GetExePath());

  if (auto* server = dynamic_cast<CDuiComboBox*>(GetControl("server"))) {
    server->ClearItems();
    if (comm->m_vecServers.empty()) {
      DuiSystem::MessageBox(m_pDlg, "没有配置服务器！", "", MB_ICONINFORMATION);
      return;
    }
    for (const SServerEntry& s : comm->m_vecServers)
      server->AddItem(s.Name, s.Name, "", Color::Argb(kServerTextColor >> 24, (kServerTextColor >> 16) & 0xFF,
                                                     (kServerTextColor >> 8) & 0xFF, kServerTextColor & 0xFF));
    if (m_strServerName.empty()) m_strServerName = comm->m_vecServers.front().Name;
    server->SetComboValue(m_strServerName);
  }

  if (auto* img = GetControl("imgcheckcode")) img->SetAttribute("image", "skins\\image\\bg.bmp");
  RefreshCheckCode();

  auto config = Config(m_pSession);
  const stuSystemConfig system = config->LoadSystem();
  if (auto* c = dynamic_cast<CControlBaseFont*>(GetControl("username"))) c->SetTitle(system.strUserID);
  if (m_strClientType == "0")
    if (auto* c = dynamic_cast<CControlBaseFont*>(GetControl("exchangename"))) c->SetTitle(system.strExchangeUserID);

  if (auto* regist = dynamic_cast<CControlBaseFont*>(GetControl("btn.Regist"))) {
    m_iSignUpMode = system.iDispDemoAccount;
    // Mode 0 hides the button, 1 shows it and 2 shows it with the account-opening caption; another
    // value leaves the control as it was.
    if (m_iSignUpMode == 0) regist->SetVisible(FALSE);
    if (m_iSignUpMode == 1) regist->SetVisible(TRUE);
    if (m_iSignUpMode == 2) {
      regist->SetVisible(TRUE);
      regist->SetTitle("注册开户");
    }
  }
  if (auto* quoteOnly = GetControl("AloneQuotelogin")) {
    quoteOnly->SetVisible(system.iShowAloneQ != 0 ? TRUE : FALSE);
    if (m_iQuoteOnlyLocked == 1) quoteOnly->SetDisable(TRUE);
  }
  if (DuiSystem::GetString("MainLink").empty())
    if (auto* link = GetControl("linkMainWebL")) link->SetVisible(FALSE);
  m_pSession->SetClientType(m_strClientType);
  if (m_pDlg != nullptr) m_pDlg->SetTopMost(true);
  // The callback captures this, so it has to be cleared before the dialog object goes. Raising the
  // signal straight after setting it makes the dialog look at what the session reached before this
  // callback was in place.
  m_pSession->m_loginSignal.Set(&m_post, [this] { OnProgress(); });
  m_pSession->m_loginSignal.Raise();
}

LRESULT CDuiLoginDlg::OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (LRESULT r = CDuiHandler::OnDuiMessage(uID, strName, uMsg, wParam, lParam)) return r;
  if (strName == "button.login" && uMsg == MSG_BUTTON_UP) {
    Login();
    return 1;
  }
  if (strName == "AloneQuotelogin" && uMsg == MSG_BUTTON_UP) {
    QuoteOnlyLogin();
    return 1;
  }
  if (strName == "btn.close" && uMsg == MSG_BUTTON_UP) {
    m_iLoginResult = LOGIN_RESULT_CLOSED;
    Finish();
    return 1;
  }
  if (strName == "updatecheckcode" && uMsg == MSG_BUTTON_UP) {
    RefreshCheckCode();
    return 1;
  }
  if (strName == "msgboxmsg" && uMsg == MSG_MSGBOX) {
    ShowQueuedMessages();
    return 1;
  }
  if (strName == "server" && uMsg == MSG_COMBO_SELECT) return 1;
  if (strName == "btn.Regist" && uMsg == MSG_BUTTON_UP) return OpenSignUp();
  return 0;
}

void CDuiLoginDlg::RefreshCheckCode() {
  m_strCheckCode = MakeCheckCode();
  ShowCheckCode(m_strCheckCode, this);
}

// The server is saved as soon as the connection is asked for, without waiting for the login, so
// the next dialog preselects it even after a failed attempt. Without a server box nothing is
// connected or saved.
void CDuiLoginDlg::ConnectChosenServer() {
  auto* server = dynamic_cast<CDuiComboBox*>(GetControl("server"));
  if (server == nullptr) return;
  const std::string name = server->GetTitle();
  CClientComm::GetInstance()->ConnectServer(name);
  Config(m_pSession)->WriteSystemText("Server", name);
  m_pSession->SetServerName(name);
}

void CDuiLoginDlg::Login() {
  if (m_pStores != nullptr) m_pStores->SetQuoteMode(false);
  m_strEnteredCode = ControlText("checkcode");
  if (!CheckCodeMatches(m_strEnteredCode, m_strCheckCode)) {
    DuiSystem::MessageBox(m_pDlg, "验证码输入不对，请重新输入!", "", MB_ICONINFORMATION);
    // A wrong entry uses up the old code. The empty-password path below keeps it, so the user can
    // go on with the same one.
    RefreshCheckCode();
    m_iLoginResult = LOGIN_RESULT_NONE;
    return;
  }
  m_strUserName = ControlText("username");
  m_strPassword = std::string(base::Trim(ControlText("pwd")));
  if (m_strPassword.empty()) {
    DuiSystem::MessageBox(nullptr, "密码不能为空", "提示", MB_OK, 370, 200);
    return;
  }
  const bool member = IsMemberLogin();
  const std::string proxyAccount = member ? ControlText("exchangename") : std::string();
  const std::string proxyPassword = member ? ControlText("exchangepwd") : std::string();
  m_pSession->SetLoginCredentials(m_strUserName, m_strPassword, proxyAccount, proxyPassword);
  auto* remember = dynamic_cast<CDuiCheckButton*>(GetControl("checkbutton"));
  if (remember != nullptr && remember->GetCheck()) {
    auto config = Config(m_pSession);
    config->WriteSystemText("UserID", m_strUserName);
    if (m_strClientType != "1") config->WriteSystemText("ExchangeUserID", proxyAccount);
  }
  // The attempt's state is set before the links start: on loopback the first
  // stage may be reached before ConnectServer returns.
  m_iProgress = 10;
  SetPrompt("开始登陆");
  SetProgressBar(10);
  EnableLogin(false);
  // 0 means no attempt is running; a tick of 0 counts from the next one.
  const uint32_t now = base::GetTickCount();
  m_dwStartTick = now != 0 ? now : 1;
  // One wait for the time-out, counted from the click; the look it brings
  // ends an attempt that has not succeeded by then.
  if (m_pDlg != nullptr) m_pDlg->PostTaskAfter(kLoginTimeoutMs, [this] { OnProgress(); });
  ConnectChosenServer();
}

// Skips the check code and password, and forgets the user before the links start. Unlike Login it
// posts no time-out task.
void CDuiLoginDlg::QuoteOnlyLogin() {
  if (m_pStores != nullptr) m_pStores->SetQuoteMode(true);
  m_pSession->ForgetUser();
  ConnectChosenServer();
}

int CDuiLoginDlg::OpenSignUp() {
  // The account-opening dialogs come with the account subsystem; until then
  // the button opens nothing.
  return 1;
}

void CDuiLoginDlg::ShowQueuedMessages() {
  m_pSession->ShowMessages(
      [](const std::string& text) { DuiSystem::MessageBox(nullptr, text, "", MB_ICONINFORMATION); });
}

// Applies one poll result to the controls. True means that further signals still matter, false
// that OnProgress should finish the dialog; error and time-out return true because the user may
// try again.
bool CDuiLoginDlg::ApplyProgress() {
  const uint32_t start = m_dwStartTick;
  const stuLoginProgress p = PollLoginProgress(*m_pSession, m_iProgress, start, base::GetTickCount());
  switch (p.iAction) {
    case LOGIN_ACTION_SUCCESS:
      SetPrompt(p.strText);
      m_iLoginResult = LOGIN_RESULT_OK;
      m_iProgress = 100;
      SetProgressBar(100);
      EnableLogin(true);
      return false;
    case LOGIN_ACTION_NONE:
      // A negative progress means no change, so prompt and bar stay as they are.
      if (p.iProgress >= 0) {
        m_iProgress = p.iProgress;
        SetPrompt(p.strText);
        SetProgressBar(p.iProgress);
      }
      return true;
    case LOGIN_ACTION_RESET:
      EnableLogin(true);
      SetProgressBar(0);
      return true;
    case LOGIN_ACTION_ERROR:
      m_dwStartTick = 0;
      m_iProgress = 0;
      EnableLogin(true);
      return true;
    case LOGIN_ACTION_FORCED_OUT:
      CClientComm::GetInstance()->UnLinkAll();
      EnableLogin(true);
      DuiSystem::MessageBox(m_pDlg, DuiSystem::ExpandStringRefs("[1000]"), "", MB_ICONINFORMATION);
      return true;
    case LOGIN_ACTION_MUST_RELOGIN:
      // Nothing more is looked at: the box is the dialog's last word.
      StopFollowingLogin();
      CClientComm::GetInstance()->UnLinkAll();
      EnableLogin(true);
      DuiSystem::MessageBox(m_pDlg, "用户需要下线重新登录!", "", MB_ICONINFORMATION);
      return false;
    case LOGIN_ACTION_TIMEOUT:
      CClientComm::GetInstance()->UnLinkAll();
      EnableLogin(true);
      // Cleared before the box opens: a signal that arrives while it is up makes OnProgress look
      // again afterwards, and that look must not find the same attempt and time it out twice.
      m_iProgress = 0;
      m_dwStartTick = 0;
      DuiSystem::MessageBox(m_pDlg, "登录超时,请重新登录!", "", MB_ICONINFORMATION);
      return true;
  }
  return true;
}

// A message box inside ApplyProgress can let another signal in before the first look has ended.
// The inner call then just sets m_bLookAgain and the outer loop polls once more, so looks are
// neither nested nor lost; three signals during one box lead to one further look. A final result
// stops the loop even if another look was asked for.
void CDuiLoginDlg::OnProgress() {
  if (m_bApplying) {
    m_bLookAgain = true;
    return;
  }
  m_bApplying = true;
  bool more = true;
  do {
    m_bLookAgain = false;
    more = ApplyProgress();
  } while (more && m_bLookAgain);
  m_bApplying = false;
  if (!more) Finish();
}

// The dialog ends with IDCANCEL after success as well, so the outcome has to be read from
// m_iLoginResult.
void CDuiLoginDlg::Finish() {
  StopFollowingLogin();
  if (m_pDlg != nullptr) m_pDlg->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
}
