/*
 * Sends the query behind an LT account tab, for current records or for a date range, as the tab's
 * history button decides. FindLtHistoryTab gives the table row and QueryLtHistory reads the
 * controls; requests go through SendStoreTradeRequest, which adds the store's user id.
 */
#include "session/LtHistoryQueries.h"

#include "TradeFrame.h"
#include "qx_tradeserver_out_struct_lt.pb.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"

namespace {
// Tab 4 has no row, so FindLtHistoryTab returns null for it and callers must check.
constexpr stuLtHistoryTab kTabs[] = {
    {1, "Gp_tab1_rbtn2", "Gp_tab1_nw1", "Gp_tab1_nw2", 100011, 600001},
    {2, "Gp_tab2_rbtn2", "Gp_tab2_nw1", "Gp_tab2_nw2", 100015, 600005},
    {3, "Gp_tab3_rbtn2", "Gp_tab3_nw1", "Gp_tab3_nw2", 100050, 600007},
    {5, "Gp_tab5_rbtn2", "Gp_tab5_nw1", "Gp_tab5_nw2", 100031, 600009},
    {6, "Gp_tab6_rbtn2", "Gp_tab6_nw1", "Gp_tab6_nw2", 100043, 600011},
    {7, "Gp_tab7_rbtn2", "Gp_tab7_nw1", "Gp_tab7_nw2", 100058, 600003},
};

std::string DateText(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  // A four-digit year gives ten characters plus the terminator, which fit.
  char buffer[16];
  std::strftime(buffer, sizeof(buffer), "%Y-%m-%d", &local);
  return buffer;
}

}  // namespace

const stuLtHistoryTab* FindLtHistoryTab(int tab) {
  for (const stuLtHistoryTab& t : kTabs)
    if (t.iTab == tab) return &t;
  return nullptr;
}

E_SendResult SendStoreTradeRequest(CDataProcess& session, int msgId,
                                   const google::protobuf::MessageLite* body, bool stampTick) {
  const E_SendResult result = session.SendTrade(msgId, session.StoreUserId(), body);
  // The tick is stamped whatever the send result was.
  if (stampTick) session.StampTradeTick();
  return result;
}

E_SendResult SendLtTradeHead(CDataProcess& session, int msgId) {
  return SendStoreTradeRequest(session, msgId, nullptr, true);
}

namespace {
// Returns 1 even after a failed send, once the failure is shown; QueryLtHistory returns 0 only for
// refused dates.
int TellUnsent(CLtQueryControls& controls, E_SendResult result) {
  if (!IsSent(result)) controls.ShowBox(SendFailureText(result));
  return 1;
}
}  // namespace

int QueryLtHistory(CDataProcess& session, CLtQueryControls& controls, const stuLtHistoryTab& tab) {
  // A button that gives no state counts as not selected, so the current records are queried.
  if (controls.IsSelected(tab.szHistoryButton).value_or(false) == false)
    return TellUnsent(controls, SendLtTradeHead(session, tab.iCurrentQuery));
  QX::TRADE::OUTSTRUCT_PROTO::LTOutLtOrderQueryReq request;
  std::time_t begin = 0, end = 0;
  if (const auto time = controls.PickerTime(tab.szStartPicker)) {
    begin = *time;
    request.set_szbegindate(DateText(begin));
  }
  if (const auto time = controls.PickerTime(tab.szEndPicker)) {
    end = *time;
    request.set_szenddate(DateText(end));
  }
  // Equal times pass. A refused range sends nothing.
  if (begin > end) {
    controls.ShowBox("开始日期必须小于等于结束日期.");
    return 0;
  }
  return TellUnsent(controls, SendStoreTradeRequest(session, tab.iHistoryQuery, &request, true));
}
