#include "shell/MainQuoteSink.h"

#include <algorithm>

#include "MainEventSink.h"
#include "dui/DlgBase.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "session/LinkEventView.h"
#include "session/QuoteBytes.h"
#include "session/SlDataStore.h"
#include "shell/MainActions.h"
#include "shell/ChartControl.h"
#include "shell/MainHandler.h"
#include "shell/MainSpotArea.h"
#include "shell/MainQuickOrder.h"
#include "shell/MainSpotChart.h"
#include "shell/SlQuoteReader.h"
#include "shell/spot/PositionSummary.h"
#include "shell/spot/QuickOrder.h"

bool CMainSinkHost::IsClosing() const { return m_main.m_bStop.load(); }

CSpotChartPort* CMainSinkHost::SpotChart() { return m_main.m_spotChart->Port(); }

void CMainSinkHost::RefreshQuotes() {
  // Rows still waiting for the window are older than the board this shows:
  // both come on the quote link's thread, the rows first.
  m_main.m_quotedRows.Take();
  m_main.m_spotArea->RefreshAllQuotes();
}

void CMainSinkHost::RefreshAll() {
  // The order grids follow the session's answers through its "trademsg"
  // task; what only this event brings is the member's position grid.
  if (!m_main.IsClientWindow())
    m_main.m_quickOrder->RefreshMemberPositions();
}

void CMainSinkHost::RefreshPositionSummary() {
  FillPositionSummary(dynamic_cast<CDuiGridCtrl*>(m_main.GetControl("PositionOrderSumLst")), *m_main.m_pSession);
}

void CMainSinkHost::ApplyQuotedRows(const std::vector<stuCodeInfo>& rows) {
  // One refresh task at a time: a burst of quotes is shown by the one that is queued.
  if (m_main.m_quotedRows.Add(rows))
    DuiSystem::AddQuoteTask(0, MSG_QUOTE, 8, 8, "quotemsg", "", m_main.GetDuiObject());
}

void CMainSinkHost::ShowLoginInfo() { m_main.PostAction(kActionLoginInfo); }

void CMainSinkHost::PostAction(int action) { m_main.PostAction(action); }

bool CMainSinkHost::IssueNoticesUnread() {
  return m_main.m_pSlStore != nullptr && m_main.m_pSlStore->AllNoticesRead() == 0;
}

// The spot chart's requests go without a box: the quote link's state shows
// in the window's link icon, and the chart asks again when it comes back.
void CMainSinkHost::SendQuotePacket(const std::vector<uint8_t>& packet) {
  m_main.m_pSession->SendQuotePacket(packet);
}

void CMainSinkHost::SendChartData(int type, const uint8_t* payload, int length) {
  m_main.m_pSession->SendQuoteRequest(static_cast<char>(type), payload, length);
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
  const std::span<const uint8_t> packet = LinkEventPacket(ev);
  if (m_slReader == nullptr || packet.empty()) return 0;
  const int consumed = m_slReader->OnPacket(packet.data(), packet.size());
  // A quote list shown ends a pending time-share request of the spot chart.
  if ((type == 'i' || type == 'I' || type == 'o' || type == 'r') && m_sink != nullptr) m_sink->SetTimeShareFlag(false);
  return consumed;
}

void CDuiHandlerMain::InstallEventSink() {
  m_sinkHost = std::make_unique<CMainSinkHost>(*this);
  m_sink = std::make_unique<CMainEventSink>(*m_pSession, *m_sinkHost, *this);
  m_spotChart->AttachPort();
  // The issue area's chart asks the window for its data.
  SetChartOwner(GetControl("SLChart"), m_sink.get());
  m_pSession->m_eventHandler.Set(m_sink.get());
}

void CDuiHandlerMain::RemoveEventSink() {
  if (!m_sink) return;
  // Waits for the link threads' calls in flight; the charts then never call back.
  if (m_pSession->m_eventHandler.Get() == m_sink.get()) m_pSession->m_eventHandler.Set(nullptr);
  for (const char* name : {"tradechart_1", "SLChart"}) SetChartOwner(GetControl(name), nullptr);
}
