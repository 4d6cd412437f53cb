#include "pages/JyQueryNodes.h"

#include "dui/DuiButton.h"
#include "dui/DuiGridCtrl.h"
#include "pages/QueryDates.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/SlDataStore.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {

template <class Req>
void SendDated(CSlDataStore& store, int msgId, int64_t uid, const stuQueryDates* dates) {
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
    SetDisabled(Name("d1", kind), true);
  }
}

int CJyQueryNode::OnRadioChange(const std::string&) {
  auto* current = Ctrl<CDuiRadioButton>(Name("d1", "rbtn1"));
  const bool enable = current == nullptr || current->GetCheck() == FALSE;
  for (const char* kind : {"nw1", "nw2"}) SetDisabled(Name("d1", kind), !enable);
  return 1;
}

int CJyQueryNode::IsHistory() const {
  auto* history = Ctrl<CDuiRadioButton>(Name("d1", "rbtn2"));
  return history != nullptr && history->GetCheck() ? 1 : 0;
}

int CJyQueryNode::DoQuery(bool refresh) {
  if (m_pStore == nullptr) return 0;
  int64_t uid = 0, operatorId = 0;
  Identity(uid, operatorId);
  const bool history = !refresh && IsHistory() != 0;
  stuQueryDates dates;
  if (history && !ReadQueryDates(*this, Name("d1", "nw1"), Name("d1", "nw2"), dates)) return 0;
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
