/*
 * Runs the program as a chain of modal dialogs: log-in, an optional risk prompt, required password
 * changes and then the main window. Each stage pairs a dialog with a handler, runs it, reads the
 * handler's result and detaches both before the next begins. A stop request can arrive at any
 * stage; the stop flag and the pointers to the running dialog are shared under one mutex for that.
 * Once the toolkit is up, each way out of InitInstance goes through EndEarly, which stops the
 * links before releasing the toolkit.
 */
#include "shell/KorvaneApp.h"

#include <cstdio>
#include <cstdlib>

#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "session/ClientComm.h"
#include "session/ClientConfig.h"
#include "session/DataProcess.h"
#include "shell/ChartControl.h"
#include "shell/CrashHandler.h"
#include "shell/LoginDlg.h"
#include "shell/MainHandler.h"
#include "shell/PassWordDlg.h"
#include "shell/RiskPrompt.h"
#include "shell/StopSignals.h"
#include "skin/EmbeddedSkin.h"
#include "zelkova/FormulaFace.h"

namespace {

constexpr UINT kAppId = 1115;
constexpr UINT kDialogTemplate = 102;

// Text that does not start with a number counts as 0, so such a switch is off.
int SkinNumber(const std::string& name) { return std::atoi(DuiSystem::GetConfig(name).c_str()); }

}  // namespace

CKorvaneApp::CKorvaneApp() = default;
CKorvaneApp::~CKorvaneApp() = default;

// Called by the stop-signal watch. The flag stays set, so a request that finds no dialog running
// still keeps the next one from being created. The main window is closed through its handler,
// other dialogs are cancelled.
void CKorvaneApp::RequestStop() {
  std::lock_guard<std::mutex> lock(m_stopMutex);
  m_bStopRequested = true;
  DuiSystem::EndMessageBoxes();
  if (m_pMain != nullptr)
    m_pMain->Close();
  else if (m_pRunning != nullptr)
    m_pRunning->EndDialog(IDCANCEL);
}

// Records the dialog a stop request has to end; null clears the record. A stop that came between
// the check before creation and this call found nothing to close, so it is carried out here.
void CKorvaneApp::SetRunning(CDlgBase* dlg, CDuiHandlerMain* main) {
  std::lock_guard<std::mutex> lock(m_stopMutex);
  m_pRunning = dlg;
  m_pMain = main;
  if (!m_bStopRequested || dlg == nullptr) return;
  if (main != nullptr)
    main->Close();
  else
    dlg->EndDialog(IDCANCEL);
}

bool CKorvaneApp::StopRequested() {
  std::lock_guard<std::mutex> lock(m_stopMutex);
  return m_bStopRequested;
}

// Type "1" with typeD "0" logs in through the member layout, yet MainLayout looks at type alone
// and gives it "dlg_main".
std::string CKorvaneApp::LoginLayout(const std::string& type, const std::string& typeD) {
  return type == "0" || (type == "1" && typeD == "0") ? "dlg_login_member" : "dlg_login";
}

std::string CKorvaneApp::MainLayout(const std::string& type) { return type == "0" ? "dlg_main_member" : "dlg_main"; }

bool CKorvaneApp::ShowsRiskPrompt(const std::string& riskPrompt) { return riskPrompt == "1" || riskPrompt == "2"; }

