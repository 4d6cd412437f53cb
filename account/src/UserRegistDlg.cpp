/*
 * Runs a four-page registration wizard: personal data, questions and agreements, bank details with
 * photos, and the result. Button and combo messages check the current page and send requests; the
 * next page often waits for the answer. The session delivers answers from another thread, so they
 * are queued under m_mutex and applied on the wizard's thread after a posted message. m_info holds
 * the last registration data received and the remote photo names, and both feed the final request.
 */
#include "account/UserRegistDlg.h"

#include <ctime>
#include <string_view>

#include "account/AccountDlgControls.h"
#include "account/FtpUpload.h"
#include "base/Gbk.h"
#include "base/Trim.h"
#include "dui/DlgBase.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiPicture.h"
#include "dui/DuiSystem.h"
#include "dui/OpenFileDialog.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "toolkit/UnsentBox.h"

namespace {

// Wakes the wizard's own thread to take over queued answers.
constexpr UINT kMsgRegistQueued = WM_USER + 0x233;

// One question of page two. Its option controls are named by the prefix and a number from 1 to
// options, so "rbtS2L4" with 4 options means rbtS2L41 to rbtS2L44.
struct stuQuestion {
  const char* prefix;
  int options;
  bool multiple;
};
// The order here is also the order in which SendRegisterUser sends the answers, so moving a row
// changes the request.
constexpr stuQuestion kQuestions[] = {{"rbtS2L1", 2, false}, {"rbtS2L2", 2, false}, {"chkS2L3", 5, true},
                                      {"rbtS2L4", 4, false}, {"rbtS2L5", 3, false}, {"rbtS2L6", 2, false},
                                      {"rbtS2L7", 2, false}};

std::string Trimmed(const std::string& text) { return std::string(base::Trim(text)); }

CDuiComboBox* Combo(CDlgBase* dlg, const char* name) {
  return dlg != nullptr ? dynamic_cast<CDuiComboBox*>(dlg->GetControl(name)) : nullptr;
}

void ClearCombo(CDlgBase* dlg, const char* name) {
  if (CDuiComboBox* combo = Combo(dlg, name)) {
    combo->ClearItems();
    combo->SetSelectItem(-1);
  }
}

// Fills the combo box with the names, values numbered from `first`, nothing chosen.
template <class Map>
void FillCombo(CDlgBase* dlg, const char* name, const Map& items, int first) {
  CDuiComboBox* combo = Combo(dlg, name);
  if (combo == nullptr) return;
  combo->ClearItems();
  // Numbers follow the container's iteration order: three items with first = 1 get "1", "2" and
  // "3". The selection handlers look entries up by their text, not by these numbers.
  int value = first;
  for (const auto& item : items) combo->AddItem(item.first, std::to_string(value++));
  combo->SetSelectItem(-1);
}

// A missing control and a picture not yet chosen both give an empty string.
std::string PhotoOf(CDlgBase* dlg, int n) {
  auto* picture = dlg != nullptr ? dynamic_cast<CDuiPicture*>(dlg->GetControl("imgShow" + std::to_string(n))) : nullptr;
  return picture != nullptr ? picture->GetImage() : std::string();
}

// Local time as 14 digits, so 5 March 2026 at 09:07:02 gives "20260305090702". The buffer has
// ample room for these and the terminator.
std::string StampNow() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &tm);
  return text;
}

}  // namespace

CDuiUserRegistDlg::CDuiUserRegistDlg() : m_pSession(CDataProcess::GetInstance()) {}

CDuiUserRegistDlg::~CDuiUserRegistDlg() = default;

std::string CDuiUserRegistDlg::PhotoRemoteName(const std::string& base, char letter, const std::string& localPath) {
  return base + letter + PhotoExtension(localPath);
}

