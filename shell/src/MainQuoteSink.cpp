#include "shell/MainQuoteSink.h"

#include <algorithm>

#include "MainEventSink.h"
#include "dui/DlgBase.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"
#include "link/LinkEvent.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/QuoteBytes.h"
#include "session/SlDataStore.h"
#include "shell/MainActions.h"
#include "shell/MainHandler.h"
#include "shell/SlQuoteReader.h"
#include "shell/spot/PositionSummary.h"
#include "shell/spot/QuickOrder.h"
#include "shell/spot/SpotMainContent.h"
#include "shell/spot/TradeChartPort.h"

bool CMainSinkHost::IsClosing() const { return m_main.m_bStop.load(); }

CSpotChartPort* CMainSinkHost::SpotChart() { return m_main.m_spotChart.get(); }

void CMainSinkHost::RefreshQuotes() {
  if (m_main.m_spot) m_main.m_spot->RefreshQuotes();
}

void CMainSinkHost::RefreshAll() {
  // The order grids follow the session's answers through its "trademsg"
  // task; what only this event brings is the member's position grid.
  if (!m_main.IsClientWindow())
    FillMemberPositions(dynamic_cast<CDuiGridCtrl*>(m_main.GetControl("gridctrl_memberposition")), *m_main.m_pSession);
}

void CMainSinkHost::RefreshPositionSummary() {
  FillPositionSummary(dynamic_cast<CDuiGridCtrl*>(m_main.GetControl("PositionOrderSumLst")), *m_main.m_pSession);
}

void CMainSinkHost::ApplyPendingQuotes() {
  // One refresh task at a time: a burst of quotes is shown by the one that is queued.
  if (m_main.m_bQuoteRefreshQueued.exchange(true)) return;
  DuiSystem::AddQuoteTask(0, MSG_QUOTE, 8, 8, "quotemsg", "", m_main.GetDuiObject());
}

void CMainSinkHost::ShowLoginInfo() { m_main.PostAction(kActionLoginInfo); }

void CMainSinkHost::PostAction(int action) { m_main.PostAction(action); }

bool CMainSinkHost::IssueNoticesUnread() {
  return m_main.m_pSlStore != nullptr && m_main.m_pSlStore->AllNoticesRead() == 0;
}

void CMainSinkHost::SendQuotePacket(const std::vector<uint8_t>& packet) {
  if (CClientComm* comm = m_main.m_pSession->m_pComm) comm->SendData(E_LinkId_Quote, packet);
}

// The spot chart's requests: a quote packet of the type around the payload.
void CMainSinkHost::SendChartData(int type, const uint8_t* payload, int length) {
  if (payload == nullptr || length < 0) return;
  std::vector<uint8_t> packet(kPkgHeadSize + static_cast<size_t>(length));
  for (int i = 0; i < 4; ++i) packet[size_t(i)] = static_cast<uint8_t>(static_cast<uint32_t>(length) >> (8 * i));
  packet[4] = static_cast<uint8_t>(type);
  std::copy(payload, payload + length, packet.begin() + kPkgHeadSize);
  SendQuotePacket(packet);
}

int CMainSinkHost::IssueQuoteEvent(char type, const stuLinkEvent& ev) {
  return m_main.IssueQuoteEvent(type, ev);
}

void CDuiHandlerMain::SetIssueStore(CSlDataStore* store) {
  m_pSlStore = store;
  m_slReader = store != nullptr ? std::make_unique<CSlQuoteReader>(*m_pSession, *store) : nullptr;
  if (m_slReader == nullptr) return;
  // A time-share day for the history window: it opens unless another
  // action's window is open or waiting.
  m_slReader->m_onTrendReady = [this] {
    if (CheckMenuWindow()) PostAction(kActionHistoryTrend);
  };
}

int CDuiHandlerMain::IssueQuoteEvent(char type, const stuLinkEvent& ev) {
  if (m_slReader == nullptr || ev.packet.empty()) return 0;
  const int consumed = m_slReader->OnPacket(ev.packet.data(), ev.packet.size());
  // A quote list shown ends a pending time-share request of the spot chart.
  if ((type == 'i' || type == 'I' || type == 'o' || type == 'r') && m_sink != nullptr) m_sink->SetTimeShareFlag(false);
  return consumed;
}