// Takes over the handler: on failure it is deleted here and must not be touched again. On success
// both objects remain for the caller, who reads the result and then calls Detach.
bool CKorvaneApp::RunModal(const std::string& layout, CDuiHandler* handler, CDlgBase** created) {
  CDlgBase* dlg = StopRequested() ? nullptr : DuiSystem::CreateDialogByName(layout, nullptr, "", TRUE, 0, TRUE);
  *created = dlg;
  if (dlg == nullptr) {
    delete handler;
    return false;
  }
  // Each handler class has its own SetDialog, hence the casts. The dialog is set before the
  // handler is added and can receive events.
  if (auto* login = dynamic_cast<CDuiLoginDlg*>(handler)) login->SetDialog(dlg);
  if (auto* risk = dynamic_cast<CDuiRiskPrompt*>(handler)) risk->SetDialog(dlg);
  if (auto* pwd = dynamic_cast<CDuiPassWordDlg*>(handler)) pwd->SetDialog(dlg);
  if (auto* main = dynamic_cast<CDuiHandlerMain*>(handler)) main->SetDialog(dlg);
  DuiSystem::AddHandler(dlg, handler, "", FALSE);
  if (dynamic_cast<CDuiHandlerMain*>(handler) != nullptr) dlg->ShowWindow(SW_MAXIMIZE);
  SetRunning(dlg);
  dlg->DoModal();
  SetRunning(nullptr);
  return true;
}

// The handler goes first, while its dialog still exists. Read any result before this call.
void CKorvaneApp::Detach(CDuiHandler* handler, CDlgBase* dlg) {
  DuiSystem::RemoveHandler(handler);
  DuiSystem::RemoveDialog(dlg);
}

BOOL CKorvaneApp::EndEarly(BOOL result) {
  // The watch ends first, so no stop request reaches a toolkit that is being taken down.
  m_stopWatch.reset();
  // A box open on a link's thread would keep it from ending.
  DuiSystem::EndMessageBoxes();
  // Links and hand-off threads go before the toolkit, so no link event
  // reaches a handler that is being removed.
  if (m_pComm != nullptr) m_pComm->Stop();
  DuiSystem::Release();
  return result;
}

// A dialog that could not be shown and one left without a change both give false, and InitInstance
// ends the program on either.
bool CKorvaneApp::RunPasswordChange(int mode) {
  auto* handler = new CDuiPassWordDlg();
  handler->SetForced(1);
  handler->SetMode(mode);
  CDlgBase* dlg = nullptr;
  if (!RunModal("dlg_password", handler, &dlg)) return false;
  const bool changed = handler->GetResult() == 1;
  Detach(handler, dlg);
  return changed;
}

// Redirects names to their dark variants, "TxtClr" to "TxtClr1" for example. It has to run before
// the main dialog is created from its layout.
void CKorvaneApp::ApplyDarkVariant() {
  DuiSystem::SetSkinAlias("IDB_BK_JYQ", "IDB_BK_JYQ_B");
  DuiSystem::SetSkinAlias("IDB_BOX_JYQ", "IDB_BOX_JYQ_B");
  for (const char* name : {"TxtClr", "TxtClr_V", "TxtClr_D", "LstClr_T", "LstClr_N", "LstClr_H", "LstClr_P"})
    DuiSystem::SetStringAlias(name, std::string(name) + "1");
}

