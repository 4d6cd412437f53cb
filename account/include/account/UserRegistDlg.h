// The account opening wizard "dlg_UserRegist": personal data and three
// identity photos, a questionnaire and the agreements, the bank account and
// the bank-card photo, then the result. The session's answers arrive on the
// trade hand-off thread; the wizard takes them over on its own thread.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "dui/DuiHandler.h"
#include "session/sl/Registration.h"

class CClientComm;
class CDataProcess;
class CDlgBase;
namespace QX::TRADE::OUTSTRUCT_PROTO {
class OutRegisterUserReq;
}

class CDuiUserRegistDlg : public CDuiHandler, public CRegistrationDialog {
 public:
  // Chooses the photo for a "btnLoad" button; the default opens the toolkit's
  // file dialog "导入图片". Empty = nothing chosen.
  using PhotoChooser = std::function<std::string(CDlgBase* dlg)>;

  CDuiUserRegistDlg();
  ~CDuiUserRegistDlg() override;

  void SetDialog(CDlgBase* dlg) { m_pDlg = dlg; }
  void SetPhotoChooser(PhotoChooser chooser) { m_chooser = std::move(chooser); }

  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

  // The session's side: each queues the answer and wakes the wizard's thread.
  void OnRegisterMessage(const stuRegisterInfo& info) override;
  stuBranchChoice CheckBranchReply() override;
  void FillBranchBanks(const std::map<std::string, std::string>& branches) override;
  void ShowDone(bool success, const std::string& text) override;

  int Closing() const { return m_iClosing; }

  // The remote name of a photo: base + letter + the extension of the local file.
  static std::string PhotoRemoteName(const std::string& base, char letter, const std::string& localPath);

 private:
  void ShowStep(int step);
  int CheckStep1();
  int CheckStep2();
  int CheckStep3();
  void RequestRegisterData();
  void ApplyRegisterData(const stuRegisterInfo& info);
  void OnChannelChanged();
  void OnBankChanged();
  void OnProvinceChanged();
  void OnCityChanged();
  void ApplyBranchBanks(const std::map<std::string, std::string>& branches);
  void ApplyDone(bool success, const std::string& text);
  void LoadPhoto(int n);
  void Register();
  bool UploadPhotos();
  void SendRegisterUser();
  std::string Answers(int question) const;
  void CloseWizard();
  void RunQueued();

  CDlgBase* m_pDlg = nullptr;
  CDataProcess* m_pSession;
  int m_iClosing = 0;
  stuRegisterInfo m_info;
  PhotoChooser m_chooser;
  std::mutex m_mutex;  // guards m_queued
  std::deque<std::function<void()>> m_queued;
};

// Opened by the log-in dialog's "btn.Regist": connects for the registration,
// runs the wizard modally on the calling thread, registered with the session
// while it runs. False when the dialog could not be created.
bool ShowUserRegistDlg(CClientComm& comm, CDuiUserRegistDlg::PhotoChooser chooser = {});
