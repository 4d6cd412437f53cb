/*
 * Handles the current and history radios and the two date pickers that a query page names in
 * stuQueryPickers. InitQueryPickers comes first, since it registers the controls the other
 * functions look up. SyncQueryPickers has to run again whenever the radio choice changes. When a
 * query is sent, IsHistoryQuery tells its kind and ReadQueryDates gives its range. A null name for
 * the current radio means the page has no such choice.
 */
#include "pages/QueryPickers.h"

#include <ctime>
#include <tuple>

#include "dui/DuiButton.h"
#include "dui/DuiDateTime.h"
#include "dui/DuiSystem.h"
#include "pages/NodeBase.h"

namespace {
DuiDate Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The C library counts years from 1900 and months from 0: 124 and 2 become 2024 and 3.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// No name and no such control both count as not checked.
bool Checked(const CNodeBase& page, const char* radio) {
  auto* button = radio != nullptr ? page.Ctrl<CDuiCheckButton>(radio) : nullptr;
  return button != nullptr && button->GetCheck();
}
}  // namespace

void InitQueryPickers(CNodeBase& page, const stuQueryPickers& pickers) {
  for (const char* name : {pickers.current, pickers.history, pickers.begin, pickers.end})
    if (name != nullptr) page.AddCtrl(name);
  for (const char* name : {pickers.begin, pickers.end})
    if (auto* picker = page.Ctrl<CDuiDateTime>(name); picker != nullptr && picker->GetTime() == DuiDate{})
      picker->SetTime(Today());
  SyncQueryPickers(page, pickers);
}

void SyncQueryPickers(const CNodeBase& page, const stuQueryPickers& pickers) {
  if (pickers.current == nullptr) return;
  // The dates are locked while the current radio is checked, as they matter to a history query
  // alone.
  const bool history = !Checked(page, pickers.current);
  page.SetDisabled(pickers.begin, !history);
  page.SetDisabled(pickers.end, !history);
}

bool IsHistoryQuery(const CNodeBase& page, const stuQueryPickers& pickers) {
  // A page without the current radio always asks for history.
  return pickers.current == nullptr || Checked(page, pickers.history);
}

bool ReadQueryDates(const CNodeBase& page, const stuQueryPickers& pickers, std::string& begin, std::string& end) {
  auto* first = page.Ctrl<CDuiDateTime>(pickers.begin);
  auto* last = page.Ctrl<CDuiDateTime>(pickers.end);
  begin = first != nullptr ? first->GetTitle() : "";
  end = last != nullptr ? last->GetTitle() : "";
  // With a picker missing there is no order to test, so the range passes with an empty text on
  // that side.
  if (first == nullptr || last == nullptr) return true;
  const DuiDate a = first->GetTime(), b = last->GetTime();
  if (std::tie(a.year, a.month, a.day) > std::tie(b.year, b.month, b.day)) {
    DuiSystem::MessageBox(page.ParentWnd(), "开始日期必须小于等于结束日期.", "提示", MB_OK, 370, 200);
    return false;
  }
  return true;
}
