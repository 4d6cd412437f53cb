// The log-in dialog's handler ("dlg_login", "dlg_login_member"): servers
// from "config.ini", the check code, the hand-over of account and password
// to the session, and the progress of the log-in until it completes, fails,
// times out or the dialog closes. The progress follows the session's events
// (posted to the dialog's thread) and one wait for the time-out; nothing
// polls.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "dui/DuiHandler.h"
#include "toolkit/DuiSessionShell.h"
#include "toolkit/DuiWindowPost.h"

class CDataProcess;
class CDlgBase;
class CMarketStores;

enum E_LoginResult { LOGIN_RESULT_NONE = 0, LOGIN_RESULT_OK = 1, LOGIN_RESULT_CLOSED = -1 };

class CDuiLoginDlg : public CDuiHandler {
 public:
  CDuiLoginDlg();
  // Stops following the log-in.
  ~CDuiLoginDlg() override;

  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

  // Opener's settings.
  void SetDialog(CDlgBase* dlg);
  void SetClientType(const std::string& type) { m_strClientType = type; }
  void SetQuoteOnlyLocked(int locked) { m_iQuoteOnlyLocked = locked; }
  void SetStores(CMarketStores* stores) { m_pStores = stores; }

  // 1 logged in, -1 closed by "btn.close", anything else not logged in.
  int GetLoginResult() const { return m_iLoginResult; }
  // Stops following the log-in; the opener calls this as soon as the modal
  // run ends, whichever way the dialog was closed.
  void StopFollowingLogin();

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
  // The session's state once more (posted after link events, and once when
  // the time-out is due); re-entered from a box's loop, it looks again after.
  void OnProgress();
  // Applies one look at the session; false ends the dialog.
  bool ApplyProgress();
  // Stops following and ends the dialog.
  void Finish();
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
  std::string m_strServerName;
  std::atomic<uint32_t> m_dwStartTick{0};
  int m_iSignUpMode = 0;
  CDuiWindowPost m_post;
  bool m_bApplying = false;   // dialog thread
  bool m_bLookAgain = false;  // dialog thread
};
