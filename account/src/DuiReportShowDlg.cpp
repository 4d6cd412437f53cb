#include "account/DuiReportShowDlg.h"

#include <ctime>

#include "account/AccountSupport.h"
#include "account/DuiHistoryDlg.h"
#include "account/DuiReportControls.h"
#include "account/ExcelExport.h"
#include "account/SaveFileDlg.h"
#include "dialogs/HistoryPeriod.h"
#include "dui/DlgBase.h"
#include "dui/DuiButton.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "session/LtDataStore.h"
#include "session/commands/AccountRequests.h"
#include "toolkit/UnsentBox.h"

namespace {

// Box name and bit, in bit order.
const std::pair<const char*, int> kTerms[] = {
    {"Chk1", REPORT_FUNDS},     {"Chk2", REPORT_LIMIT_ORDERS}, {"Chk3", REPORT_POSITIONS},
    {"Chk5", REPORT_CLOSINGS},  {"Chk6", REPORT_DELIVERIES},   {"Chk4", REPORT_GOODS_SUMMARY},
    {"Chk7", REPORT_FUND_FLOW},
};

constexpr const char* kReportNotice = "repmsg";
constexpr const char* kNoAnswerNotice = "repwait";
constexpr const char* kPictureNotSaved =
    "报表图片没有保存：文件名须以 .png、.bmp、.jpeg、.gif 或 .tiff 结尾，且所选文件夹可以写入。";

std::string QueryTime(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y:%m:%d %H:%M:%S", &tm);
  return buf;
}

}  // namespace

CDuiReportShow* CDuiReportShowDlg::Page() const {
  return m_pDlg != nullptr ? dynamic_cast<CDuiReportShow*>(m_pDlg->GetControl("RepShow_rc")) : nullptr;
}

CDuiReportShowDlg::~CDuiReportShowDlg() {
  if (UINT id = m_uWaitTimer.exchange(0)) DuiSystem::RemoveTimer(id);
}

void CDuiReportShowDlg::OnInit() {
  SetPeriod("Tm1");
  RaiseTopmost();
}

void CDuiReportShowDlg::SetPeriod(const std::string& radio) {
  if (m_pDlg == nullptr || radio.size() != 3) return;
  ApplyHistoryPeriod(*m_pDlg, "radio_button_" + radio.substr(2), std::time(nullptr), "BgTm", "EdTm");
}

LRESULT CDuiReportShowDlg::OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                                        LPARAM lParam) {
  if (LRESULT r = CDuiHandler::OnDuiMessage(uID, strName, uMsg, wParam, lParam)) return r;
  if (uMsg == MSG_HISTORY && strName == kReportNotice) {
    std::unique_ptr<stuHisReport> report;
    {
      std::lock_guard<std::mutex> lock(m_lock);
      report = std::move(m_pending);
    }
    if (report) ShowReportNow(*report);
    return 1;
  }
  if (uMsg == MSG_HISTORY && strName == kNoAnswerNotice) {
    if (m_bAwaiting.exchange(false))
      Refuse("没有收到交易服务器的报表应答，请稍后重新查询。");
    return 1;
  }
  if (uMsg != MSG_BUTTON_UP) return 0;
  if (strName == "btn.close" || strName == "btn.Ok") {
    Close();
    return 1;
  }
  if (strName == "Find") {
    SendQuery();
  } else if (strName == "LoadOut") SaveAsExcel();
  else if (strName == "Print") SaveAsPicture();
  else if (strName == "Reset") Reset();
  else if (strName.rfind("Tm", 0) == 0) SetPeriod(strName);
  return 0;
}

// The timer thread's tick: once the wait is over the dialog's own thread
// tells the user, unless the answer came meanwhile.
void CDuiReportShowDlg::OnTimer(UINT uTimerID, const std::string&) {
  if (uTimerID == 0 || uTimerID != m_uWaitTimer.load()) return;
  if (UINT id = m_uWaitTimer.exchange(0)) DuiSystem::RemoveTimer(id);
  if (m_bAwaiting.load() && m_pDlg != nullptr)
    DuiSystem::AddHistoryTask(0, MSG_HISTORY, 0, 0, kNoAnswerNotice, "", m_pDlg);
}

int CDuiReportShowDlg::GetShowTerm() const {
  int bits = 0;
  for (const auto& [box, bit] : kTerms)
    if (Checked(box)) bits |= bit;
  return bits;
}

