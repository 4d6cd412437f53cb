// The spot history query ("dlg_history", 历史查询): closed orders, fund flow
// and bank records of a period, each in its tab with a totals row, and the
// shown tab's grid saved as a workbook.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "account/ExcelExport.h"
#include "dialogs/LtDialogHandler.h"
#include "session/FundRecords.h"
#include "session/OrderRecords.h"
#include "toolkit/DuiSessionShell.h"

class CDuiGridCtrl;
struct stuCodeInfo;

class CDuiHistoryDlg : public CLtDialogHandler {
 public:
  ~CDuiHistoryDlg() override;
  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                       LPARAM lParam) override;
  // 1 sent, 0 refused (start after end).
  int SendQuery();
  int OnHistoryReply();
  int ExportToExcel();
  int SelectedTab() const { return m_iTab; }

 private:
  void InsertOrderColumns(CDuiGridCtrl& grid) const;
  void FillOrderGrid(const std::vector<stuOrder>& orders);
  void FillFundFlowGrid(const std::vector<stuUserFundFlow>& flows);
  void FillInOutGrid(const std::vector<stuUserInOutFund>& records);
  CDuiGridCtrl* Grid(int tab) const;

  int m_iTab = 0;  // 0 orders, 1 fund flow, 2 bank in/out
  CDuiTaskReceiver m_receiver{this};
  CTaskReceiver* m_pPrevReceiver = nullptr;
  bool m_bReceiving = false;
};

// The texts of the grid: the column titles, then every row (a missing cell
// is an empty text).
ExcelRows CopyGridTexts(const CDuiGridCtrl& grid);
// "%Y%m%d%H%M%S" in local time.
std::string FormatFileStamp(std::time_t t);
// Sums in hundredths: the money of the rows adds up to the cent however large.
int64_t ToHundredths(double value);