// Steps count from 1. All four pages must exist before any is touched, so a layout lacking one
// keeps its present visibility.
void CDuiUserRegistDlg::ShowStep(int step) {
  static const char* const kSteps[] = {"Step1", "Step2", "Step3", "Step4"};
  for (const char* name : kSteps)
    if (!DlgHas(m_pDlg, name)) return;
  for (int i = 0; i < 4; ++i) DlgShow(m_pDlg, kSteps[i], i + 1 == step);
}

void CDuiUserRegistDlg::OnInit() {
  ShowStep(1);
  if (m_pDlg == nullptr) return;
  m_pDlg->ShowWindow(SW_MAXIMIZE);
  DlgRaise(m_pDlg, true);
}

// The base handler goes first and a nonzero result ends the matter. Otherwise 1 means the message
// was used here and 0 that it was not.
LRESULT CDuiUserRegistDlg::OnDuiMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (LRESULT handled = CDuiHandler::OnDuiMessage(uID, name, msg, wParam, lParam)) return handled;
  if (msg == kMsgRegistQueued) {
    RunQueued();
    return 1;
  }
  if (msg == MSG_COMBO_SELECT) {
    if (name == "combS31") OnChannelChanged();
    else if (name == "combS32") OnBankChanged();
    else if (name == "combS33") OnProvinceChanged();
    else if (name == "combS34") OnCityChanged();
    else return 0;
    return 1;
  }
  if (msg != MSG_BUTTON_UP) return 0;
  if (name == "btn.close" || name == "btn.Ok" || name == "btnS1R1" || name == "btnS2R1" || name == "btnS3R1" ||
      name == "btnS4R1") {
    CloseWizard();
  } else if (name == "btnS1L1" || name == "btnS3L0") {
    // Page two does not open here: ApplyRegisterData shows it once the answer to this request has
    // come.
    if (CheckStep1()) RequestRegisterData();
  } else if (name == "btnS2L1" || name == "btnS4L1") {
    // Also the way back from the result page to the bank page, with the answers on page two
    // checked again.
    if (CheckStep2()) ShowStep(3);
  } else if (name == "btnS2L0") {
    ShowStep(1);
  } else if (name == "btnS3L1") {
    Register();
  } else if (name.starts_with("btnLoad")) {
    // Skips the seven letters of "btnLoad", so "btnLoad4" loads photo 4 into imgShow4.
    LoadPhoto(std::atoi(name.c_str() + 7));
  } else if (name == "btnS2L81") {
    m_pSession->OpenUrl(m_info.kaihuurl);
  } else if (name == "btnS2L82") {
    m_pSession->OpenUrl(m_info.touziurl);
  } else if (name == "btnS2L83") {
    m_pSession->OpenUrl(m_info.fengxianurl);
  } else {
    return 0;
  }
  return 1;
}

void CDuiUserRegistDlg::CloseWizard() {
  m_iClosing = 1;
  DlgClose(m_pDlg);
}

// Stops at the first failed rule and passes on the result of DlgRefuse; 1 means the page is
// complete. Controls absent from the layout are not demanded.
int CDuiUserRegistDlg::CheckStep1() {
  struct Rule {
    const char* control;
    const char* refusal;
  };
  static const Rule kTexts[] = {{"edtS1L1", "请填写正确的机构."},
                                {"edtS1L2", "请填写正确的姓名."},
                                {"edtS1L3", "请填写正确的手机号码."},
                                {"edtS1R3", "请填写正确的证件号码."}};
  for (const Rule& rule : kTexts)
    if (DlgHas(m_pDlg, rule.control) && Trimmed(DlgText(m_pDlg, rule.control)).empty())
      return DlgRefuse(m_pDlg, rule.refusal);
  // The choice is required when both buttons exist; with one of them missing there is nothing to
  // choose between.
  if (DlgHas(m_pDlg, "rbtS1R1") && DlgHas(m_pDlg, "rbtS1R2") && !DlgChecked(m_pDlg, "rbtS1R1") &&
      !DlgChecked(m_pDlg, "rbtS1R2"))
    return DlgRefuse(m_pDlg, "请选择性别.");
  static const char* const kPhotos[] = {"请选择上传身份证正面照片.", "请选择上传身份证反面照片.",
                                        "请选择上传手持身份证正面照片."};
  for (int n = 1; n <= 3; ++n)
    if (DlgHas(m_pDlg, "imgShow" + std::to_string(n)) && PhotoOf(m_pDlg, n).empty())
      return DlgRefuse(m_pDlg, kPhotos[n - 1]);
  return 1;
}

