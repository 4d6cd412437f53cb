// The issue-market chart panel: label tabs, the watch list, and the twelve
// texts of the status line under the quote list.
#include <algorithm>

#include "session/ClientConfig.h"
#include "session/SlDataStore.h"
#include "session/sl/SlNumbers.h"

namespace {
// The watch list is kept as an ordinary label in m_mapQuoteLabel, recognised by this id, so tabs
// and row display need no special case for it.
constexpr int64_t kWatchListId = 1;
const char* const kWatchListName = "自选商品";
}  // namespace

// The label is built completely before the lock is taken and then replaces any earlier watch list
// as a whole.
void CSlDataStore::LoadCustomGoods() {
  if (!m_pConfig) return;
  stuQuoteLabel watch;
  watch.iLabelId = kWatchListId;
  watch.ssLabelName = kWatchListName;
  watch.iShowOrder = 1;
  for (const std::string& code : m_pConfig->LoadCustomGoods()) watch.goods.insert(code);
  std::lock_guard<std::mutex> lock(m_cs);
  m_mapQuoteLabel[{watch.iShowOrder, watch.iLabelId}] = std::move(watch);
}

void CSlDataStore::FillQuoteLabelTabs() {
  auto chart = Chart();
  if (!chart) return;
  for (const stuQuoteLabel& label : QuoteLabels()) {
    stuLabelTab tab;
    tab.strCaption = label.ssLabelName;
    tab.iId = static_cast<int32_t>(label.iLabelId);
    tab.iWidth = 100;
    chart->SetLabelTab(tab);
  }
}

void CSlDataStore::ShowQuoteLabel(int64_t labelId) {
  auto chart = Chart();
  if (!chart) return;
  // Rows are numbered from 1, so codes A and B become 1:A and 2:B. An unknown label id gives an
  // empty map, which is still passed to the chart.
  std::map<int, std::string> codes;
  for (const stuQuoteLabel& label : QuoteLabels()) {
    if (label.iLabelId != labelId) continue;
    int n = 1;
    for (const std::string& code : label.goods) codes[n++] = code;
    break;
  }
  chart->SetRowStates(codes, 1);
}

// The label is changed and its codes copied under m_cs; the chart update and the save use the copy
// after the lock is released. The complete list is saved, not just the code that changed.
void CSlDataStore::SetCustomGoods(const std::string& code, int add) {
  auto chart = Chart();
  if (!chart || code.empty()) return;
  std::vector<std::string> watch;
  {
    std::lock_guard<std::mutex> lock(m_cs);
    for (auto& [key, label] : m_mapQuoteLabel) {
      if (label.iLabelId != kWatchListId) continue;
      if (add) label.goods.insert(code);
      else label.goods.erase(code);
      watch.assign(label.goods.begin(), label.goods.end());
      break;
    }
  }
  chart->SetRowState(code, add);
  if (m_pConfig) m_pConfig->SaveCustomGoods(watch);
}

void CSlDataStore::UpdateFundTotals() {
  auto chart = Chart();
  auto pages = Pages();
  if (!chart || !pages) return;
  double volume = 0, stock = 0;
  int64_t amount = 0;
  chart->GetQuoteListTotals(volume, amount, stock);
  // The total is scaled by 0.01 before formatting, so 123456 shows as "1234.56". A total of zero
  // shows as "0" in all three fields.
  pages->SetPanelText("SLFund_txt2", FormatPrice(static_cast<double>(amount) * 0.01, "0", 2));
  pages->SetPanelText("SLFund_txt4", FormatPrice(volume, "0", 0));
  pages->SetPanelText("SLFund_txt6", FormatPrice(stock, "0", 0));
}

void CSlDataStore::UpdateFundTexts() {
  auto pages = Pages();
  if (!pages) return;
  const stuSlUserFund f = Fund();
  // Equity is computed here from the locally valued positions, the balance and the three frozen
  // amounts, so it moves with the quotes between two server fund messages.
  const double equity = f.dbHoldValue + f.iBalance + f.iTradeFreeze + f.iIssueFreeze + f.iHisIssueFreeze;
  pages->SetPanelText("SLFund_txt8", FormatPrice(f.iBalance, "0", 2));
  pages->SetPanelText("SLFund_txt10", FormatPrice(f.dbHoldValue, "0", 2));
  pages->SetPanelText("SLFund_txt12", FormatPrice(equity, "0", 2));
}

// Call this after any change to the stored fund; it brings both the fund page and the panel texts
// up to date.
void CSlDataStore::RefreshFundViews() {
  if (auto pages = Pages()) pages->ShowFund(Fund());
  UpdateFundTexts();
}
