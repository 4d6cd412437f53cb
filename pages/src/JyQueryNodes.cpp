/*
 * Shared part of the query pages: it builds control names from the page number, switches the date
 * pickers with the current and history radios, and sends the record request. The list itself is
 * filled elsewhere, when the answer arrives.
 */
#include "pages/JyQueryNodes.h"

#include "dui/DuiGridCtrl.h"
#include "session/SlDataStore.h"

std::string CJyQueryNode::Name(const char* block, const char* kind) const {
  return std::string("Jy_") + block + "_n" + std::to_string(m_nPage) + "_" + kind;
}

void CJyQueryNode::InitCtrls() {
  for (const char* kind : {"rbtn1", "rbtn2", "edt1", "edt2"}) AddCtrl(Name("d1", kind));
  AddCtrl(Grid());
  for (const char* kind : {"nw1", "nw2"}) {
    AddCtrl(Name("d1", kind));
    InitDatePicker(Name("d1", kind), false);
  }
}

int CJyQueryNode::OnRadioChange(const std::string&) {
  EnableHistoryPickers(Name("d1", "rbtn1"), Name("d1", "nw1"), Name("d1", "nw2"));
  return 1;
}

int CJyQueryNode::IsHistory() const { return IsRadioChecked(Name("d1", "rbtn2")) ? 1 : 0; }

int CJyQueryNode::DoQuery(bool refresh, bool tell) {
  if (m_pStore == nullptr) return 0;
  stuSlUserQuery query;
  int64_t operatorId = 0;
  Identity(query.iUid, operatorId);
  // A refresh asks for current records even when the history radio is checked. Only a history
  // query reads the dates, and a reversed range ends it before anything is sent.
  const bool history = !refresh && IsHistory() != 0;
  if (history) {
    std::string begin, end;
    if (!ReadDateRange(Name("d1", "nw1"), Name("d1", "nw2"), begin, end)) return 0;
    if (!begin.empty()) query.dates.ssBeginDate = begin;
    if (!end.empty()) query.dates.ssEndDate = end;
  }
  const E_SendResult sent = CSlRequests(*m_pStore).QueryRecords(List(), query, history);
  if (tell) Sent(sent);
  return 1;
}
