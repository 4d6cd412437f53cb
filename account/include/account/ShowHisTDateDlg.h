// A past day's time-share of one goods in a chart of its own
// ("dlg_ShowHisTDate"). Apart from the other viewers: the chart's records
// and the session's share names of their own.
#pragma once

#include <vector>

#include "account/ViewerDialogs.h"
#include "charts/ChartRecords.h"

// A past day's time-share as the issue-market store receives it.
struct stuHisTrendPayload {
  stuChartGoods goods;
  int64_t iDayStart = 0;
  stuTradeHours hours;
  std::vector<stuChartQuote> quotes;
};

class CDuiShowHisTDateDlg : public CViewerDialog {
 public:
  void SetPayload(stuHisTrendPayload payload) { m_payload = std::move(payload); }
  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  stuHisTrendPayload m_payload;
};

// "dlg_ShowHisTDate" with a past day's time-share.
bool ShowHisTDateDlg(const stuHisTrendPayload& payload);
