// The funds page 资金信息 (CJyNode6, "divJyNode6") in three tabs: the 24
// figures of the issue-market account, the fund flow of a date range
// (500007) and the bank transfers, current (200061) or of a date range (500009).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pages/NodeBase.h"
#include "session/FundRecords.h"
#include "session/commands/SpotTickets.h"
#include "session/sl/SlAccountRecords.h"

class CJyNode6 : public CNodeBase {
 public:
  static CJyNode6* GetInstance();
  static constexpr const char* kFlowGrid = "Jy_d2_n6_tab2_lst";
  static constexpr const char* kInOutGrid = "Jy_d2_n6_tab3_lst";

  void InitCtrls() override;
  void FillFundInfo(const stuSlUserFund& fund);
  void FillFundFlowList(const stuFundFlow& flow, int row);
  void FillInOutList(int row, const stuInOutFund& record);
  // Whole refills, each under its grid's row lock.
  void FillFundFlows(const std::vector<stuFundFlow>& flows);
  void FillInOuts(const std::vector<stuInOutFund>& rows);
  int QueryFundFlow();
  int QueryInOut();
  int OnRadioChange(const std::string& name);

  // The tab-1 cells in their order, with what each shows.
  static const std::vector<std::string>& FundCells();

 private:
  CJyNode6() = default;
  // The history query of a tab's date range; nothing when the dates are refused.
  std::optional<stuHistoryQuery> HistoryQuery(const std::string& tab) const;
};
