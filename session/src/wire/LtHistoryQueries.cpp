#include "session/LtHistoryQueries.h"

#include "TradeFrame.h"
#include "qx_tradeserver_out_struct_lt.pb.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"

namespace {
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
  char buffer[16];
  std::strftime(buffer, sizeof(buffer), "%Y-%m-%d", &local);
  return buffer;
}

int64_t StoreUserId(CDataProcess& session) {
  std::lock_guard<base::CriticalSection> lock(session.m_csData);
  return ParseTradeUserId(session.m_strUserId);
}
}  // namespace

const stuLtHistoryTab* FindLtHistoryTab(int tab) {
  for (const stuLtHistoryTab& t : kTabs)
    if (t.iTab == tab) return &t;
  return nullptr;
}

void SendStoreTradeRequest(CDataProcess& session, int msgId, const google::protobuf::MessageLite* body,
                           bool stampTick) {
  const std::vector<uint8_t> frame = BuildTradeFrame(msgId, StoreUserId(session), body);
  if (session.m_pComm != nullptr && !frame.empty()) session.m_pComm->SendData(E_LinkId_Trade, frame);
  if (stampTick) session.StampTradeTick();
}

void SendLtTradeHead(CDataProcess& session, int msgId) { SendStoreTradeRequest(session, msgId, nullptr, true); }

int QueryLtHistory(CDataProcess& session, CLtQueryControls& controls, const stuLtHistoryTab& tab) {
  if (controls.IsSelected(tab.szHistoryButton).value_or(false) == false) {
    SendLtTradeHead(session, tab.iCurrentQuery);
    return 1;
  }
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
  if (begin > end) {
    controls.ShowBox("开始日期必须小于等于结束日期.");
    return 0;
  }
  SendStoreTradeRequest(session, tab.iHistoryQuery, &request, true);
  return 1;
}