// A question counts as present if at least one of its options exists, and as answered if at least
// one is checked. Questions wholly absent from the layout are passed over.
int CDuiUserRegistDlg::CheckStep2() {
  for (const stuQuestion& q : kQuestions) {
    bool present = false, chosen = false;
    for (int i = 1; i <= q.options; ++i) {
      const std::string control = q.prefix + std::to_string(i);
      present = present || DlgHas(m_pDlg, control);
      chosen = chosen || DlgChecked(m_pDlg, control);
    }
    if (present && !chosen) return DlgRefuse(m_pDlg, "请做完所有题目.");
  }
  for (const char* agreement : {"chkS2L81", "chkS2L82", "chkS2L83"})
    if (DlgHas(m_pDlg, agreement) && !DlgChecked(m_pDlg, agreement))
      return DlgRefuse(m_pDlg, "请阅读同意并勾选所有协议书.");
  return 1;
}

// Stricter than the earlier pages: a missing control ends the check with 0 and no message. The
// branch box combS35 must exist but may stay empty, since a branch answer can come back with no
// entries.
int CDuiUserRegistDlg::CheckStep3() {
  for (const char* control : {"combS31", "combS32", "combS33", "combS34", "combS35", "edtS36", "edtS37", "combS38",
                              "imgShow4"})
    if (!DlgHas(m_pDlg, control)) return 0;
  struct Rule {
    const char* control;
    const char* refusal;
  };
  static const Rule kRules[] = {{"combS31", "请填写银行"},     {"combS32", "请填写开户银行"},
                                {"combS33", "请填写开户省份"}, {"combS34", "请填写开户城市"},
                                {"edtS36", "请填写银行卡号"},  {"edtS37", "请填写持卡人姓名"},
                                {"combS38", "请填写银行类型"}};
  for (const Rule& rule : kRules)
    if (Trimmed(DlgText(m_pDlg, rule.control)).empty()) return DlgRefuse(m_pDlg, rule.refusal);
  if (PhotoOf(m_pDlg, 4).empty()) return DlgRefuse(m_pDlg, "请选择上传银行卡正面照片.");
  return 1;
}

// Sends the agent, ID number and mobile number in that order. The answer comes later through
// OnRegisterMessage.
void CDuiUserRegistDlg::RequestRegisterData() {
  const E_SendResult sent = CRegistrationDesk::SendRegisterMessage(
      *m_pSession, Trimmed(DlgText(m_pDlg, "edtS1L1")), Trimmed(DlgText(m_pDlg, "edtS1R3")),
      Trimmed(DlgText(m_pDlg, "edtS1L3")));
  TellUnsent(sent, m_pDlg);
}

// Runs on the caller's thread, so it touches no controls. The lambda keeps its own copy of info
// because it runs after this call may have returned, and the lock is released before the wizard is
// woken.
void CDuiUserRegistDlg::OnRegisterMessage(const stuRegisterInfo& info) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queued.push_back([this, info] { ApplyRegisterData(info); });
  }
  if (m_pDlg != nullptr) m_pDlg->PostMessage(kMsgRegistQueued);
}

// Reads bank, province and city from the boxes as they stand at the time of the call.
stuBranchChoice CDuiUserRegistDlg::CheckBranchReply() {
  return {Trimmed(DlgText(m_pDlg, "combS32")), Trimmed(DlgText(m_pDlg, "combS33")),
          Trimmed(DlgText(m_pDlg, "combS34"))};
}

