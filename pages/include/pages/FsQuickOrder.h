// The issue market's quick order dialog "dlg_JyQuickOrder": one order at the
// price of a depth level picked in the chart's price panel, sent as it stands
// (no question, no result shown; the store handles the answer).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "dui/DuiHandler.h"
#include "session/sl/SlRecords.h"

class CDlgBase;
class CSlDataStore;

// The raw price of a depth level: 0, 1, 2 are sell levels 3, 2, 1 and 3, 4, 5
// buy levels 1, 2, 3; 0 for any other level.
uint32_t QuickLevelTicks(const stuQuoteData& quote, int level);
// That price as the order forms show it: scaled by the row's decimals, empty for zero.
std::string QuickLevelPriceText(const stuSlQuoteRow& row, int level);

class CDuiFsQuickOrder : public CDuiHandler {
 public:
  // The row is the chart's right-panel goods as it was when the level was
  // picked (a copy); without it the fields stay empty.
  CDuiFsQuickOrder(int level, bool sell, CDlgBase* dlg, CSlDataStore* store, std::optional<stuSlQuoteRow> row)
      : m_nLevel(level), m_bSell(sell), m_pDlg(dlg), m_pStore(store), m_row(std::move(row)) {}

  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam) override;
  // Sends 200035 from the fields; false (nothing sent) for a goods the store does not hold.
  bool SendOrder();

 private:
  void SetSellCaptions();
  void OnSubmit();
  void CloseDialog();
  std::string Text(const std::string& name) const;
  void SetText(const std::string& name, const std::string& text) const;

  const int m_nLevel;
  const bool m_bSell;
  CDlgBase* const m_pDlg;
  CSlDataStore* const m_pStore;
  const std::optional<stuSlQuoteRow> m_row;
};
