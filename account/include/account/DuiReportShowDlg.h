// The customer report window ("dlg_ReportShow", 客户报表): a period and the
// ticked sections asked for with 50013, the answer laid out as a page in
// "RepShow_rc", saved as a picture or a workbook.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "account/ReportData.h"
#include "dialogs/LtDialogHandler.h"
#include "session/HisReport.h"

class CDuiReportShow;
class CSessionShell;

// The show-term bits and their boxes.
enum : int {
  REPORT_FUNDS = 0x01,          // Chk1
  REPORT_LIMIT_ORDERS = 0x02,   // Chk2
  REPORT_POSITIONS = 0x04,      // Chk3
  REPORT_CLOSINGS = 0x08,       // Chk5
  REPORT_DELIVERIES = 0x10,     // Chk6
  REPORT_GOODS_SUMMARY = 0x20,  // Chk4
  REPORT_FUND_FLOW = 0x40,      // Chk7
};

class CDuiReportShowDlg : public CLtDialogHandler {
 public:
  // How long a query waits for its answer before the dialog says none came.
  static constexpr unsigned kAnswerWaitMs = 10000;

  ~CDuiReportShowDlg() override;
  void OnInit() override;
  void OnTimer(UINT uTimerID, const std::string& strTimerName) override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                       LPARAM lParam) override;
  // From the trade link: kept and handed to the dialog's own thread.
  void ShowReport(const stuHisReport& report) override;

  int GetShowTerm() const;
  int SendQuery();
  void Reset();
  int SaveAsPicture();
  int SaveAsExcel();
  // Lays out an answer to the current query (others are ignored).
  void ShowReportNow(const stuHisReport& report);
  // The page's title and the query's lines, before the answer fills it.
  void ShowQueryHeader();
  stuReportData ReportData() const;

 private:
  void SetPeriod(const std::string& radio);
  void LayOutPage(const stuReportData& data, const std::vector<std::pair<std::string, std::string>>& pairs,
                  const std::vector<stuReportSection>& sections);
  CDuiReportShow* Page() const;

  std::atomic<int> m_iShowTerm{-1};
  std::atomic<bool> m_bAwaiting{false};  // a query is out and its answer has not been shown
  std::atomic<UINT> m_uWaitTimer{0};
  mutable std::mutex m_lock;  // the report data and the answer waiting for the dialog
  stuReportData m_report;
  std::unique_ptr<stuHisReport> m_pending;
};

// The sections of an answer in page order, as the page and the workbook show them.
std::vector<stuReportSection> BuildReportSections(const stuHisReport& report, CSessionShell* shell);
// The fifteen fund pairs.
std::vector<std::pair<std::string, std::string>> BuildFundPairs(const stuReportFund& fund);