// Queued like the registration data, with the map copied into the lambda for the later run.
void CDuiUserRegistDlg::FillBranchBanks(const std::map<std::string, std::string>& branches) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queued.push_back([this, branches] { ApplyBranchBanks(branches); });
  }
  if (m_pDlg != nullptr) m_pDlg->PostMessage(kMsgRegistQueued);
}

// The result takes the same queue, so it is applied after answers that were queued earlier.
void CDuiUserRegistDlg::ShowDone(bool success, const std::string& text) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queued.push_back([this, success, text] { ApplyDone(success, text); });
  }
  if (m_pDlg != nullptr) m_pDlg->PostMessage(kMsgRegistQueued);
}

// Takes one entry at a time, oldest first, and runs it with the lock released, so other threads
// can queue meanwhile and an entry may itself cause queuing. One pass can empty the queue for
// several posted messages; the later ones then find nothing and return.
void CDuiUserRegistDlg::RunQueued() {
  for (;;) {
    std::function<void()> next;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_queued.empty()) return;
      next = std::move(m_queued.front());
      m_queued.pop_front();
    }
    next();
  }
}

void CDuiUserRegistDlg::ApplyRegisterData(const stuRegisterInfo& info) {
  ShowStep(2);
  // Replaces the whole struct, remote photo names included; UploadPhotos sets those again before
  // they are sent. The boxes are filled from this copy because their selection handlers search it
  // later.
  m_info = info;
  FillCombo(m_pDlg, "combS31", m_info.channels, 1);
  FillCombo(m_pDlg, "combS33", m_info.provinces, 1);
}

// Banks and branches belong to the previous channel, so both boxes are emptied even when the new
// text matches no channel.
void CDuiUserRegistDlg::OnChannelChanged() {
  ClearCombo(m_pDlg, "combS32");
  ClearCombo(m_pDlg, "combS35");
  auto channel = m_info.channels.find(DlgText(m_pDlg, "combS31"));
  if (channel == m_info.channels.end()) return;
  CDuiComboBox* banks = Combo(m_pDlg, "combS32");
  if (banks == nullptr) return;
  if (channel->second.banks.empty()) {
    // A channel that is its own bank: it stands in the bank box, fixed.
    banks->AddItem(channel->first, "0");
    banks->SetSelectItem(0);
    banks->SetDisable(TRUE);
    return;
  }
  // Undoes the lock that a channel without banks may have put on the box earlier.
  banks->SetDisable(FALSE);
  FillCombo(m_pDlg, "combS32", channel->second.banks, 1);
}

// The branch list was fetched for a certain bank, so a new bank makes it stale. An empty bank text
// leaves it alone.
void CDuiUserRegistDlg::OnBankChanged() {
  if (!DlgText(m_pDlg, "combS32").empty()) ClearCombo(m_pDlg, "combS35");
}

// City and branch both depend on the province. The cities come from m_info without a request,
// while branches have to be asked for.
void CDuiUserRegistDlg::OnProvinceChanged() {
  ClearCombo(m_pDlg, "combS34");
  ClearCombo(m_pDlg, "combS35");
  auto province = m_info.provinces.find(DlgText(m_pDlg, "combS33"));
  if (province != m_info.provinces.end()) FillCombo(m_pDlg, "combS34", province->second, 1);
}

void CDuiUserRegistDlg::OnCityChanged() {
  // Emptied before the request goes out, so branches of the previous city cannot be picked while
  // the answer is on its way.
  ClearCombo(m_pDlg, "combS35");
  const E_SendResult sent = CRegistrationDesk::SendBranchBank(*m_pSession, CheckBranchReply());
  TellUnsent(sent, m_pDlg);
}

// An empty answer changes nothing, and the box stays as OnCityChanged left it. Values start at 0
// here, not at 1 as in the other boxes.
void CDuiUserRegistDlg::ApplyBranchBanks(const std::map<std::string, std::string>& branches) {
  if (!branches.empty()) FillCombo(m_pDlg, "combS35", branches, 0);
}

