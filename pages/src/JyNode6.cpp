/*
 * Shows account funds in numbered cells and two histories, fund flows and money moved in and out,
 * in grids. One list of cell numbers drives both the registration of the cells and their filling,
 * with FundValue choosing the figure for each. The queries take their dates from the pickers of
 * their own tab, and the radio buttons decide whether those pickers can be used. Results come back
 * through the fill methods.
 */
#include "pages/JyNode6.h"

#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"
#include "session/SlDataStore.h"
#include "session/commands/SlRequests.h"
#include "session/sl/SlCodeTexts.h"
#include "session/sl/SlNumbers.h"

namespace {

// Cell(86) gives "Jy_d2_n6_tab1_t86"; the number has to match the control's name.
std::string Cell(int n) { return "Jy_d2_n6_tab1_t" + std::to_string(n); }

// The value of each tab-1 cell, summed in double precision.
double FundValue(int cell, const stuSlUserFund& f) {
  // Some figures appear twice: 36 and 82, 46 and 62, 54 and 66 each share a field, so a change to
  // one usually concerns its partner.
  switch (cell) {
    case 12: return f.iOpenBalance;
    case 14: return f.iDayThreeCharge;
    case 16: return f.iBalance;
    // The net movement: 500 in and 200 out show 300, and more out than in gives a negative figure.
    case 22: return f.iInFunds - f.iOutFunds;
    case 24: return f.iIssueCharge;
    case 26: return f.dbHoldValue;
    case 32: return f.iInOutCharge;
    case 34: return f.iTradeCharge;
    case 36: return f.iTradeFreeze;
    case 42: return f.iSellPayment;
    case 44: return f.iRegistCharge + f.iCancelCharge;
    case 46: return f.iIssueFreeze;
    case 52: return f.iBuyPayment;
    case 54: return f.iOtherFreeze;
    case 56: return f.iHisIssueFreeze;
    case 62: return f.iIssueFreeze;
    case 66: return f.iOtherFreeze;
    case 72: return f.iRollbackIssueFreeze;
    case 74: return f.iOtherCharge;
    case 76: return f.iHisOtherFreeze;
    case 82: return f.iTradeFreeze;
    case 84: return f.iFundsConvertinto - f.iFundsConvertout;
    case 86:
      // Adds frozen money back to balance and holdings: 1000 held, 200 free and 50 frozen for
      // trades make 1250 when the other freezes are 0.
      return f.dbHoldValue + f.iBalance + f.iTradeFreeze + f.iIssueFreeze + f.iHisIssueFreeze + f.iOtherFreeze;
    default: return 0;
  }
}

// A new case in FundValue shows up only if its number is listed here as well; a number listed
// without a case falls to the default and shows zero.
constexpr int kCells[] = {12, 14, 16, 22, 24, 26, 32, 34, 36, 42, 44, 46,
                          52, 54, 56, 62, 64, 66, 72, 74, 76, 82, 84, 86};

std::string InOutTypeText(int type) {
  // The codes are digit characters, so '1' is matched but the integer 1 ends in the default text.
  switch (type) {
    case '1': return "签约";
    case '2': return "解约";
    case '3': return DuiSystem::GetString("MONEYIN");
    case '4': return DuiSystem::GetString("MONEYOUT");
    case '5': return DuiSystem::GetString("FundsType2");
    case '6': return DuiSystem::GetString("FundsType1");
    default: return "其它";
  }
}

std::string ExchStatusText(int status) {
  // Compares digit characters as well; an unknown status gets a text of its own rather than an
  // empty cell.
  switch (status) {
    case '0': return "已受理";
    case '1': return "已审核";
    case '2': return "支付完成";
    case '3': return "作废";
    default: return "其它";
  }
}

}  // namespace

CJyNode6* CJyNode6::GetInstance() {
  static CJyNode6* instance = new CJyNode6();
  return instance;
}

const std::vector<std::string>& CJyNode6::FundCells() {
  // Built once, on the first call, in the order of kCells. Being static, it outlives the call, so
  // returning a reference is fine.
  static const std::vector<std::string> cells = [] {
    std::vector<std::string> out;
    for (int n : kCells) out.push_back(Cell(n));
    return out;
  }();
  return cells;
}

void CJyNode6::InitCtrls() {
  for (const std::string& cell : FundCells()) AddCtrl(cell);
  for (const char* name : {kFlowGrid, kInOutGrid, "Jy_d2_n6_tab2_rbtn1", "Jy_d2_n6_tab3_rbtn1", "Jy_d2_n6_tab2_rbtn2",
                           "Jy_d2_n6_tab3_rbtn2", "Jy_d2_n6_tab", "Jy_d2_n6_tab3_nw1", "Jy_d2_n6_tab3_nw2",
                           "Jy_d2_n6_tab2_nw1", "Jy_d2_n6_tab2_nw2"})
    AddCtrl(name);
  InitDatePicker("Jy_d2_n6_tab3_nw1", false);
  InitDatePicker("Jy_d2_n6_tab3_nw2", false);
  InitDatePicker("Jy_d2_n6_tab2_nw1", true);
  InitDatePicker("Jy_d2_n6_tab2_nw2", true);
}