BOOL CKorvaneApp::InitInstance() {
  m_bCrashHandler = InstallCrashHandler();
  // The skin is registered before the toolkit is constructed with its name.
  RegisterKorvaneSkin();
  new DuiSystem(nullptr, 0, kEmbeddedSkinName, kAppId, kDialogTemplate, "");
  RegisterChartControl();
  m_stopWatch = std::make_unique<CStopSignalWatch>([this] { RequestStop(); });
  // Stays null until the links are created below, which tells EndEarly whether there is anything
  // to stop.
  m_pComm = nullptr;
  const std::string folder = DuiSystem::GetExePath();
  if (!m_instance.Acquire(DuiSystem::GetConfig("appMutex"), folder)) {
    std::fprintf(stderr, "Korvane 已在运行（程序目录 %s），请切换到已打开的窗口。\n", folder.c_str());
    return EndEarly(TRUE);
  }

  CDataProcess* session = CDataProcess::GetInstance();
  auto config = CClientConfig::OpenDefault();
  const stuSystemConfig system = config->LoadSystem();
  const std::string type = system.strType.empty() ? "1" : system.strType;
  const std::string riskPrompt = system.strRiskPrompt;
  session->Attach(config, &m_shell, m_stores.Seam());
  session->SetStartupSwitches(system.strTypeD.empty() ? "1" : system.strTypeD, SkinNumber("EncryptionMode"));
  {
    // The quote server's log-in comes from the settings; nothing is built in.
    CIniProfileStore ini(folder + "config.ini");
    session->SetQuoteCredentials(ini.Read("Quote", "User", ""), ini.Read("Quote", "Password", ""));
  }
  m_pComm = CClientComm::GetInstance();
  m_stores.Connect(m_pComm, config);
  const std::string typeD = session->UserCopy().strTypeD;

  // The log-in.
  auto* login = new CDuiLoginDlg();
  login->SetClientType(type);
  login->SetStores(m_stores.Seam());
  CDlgBase* dlg = nullptr;
  if (!RunModal(LoginLayout(type, typeD), login, &dlg)) return EndEarly(TRUE);
  login->StopFollowingLogin();
  if (login->GetLoginResult() != LOGIN_RESULT_OK) return EndEarly(FALSE);
  Detach(login, dlg);

  if (ShowsRiskPrompt(riskPrompt)) {
    auto* risk = new CDuiRiskPrompt();
    if (!RunModal("dlg_riskprompt", risk, &dlg)) return EndEarly(TRUE);
    const bool accepted = risk->GetResult() == 1;
    Detach(risk, dlg);
    if (!accepted) return EndEarly(TRUE);
  }

  // Copied afresh, since the reset flags are wanted as they stand after the log-in.
  const stuSessionUser user = session->UserCopy();
  const int resetLogin = user.iResetLoginPwd, resetPhone = user.iResetPhonePwd;
  // In this mode both required password changes are skipped, even with the reset flags set.
  const bool proxyMode = type == "1" && typeD == "0";
  if (resetLogin != 0 && !proxyMode && !RunPasswordChange(PWD_MODE_LOGIN)) return EndEarly(TRUE);
  if (resetPhone != 0 && !proxyMode && !RunPasswordChange(PWD_MODE_PHONE)) return EndEarly(TRUE);

  session->SetDisplaySwitches(SkinNumber("ShowHisTDate"), SkinNumber("ShowMultTDate"), SkinNumber("SLTradeBkclr"));
  if (SkinNumber("SLTradeBkclr") != 0) ApplyDarkVariant();

  // RunModal is not used here, because the formula library has to be set up between creating the
  // dialog and running it.
  CDlgBase* mainDlg =
      StopRequested() ? nullptr : DuiSystem::CreateDialogByName(MainLayout(type), nullptr, "", TRUE, 0, TRUE);
  if (mainDlg == nullptr) return EndEarly(TRUE);
  // The formula library's dialogs take the main dialog as their parent.
  DuiSystem::SetMainDialog(mainDlg);
  CFormulaFace::InitDefineTech();
  auto* main = new CDuiHandlerMain();
  main->SetDialog(mainDlg);
  main->SetIssueStore(&m_stores.Issue());
  DuiSystem::AddHandler(mainDlg, main, "", FALSE);
  mainDlg->ShowWindow(SW_MAXIMIZE);
  SetRunning(mainDlg, main);
  mainDlg->DoModal();
  SetRunning(nullptr);
  // Boxes still open (an error flood's among them) would hold the window's
  // handler and the links' threads; the program is ending.
  DuiSystem::EndMessageBoxes();

  // Teardown runs against the order of setup: formula library, main dialog pointer, then handler
  // and dialog.
  CFormulaFace::ExitDefineTech();
  DuiSystem::SetMainDialog(nullptr);
  Detach(main, mainDlg);
  return EndEarly(FALSE);
}

int CKorvaneApp::ExitInstance() {
  if (m_bCrashHandler) UninstallCrashHandler();
  // Cleared so that a second call does not uninstall the handler again.
  m_bCrashHandler = false;
  return 0;
}
