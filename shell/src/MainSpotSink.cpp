#include "MainSpotSink.h"

#include <algorithm>

#include "link/LinkEvent.h"
#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/QuoteBytes.h"
#include "shell/MainActions.h"
#include "shell/MainHandler.h"
#include "shell/spot/PositionSummary.h"
#include "shell/spot/QuickOrder.h"
#include "shell/spot/TradeChartPort.h"

CMainSpotSinkHost::CMainSpotSinkHost(CDuiHandlerMain& main)
    : m_main(main), m_chart(MakeTradeChartPort(main.GetControl("tradechart_1"))) {}

bool CMainSpotSinkHost::IsClosing() const { return m_main.m_bStop.load(); }

CSpotChartPort* CMainSpotSinkHost::SpotChart() { return m_chart.get(); }

void CMainSpotSinkHost::RefreshQuotes() {
  if (m_main.m_spot) m_main.m_spot->RefreshQuotes();
}

void CMainSpotSinkHost::RefreshAll() {
  // The order grids follow the session's answers through its "trademsg"
  // task; what only this event brings is the member's position grid.
  if (!m_main.IsClientWindow())
    FillMemberPositions(dynamic_cast<CDuiGridCtrl*>(m_main.GetControl("gridctrl_memberposition")), *m_main.m_pSession);
}

void CMainSpotSinkHost::RefreshPositionSummary() {
  FillPositionSummary(dynamic_cast<CDuiGridCtrl*>(m_main.GetControl("PositionOrderSumLst")), *m_main.m_pSession);
}

void CMainSpotSinkHost::ApplyPendingQuotes() {
  // One refresh task at a time: a burst of quotes is shown by the one that is queued.
  if (m_main.m_bQuoteRefreshQueued.exchange(true)) return;
  DuiSystem::AddQuoteTask(0, MSG_QUOTE, 8, 8, "quotemsg", "", m_main.GetDuiObject());
}

void CMainSpotSinkHost::ShowLoginInfo() { m_main.PostAction(kActionLoginInfo); }

void CMainSpotSinkHost::PostAction(int action) { m_main.PostAction(action); }

void CMainSpotSinkHost::SendQuotePacket(const std::vector<uint8_t>& packet) {
  if (CClientComm* comm = m_main.m_pSession->m_pComm) comm->SendData(E_LinkId_Quote, packet);
}

void CMainSpotSinkHost::SendChartData(int type, const uint8_t* payload, int length) {
  if (payload == nullptr || length < 0) return;
  std::vector<uint8_t> packet(kPkgHeadSize + static_cast<size_t>(length));
  for (int i = 0; i < 4; ++i) packet[size_t(i)] = static_cast<uint8_t>(static_cast<uint32_t>(length) >> (8 * i));
  packet[4] = static_cast<uint8_t>(type);
  std::copy(payload, payload + length, packet.begin() + kPkgHeadSize);
  SendQuotePacket(packet);
}

void CDuiHandlerMain::InstallSpotSink() {
  m_sinkHost = std::make_unique<CMainSpotSinkHost>(*this);
  m_sink = std::make_unique<CSpotEventSink>(*m_pSession, *m_sinkHost);
  m_pSession->m_eventHandler.Set(m_sink.get());
}

void CDuiHandlerMain::RemoveSpotSink() {
  // Waits for the link threads' calls in flight, so the sink may go after it.
  if (m_sink && m_pSession->m_eventHandler.Get() == m_sink.get()) m_pSession->m_eventHandler.Set(nullptr);
}
