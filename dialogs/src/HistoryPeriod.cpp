#include "dialogs/HistoryPeriod.h"

#include "dialogs/ListingForms.h"
#include "dui/ControlBase.h"
#include "dui/DlgBase.h"
#include "session/LtAreaCommands.h"

using namespace std::chrono;

namespace {

sys_days StepBackTo(sys_days d, weekday w) {
  while (weekday{d} != w) d -= days{1};
  return d;
}

}  // namespace

std::optional<stuHisPeriod> HistoryPeriod(const std::string& radioName, year_month_day today) {
  const sys_days now{today};
  const sys_days yesterday = now - days{1};
  if (radioName == "radio_button_1") {  // 上日: the last weekday before today
    sys_days d = yesterday;
    if (weekday{d} == Sunday) d -= days{1};
    if (weekday{d} == Saturday) d -= days{1};
    return stuHisPeriod{d, d};
  }
  if (radioName == "radio_button_2")  // 本周
    return stuHisPeriod{StepBackTo(yesterday, Monday), today};
  if (radioName == "radio_button_3") {  // 上周: Monday to Friday of the week before
    // Friday is taken from that Monday: walking forward from a Sunday a week
    // back would run into the current week.
    const sys_days monday = StepBackTo(now - days{7}, Monday);
    return stuHisPeriod{monday, monday + days{4}};
  }
  if (radioName == "radio_button_4") {  // 本月
    const year_month_day y{yesterday};
    return stuHisPeriod{y.year() / y.month() / 1, today};
  }
  if (radioName == "radio_button_5") {  // 上月
    const year_month_day firstOfMonth = today.year() / today.month() / 1;
    const year_month_day last{sys_days{firstOfMonth} - days{1}};
    return stuHisPeriod{last.year() / last.month() / 1, last};
  }
  if (radioName == "radio_button_6") {  // 最近三个月: the same day three months back
    const year_month_day y{yesterday};
    const year_month_day back = y.year() / y.month() / day{1} - months{3};
    // A day past the end of that month runs over into the next one.
    const sys_days start = sys_days{back} + days{static_cast<unsigned>(y.day()) - 1};
    return stuHisPeriod{start, y};
  }
  return std::nullopt;
}

bool ApplyHistoryPeriod(CDlgBase& dialog, const std::string& radioName, std::time_t now,
                        const std::string& startEdit, const std::string& endEdit) {
  auto* start = dynamic_cast<CControlBaseFont*>(dialog.GetControl(startEdit));
  auto* end = dynamic_cast<CControlBaseFont*>(dialog.GetControl(endEdit));
  if (start == nullptr || end == nullptr) return false;
  const std::optional<stuHisPeriod> period = HistoryPeriod(radioName, LocalDate(now));
  if (!period) return false;
  start->SetTitle(FormatDate(period->start));
  end->SetTitle(FormatDate(period->end));
  return true;
}

int HistoryTabSelect(CDlgBase& dialog, int index, int& kind) {
  kind = index;
  if (CControlBase* marker = dialog.GetControl("tabselect")) {
    marker->SetPositionText(ListingTabMarkerPos(index));
    dialog.LayoutControls();
  }
  return 1;
}
