// The date range of a history query: two date pickers whose dates go into
// the request as "%Y-%m-%d". A start after the end is refused with the
// message the query pages share, and nothing is sent.
#pragma once

#include <string>

class CNodeBase;

struct stuQueryDates {
  std::string begin, end;  // empty for a picker the page lacks
};

// False, after telling the user, when the start date lies after the end
// date; the days are compared, never the times of day. A missing picker
// counts as the earliest date.
bool ReadQueryDates(const CNodeBase& page, const std::string& startPicker, const std::string& endPicker,
                    stuQueryDates& out);

inline constexpr const char* kDateOrderText = "开始日期必须小于等于结束日期.";