void CDuiUserRegistDlg::ApplyDone(bool success, const std::string& text) {
  ShowStep(4);
  std::string shown;
  // Drops carriage returns, so "a\r\nb" is shown as "a\nb".
  for (char c : text)
    if (c != '\r') shown += c;
  DlgSetText(m_pDlg, "txtS4T1", shown);
  // After success the ways back and out by btnS4L1 and btnS4R1 give way to the OK button. A
  // failure leaves them as they are, so the user can return to the bank page.
  if (success) {
    DlgShow(m_pDlg, "btnS4L1", false);
    DlgShow(m_pDlg, "btnS4R1", false);
    DlgShow(m_pDlg, "btn.Ok", true);
  }
}

void CDuiUserRegistDlg::LoadPhoto(int n) {
  auto* picture =
      m_pDlg != nullptr ? dynamic_cast<CDuiPicture*>(m_pDlg->GetControl("imgShow" + std::to_string(n))) : nullptr;
  if (picture == nullptr) return;
  // A chooser that was set takes the place of the file dialog. An empty path means nothing was
  // picked, and the present picture stays.
  const std::string path =
      m_chooser ? m_chooser(m_pDlg) : ShowOpenFileDialog(m_pDlg, "导入图片").value_or(std::string());
  if (!path.empty()) picture->SetImage(path);
}

// The order matters: the request carries the remote file names that UploadPhotos writes into
// m_info, so nothing is sent until the uploads have succeeded.
void CDuiUserRegistDlg::Register() {
  if (!CheckStep3()) return;
  if (!UploadPhotos()) {
    DlgRefuse(m_pDlg, "证件照上传失败，请重新点击注册按钮上传.");
    return;
  }
  SendRegisterUser();
}

bool CDuiUserRegistDlg::UploadPhotos() {
  // One base for the four photos, the user name and the time in GBK bytes, so their names differ
  // by letter and extension. A retry in a later second gets a new base.
  const std::string base = base::Utf8ToGbk(DlgText(m_pDlg, "edtS1L2") + StampNow());
  struct Photo {
    int n;
    char letter;
    std::string stuRegisterInfo::*remote;
  };
  static const Photo kPhotos[] = {{1, 'R', &stuRegisterInfo::strPhotoR},
                                  {2, 'W', &stuRegisterInfo::strPhotoW},
                                  {3, 'H', &stuRegisterInfo::strPhotoH},
                                  {4, 'C', &stuRegisterInfo::strPhotoC}};
  // The uploads run inside this call. The loop leaves by break, not return, so that the cursor is
  // reset after a failure too.
  DuiSystem::SetWaitCursor(true);
  bool ok = true;
  for (const Photo& photo : kPhotos) {
    const std::string local = PhotoOf(m_pDlg, photo.n);
    const std::string remote = PhotoRemoteName(base, photo.letter, local);
    m_info.*photo.remote = remote;
    if (!UploadRegistrationImages(m_info, local, remote)) {
      ok = false;
      break;
    }
  }
  DuiSystem::SetWaitCursor(false);
  return ok;
}

// Gives the numbers of the checked options in rising order: options 1 and 3 of a multiple question
// give "13". A single-choice question stops at its first checked option, and no choice gives an
// empty string.
std::string CDuiUserRegistDlg::Answers(int question) const {
  const stuQuestion& q = kQuestions[question];
  std::string answer;
  for (int i = 1; i <= q.options; ++i) {
    if (!DlgChecked(m_pDlg, q.prefix + std::to_string(i))) continue;
    answer += std::to_string(i);
    if (!q.multiple) break;
  }
  return answer;
}

