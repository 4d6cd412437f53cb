// The log-in dialog's handler ("dlg_login", "dlg_login_member"): servers
// from "config.ini", the check code, the hand-over of account and password
// to the session, and a progress thread that follows the log-in until it
// completes, fails, times out or the dialog closes.
#pragma once

#include "toolkit/DuiSessionShell.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "dui/DuiHandler.h"

class CDataProcess;
class CDlgBase;
class CMarketStores;

enum E_LoginResult { LOGIN_RESULT_NONE = 0, LOGIN_RESULT_OK = 1, LOGIN_RESULT_CLOSED = -1 };

class CDuiLoginDlg : public CDuiHandler {
 public:
  CDuiLoginDlg();
  // Stops and joins the progress thread.
  ~CDuiLoginDlg() override;

  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

  // Opener's settings.
  void SetDialog(CDlgBase* dlg) { m_pDlg = dlg; }
  void SetClientType(const std::string& type) { m_strClientType = type; }
  void SetQuoteOnlyLocked(int locked) { m_iQuoteOnlyLocked = locked; }
  void SetStores(CMarketStores* stores) { m_pStores = stores; }

  // 1 logged in, -1 closed by "btn.close", anything else not logged in.
  int GetLoginResult() const { return m_iLoginResult; }
  // Ends the progress thread and waits for it; the opener calls this as soon
  // as the modal run ends, whichever way the dialog was closed.
  void StopProgressThread();

  void LoadServerList();
  void Login();
  void QuoteOnlyLogin();
  int OpenSignUp();
  void ShowQueuedMessages();
  void RefreshCheckCode();
  const std::string& GetCheckCode() const { return m_strCheckCode; }

 private:
  // What the session queues its tasks for while this window is open.
  CDuiTaskReceiver m_receiver{this};
  void ProgressThread();
  // Applies one poll of the session; false ends the thread.
  bool ApplyProgress();
  bool IsMemberLogin() const;
  void EnableLogin(bool enable);
  void SetPrompt(const std::string& text);
  void SetProgressBar(int value);
  void ConnectChosenServer();
  std::string ControlText(const std::string& name) const;

  CDlgBase* m_pDlg = nullptr;
  CDataProcess* m_pSession;
  CMarketStores* m_pStores = nullptr;
  std::string m_strCheckCode;
  std::string m_strEnteredCode;
  std::string m_strUserName;
  std::string m_strPassword;
  std::atomic<int> m_iLoginResult{LOGIN_RESULT_NONE};
  std::atomic<int> m_iProgress{0};
  std::string m_strClientType = "1";
  int m_iQuoteOnlyLocked = 0;
  std::atomic<int> m_iClose{0};      // "btn.close": the thread ends and closes the dialog
  std::atomic<bool> m_bStopping{false};  // the opener ends the thread; nothing is posted
  std::string m_strServerName;
  std::atomic<uint32_t> m_dwStartTick{0};
  int m_iSignUpMode = 0;
  std::thread m_thread;
};