int CDuiReportShowDlg::SendQuery() {
  CDataProcess& session = m_pStore->Session();
  stuReportQuery query;
  const std::string account = session.UserCopy().strAccount;
  query.iUid = session.StoreUserId();
  // As typed: the exchange judges the dates.
  const std::string begin = Text("BgTm"), end = Text("EdTm");
  query.szBeginDate = begin;
  query.szEndDate = end;
  const int bits = GetShowTerm();
  query.iShowTerm = bits;
  // Everything about the query is in place before it leaves: its answer may
  // come on the trade link before this returns.
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_report.Clear();
    m_report.iShowTerm = bits;
    m_report.login = "登陆账号:" + account;
    m_report.start = "开始时间:" + begin;
    m_report.end = "结束时间:" + end;
    m_report.queryTime = "查询时间:" + QueryTime(std::time(nullptr));
  }
  m_iShowTerm = bits;
  // The page names the query at once; its sections come with the answer.
  ShowQueryHeader();
  m_bAwaiting = true;
  if (UINT id = m_uWaitTimer.exchange(DuiSystem::AddTimer(kAnswerWaitMs))) DuiSystem::RemoveTimer(id);
  if (!TellUnsent(CAccountRequests(session).QueryReport(query), m_pDlg)) {
    // Nothing went out, so no answer is awaited.
    m_bAwaiting = false;
    if (UINT id = m_uWaitTimer.exchange(0)) DuiSystem::RemoveTimer(id);
  }
  return 0;
}

void CDuiReportShowDlg::ShowReport(const stuHisReport& report) {
  // Called on the trade link; the page is the dialog's to change.
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_pending = std::make_unique<stuHisReport>(report);
  }
  if (m_pDlg != nullptr) DuiSystem::AddHistoryTask(0, MSG_HISTORY, 0, 0, kReportNotice, "", m_pDlg);
}

void CDuiReportShowDlg::ShowReportNow(const stuHisReport& report) {
  if (report.iShowTerm != m_iShowTerm.load()) return;  // an answer to an earlier query
  m_bAwaiting = false;
  CSessionShell* const shell = m_pStore->Session().Shell();
  std::vector<std::pair<std::string, std::string>> pairs;
  if (report.fund.iUid > 0) pairs = BuildFundPairs(report.fund);
  std::vector<stuReportSection> sections = BuildReportSections(report, shell);
  stuReportData data;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_report.agency = "所属机构:" + report.szAgentCode;
    m_report.pairs = pairs;
    m_report.sections = sections;
    data = m_report;
  }
  LayOutPage(data, pairs, sections);
}

void CDuiReportShowDlg::LayOutPage(const stuReportData& data,
                                   const std::vector<std::pair<std::string, std::string>>& pairs,
                                   const std::vector<stuReportSection>& sections) {
  CDuiReportShow* page = Page();
  if (page == nullptr) return;
  page->WithPage([&](CReportPage& p) {
    p.Clear();
    p.SetHeader("客户报表", {data.queryTime, data.login, data.start, data.agency, data.end}, page->ShowsAgency());
    if (!pairs.empty()) p.SetPairs("账户资金", pairs);
    for (const auto& s : sections) p.AddTable(s.title, s.header, s.rows);
    return 0;
  });
  page->LayoutPage();
}

void CDuiReportShowDlg::ShowQueryHeader() { LayOutPage(ReportData(), {}, {}); }

stuReportData CDuiReportShowDlg::ReportData() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_report;
}

void CDuiReportShowDlg::Reset() {
  SetPeriod("Tm1");
  for (const auto& [box, bit] : kTerms)
    if (auto* check = dynamic_cast<CDuiCheckButton*>(m_pDlg != nullptr ? m_pDlg->GetControl(box) : nullptr))
      check->SetCheck(bit != REPORT_FUND_FLOW);
  if (CDuiReportShow* page = Page()) {
    page->WithPage([](CReportPage& p) {
      p.Clear();
      return 0;
    });
    page->LayoutPage();
  }
}

int CDuiReportShowDlg::SaveAsPicture() {
  CDuiReportShow* page = Page();
  if (page == nullptr) return 0;
  const int height = page->WithPage([](CReportPage& p) { return p.Height(); });
  if (height > CReportPage::kMaxPageHeight) {
    Refuse("报表太长，无法保存为一张图片，请缩短查询的时间段或少选几项后再保存，或导出为Excel。");
    return 0;
  }
  const auto path = AskSavePath(m_pDlg, "保存报表文件", FormatFileStamp(std::time(nullptr)) + ".png");
  if (!path) return 0;
  // A picture that was not written is said so: the user would otherwise
  // look for a file that does not exist.
  if (!page->SaveImage(*path)) Refuse(kPictureNotSaved);
  return 0;
}

int CDuiReportShowDlg::SaveAsExcel() {
  const auto path = AskSavePath(m_pDlg, "保存Excel文件", FormatFileStamp(std::time(nullptr)) + ".xlsx");
  if (!path) return 0;
  if (ExportReportToExcel(*path, ReportData()) != 0)
    Refuse("导出失败：无法写入 " + *path + "，请检查文件夹是否存在并可写，或换一个位置保存。");
  return 0;
}
