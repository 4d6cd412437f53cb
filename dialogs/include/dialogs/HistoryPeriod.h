// The history query dialogs' span buttons and kind tabs, shared by the
// listing history and the account history: six period radio buttons fill the
// two date edits, and a tab choice records the history kind and slides the
// marker "tabselect" under the chosen tab.
#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string>

class CDlgBase;

struct stuHisPeriod {
  std::chrono::year_month_day start;
  std::chrono::year_month_day end;
};

// The span of a radio button "radio_button_1" (上日) … "radio_button_6"
// (最近三个月) as seen on the given day, stepped in calendar days; nothing for
// any other name.
std::optional<stuHisPeriod> HistoryPeriod(const std::string& radioName,
                                          std::chrono::year_month_day today);

// Writes the span of the radio button as of now into the two date edits
// ("开始时间" and "结束时间" unless named); false when the name is no period
// or an edit is missing.
bool ApplyHistoryPeriod(CDlgBase& dialog, const std::string& radioName, std::time_t now,
                        const std::string& startEdit = "开始时间",
                        const std::string& endEdit = "结束时间");

// The history kind is the tab's index, whether or not the dialog has a
// marker to move; the marker follows when it is there. Returns 1.
int HistoryTabSelect(CDlgBase& dialog, int index, int& kind);