// Gathers the fields from the controls of all pages, visible or not, and from m_info. It relies on
// the checks and uploads that Register has done before.
void CDuiUserRegistDlg::SendRegisterUser() {
  stuUserRegistration req;
  // A control missing from the layout leaves its field unset.
  auto text = [this](const char* control) -> std::optional<std::string> {
    if (!DlgHas(m_pDlg, control)) return std::nullopt;
    return DlgText(m_pDlg, control);
  };
  req.ssAgent = text("edtS1L1");
  req.ssUserName = text("edtS1L2");
  req.ssMobile = text("edtS1L3");
  if (DlgHas(m_pDlg, "combS1R2"))
    req.iIdType = std::atoi(DlgComboValue(m_pDlg, "combS1R2").c_str());
  req.ssIdCode = text("edtS1R3");
  // The value is the character '1' or '2', not the number. With neither button checked the field
  // keeps its initial state.
  if (DlgChecked(m_pDlg, "rbtS1R1"))
    req.iSex = '1';
  else if (DlgChecked(m_pDlg, "rbtS1R2"))
    req.iSex = '2';
  req.szEmail = text("edtS1R4");
  req.szPostcode = text("edtS1L5");
  req.szAddress = text("edtS1L4");
  // Unanswered questions add an empty string, which keeps the position of each answer equal to its
  // index in kQuestions.
  for (int q = 0; q < static_cast<int>(std::size(kQuestions)); ++q)
    req.answers.push_back(Answers(q));
  // The shown names are turned back into codes through the maps that filled the boxes. A channel
  // without banks of its own finds no entry in the inner lookup, so eChannel alone is set.
  auto channel = m_info.channels.find(DlgText(m_pDlg, "combS31"));
  if (channel != m_info.channels.end()) {
    req.eChannel = channel->second.eChannel;
    const std::string bankName = DlgText(m_pDlg, "combS32");
    auto bank = channel->second.banks.find(bankName);
    if (bank != channel->second.banks.end()) {
      req.ssBanksCode = bank->second;
      req.szBank = bank->first;
    }
  }
  req.szBankprovince = text("combS33");
  req.szBankcityname = text("combS34");
  req.szBankdeposit = text("combS35");
  req.szBankAccount = text("edtS36");
  req.szBankaccountname = text("edtS37");
  const std::string accountType = DlgComboValue(m_pDlg, "combS38");
  if (!accountType.empty()) req.iBankdeposittype = std::atoi(accountType.c_str());
  req.ssAvatar = m_info.strPhotoH;
  req.ssIdfrontimage = m_info.strPhotoW;
  req.ssIdreverseimage = m_info.strPhotoR;
  req.ssBankfrontimage = m_info.strPhotoC;
  const E_SendResult sent = CRegistrationDesk::SendRegisterUser(*m_pSession, req);
  TellUnsent(sent, m_pDlg);
}

// Returns false if the dialog cannot be created; otherwise it blocks until the wizard closes and
// returns true, whether or not a registration was made.
bool ShowUserRegistDlg(CClientComm& comm, CDuiUserRegistDlg::PhotoChooser chooser) {
  comm.ConnectForRegistration("", 0);
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_UserRegist", nullptr, "", TRUE, 0, TRUE);
  if (dlg == nullptr) return false;
  auto* handler = new CDuiUserRegistDlg();
  handler->SetDialog(dlg);
  if (chooser) handler->SetPhotoChooser(std::move(chooser));
  DuiSystem::AddHandler(dlg, handler, "", FALSE);
  CRegistrationDesk& desk = CRegistrationDesk::Instance();
  // Done after SetDialog, because an answer that arrives while m_pDlg is null is queued without
  // waking anyone, and before DoModal, so that answers reach the running wizard.
  desk.RegisterDialog(handler);
  dlg->DoModal();
  // A call of the session into the wizard may be in flight on the trade
  // hand-off thread: unregistering waits for it before the wizard goes
  // (removing the handler frees it).
  desk.UnregisterDialog(handler);
  DuiSystem::RemoveHandler(handler);
  DuiSystem::RemoveDialog(dlg);
  return true;
}
