// The current/history pattern of the query pages: a start and an end date
// picker, and on most pages the radios 当前 and 历史 that enable them.
#pragma once

#include <string>

class CNodeBase;

struct stuQueryPickers {
  const char* current;  // null on a page that always queries a span of days
  const char* history;
  const char* begin;
  const char* end;
};

// Registers the radios and pickers, shows today in a picker that has no date
// yet and disables the pickers while 当前 is selected.
void InitQueryPickers(CNodeBase& page, const stuQueryPickers& pickers);
// Enables both pickers exactly when 当前 is not selected.
void SyncQueryPickers(const CNodeBase& page, const stuQueryPickers& pickers);
// True when the page has 历史 selected, or has no 当前 radio at all.
bool IsHistoryQuery(const CNodeBase& page, const stuQueryPickers& pickers);
// The two dates as "%Y-%m-%d"; a missing picker leaves its text empty. When
// the start lies after the end (compared as dates) it tells the user and
// returns false.
bool ReadQueryDates(const CNodeBase& page, const stuQueryPickers& pickers, std::string& begin, std::string& end);