void CJyNode6::FillFundInfo(const stuSlUserFund& fund) {
  // Cell 64 has no figure behind it and shows a bare 0, while the others get two decimals.
  for (int n : kCells) SetText(Cell(n), n == 64 ? "0" : FormatPrice(FundValue(n, fund), "0", 2));
}

void CJyNode6::FillFundFlowList(const stuFundFlow& flow, int row) {
  auto* grid = Ctrl<CDuiGridCtrl>(kFlowGrid);
  if (grid == nullptr) return;
  const std::string cells[] = {std::to_string(flow.iId), flow.szChangeTime, FormatPrice(flow.iChangeFund, "0", 2),
                               FormatPrice(flow.iBalance, "0", 2), GetSlFundFlowTypeText(flow.eFundFlowType),
                               std::to_string(flow.iChangeSn)};
  InsertGridRow(*grid, row, cells);
}

void CJyNode6::FillInOutList(int row, const stuInOutFund& r) {
  auto* grid = Ctrl<CDuiGridCtrl>(kInOutGrid);
  if (grid == nullptr) return;
  // The first column is a running number from 1, not a record id, so it cannot be used to look up
  // the entry.
  const std::string cells[] = {std::to_string(row + 1),
                               r.ssApplyTime,
                               InOutTypeText(r.eInoutType),
                               FormatPrice(r.iAmount, "0", 2),
                               ExchStatusText(r.eExchStatus),
                               r.ssAuditTime,
                               FormatPrice(static_cast<double>(r.iExchSn), "0", 0),
                               r.ssApplyRemark,
                               r.ssBankMsg};
  InsertGridRow(*grid, row, cells);
}

void CJyNode6::FillFundFlows(const std::vector<stuFundFlow>& flows) {
  RefillGrid(kFlowGrid, [&] {
    for (size_t i = 0; i < flows.size(); ++i) FillFundFlowList(flows[i], static_cast<int>(i));
  });
}

void CJyNode6::FillInOuts(const std::vector<stuInOutFund>& rows) {
  RefillGrid(kInOutGrid, [&] {
    for (size_t i = 0; i < rows.size(); ++i) FillInOutList(static_cast<int>(i), rows[i]);
  });
}

std::optional<stuHistoryQuery> CJyNode6::HistoryQuery(const std::string& tab) const {
  std::string begin, end;
  // The tab name selects the pair of pickers: "tab2" reads Jy_d2_n6_tab2_nw1 and
  // Jy_d2_n6_tab2_nw2. If the range is refused, no query is built.
  if (!ReadDateRange("Jy_d2_n6_" + tab + "_nw1", "Jy_d2_n6_" + tab + "_nw2", begin, end))
    return std::nullopt;
  int64_t operatorId = 0;
  stuHistoryQuery query;
  // Identity delivers both ids at once; the operator id is not needed for a history query and is
  // dropped.
  Identity(query.iUid, operatorId);
  // An empty date leaves the query's default for that end of the range.
  if (!begin.empty()) query.szStartTradingDay = begin;
  if (!end.empty()) query.szEndTradingDay = end;
  return query;
}

int CJyNode6::QueryFundFlow() {
  if (m_pStore == nullptr) return 0;
  const std::optional<stuHistoryQuery> query = HistoryQuery("tab2");
  if (!query) return 0;
  Sent(CSlRequests(*m_pStore).QueryFundFlow(*query));
  return 1;
}

int CJyNode6::QueryInOut() {
  if (m_pStore == nullptr) return 0;
  std::optional<stuHistoryQuery> history;
  // Only the second radio button asks for a date range. Otherwise history stays empty and the
  // request goes out without one.
  if (IsRadioChecked("Jy_d2_n6_tab3_rbtn2")) {
    history = HistoryQuery("tab3");
    // Stops here, because going on with an empty history would send the query without dates
    // instead of the one the user chose.
    if (!history) return 0;
  }
  Sent(CSlRequests(*m_pStore).QueryInOut(history));
  return 1;
}

int CJyNode6::OnRadioChange(const std::string&) {
  // Which radio button changed does not matter, as both tabs are brought up to date each time.
  for (const std::string tab : {"tab2", "tab3"}) {
    const std::string prefix = "Jy_d2_n6_" + tab;
    EnableHistoryPickers(prefix + "_rbtn1", prefix + "_nw1", prefix + "_nw2");
  }
  return 1;
}
