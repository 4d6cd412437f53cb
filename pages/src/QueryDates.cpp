/*
 * Reads two date pickers into texts such as "2024-03-05" and turns down a range whose start is
 * after its end, with a box to tell the user.
 */
#include "pages/QueryDates.h"

#include <cstdio>
#include <tuple>

#include "dui/DuiDateTime.h"
#include "dui/DuiSystem.h"
#include "pages/NodeBase.h"

bool ReadQueryDates(const CNodeBase& page, const std::string& startPicker, const std::string& endPicker,
                    stuQueryDates& out) {
  out = {};
  auto read = [&](const std::string& name, std::string& text) -> std::tuple<int, int, int> {
    auto* picker = page.Ctrl<CDuiDateTime>(name);
    // A picker the page lacks leaves its text empty and counts as date zero.
    if (picker == nullptr) return {0, 0, 0};
    const DuiDate d = picker->GetTime();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    text = buf;
    return {d.year, d.month, d.day};
  };
  const auto start = read(startPicker, out.begin);
  const auto end = read(endPicker, out.end);
  // Tuples compare year, then month, then day. Both texts stay in out even when the range is
  // refused.
  if (start <= end) return true;
  DuiSystem::MessageBox(page.ParentWnd(), kDateOrderText, "提示", MB_OK, 370, 200);
  return false;
}
