#include "pages/JyQueryNodes.h"

#include "dui/DuiGridCtrl.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/SlDataStore.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {

// The dates of a history query; none for a current one.
struct stuDates {
  std::string begin, end;
};

template <class Req>
void SendDated(CSlDataStore& store, int msgId, int64_t uid, const stuDates* dates) {
  Req req;
  req.set_iuid(uid);
  if (dates != nullptr && !dates->begin.empty()) req.set_ssbegindate(dates->begin);
  if (dates != nullptr && !dates->end.empty()) req.set_ssenddate(dates->end);
  store.SendTradeRequest(msgId, &req);
}

}  // namespace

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

int CJyQueryNode::DoQuery(bool refresh) {
  if (m_pStore == nullptr) return 0;
  int64_t uid = 0, operatorId = 0;
  Identity(uid, operatorId);
  const bool history = !refresh && IsHistory() != 0;
  stuDates dates;
  if (history && !ReadDateRange(Name("d1", "nw1"), Name("d1", "nw2"), dates.begin, dates.end)) return 0;
  const int msgId = history ? HistoryId() : CurrentId();
  switch (m_nPage) {
    case 7:
      SendDated<proto::SLOutGetUserOrderReq>(*m_pStore, msgId, uid, history ? &dates : nullptr);
      break;
    case 8:
      SendDated<proto::SLOutGetUserTradesReq>(*m_pStore, msgId, uid, history ? &dates : nullptr);
      break;
    default:
      if (m_nPage == 11 && !history) m_pStore->SendTradeRequest(msgId, nullptr);  // the current details go bare
      else SendDated<proto::SLOutGetUserHoldDetailReq>(*m_pStore, msgId, uid, history ? &dates : nullptr);
  }
  return 1;
}
