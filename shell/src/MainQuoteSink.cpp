#include "shell/MainQuoteSink.h"

#include "MainEventSink.h"
#include "link/LinkEvent.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/SlDataStore.h"
#include "shell/MainHandler.h"
#include "shell/SlQuoteReader.h"
#include "shell/spot/SpotMainContent.h"
#include "shell/spot/TradeChartPort.h"

namespace {
constexpr int kActionHistoryTrend = 45;  // the history time-share window
}  // namespace

bool CMainSinkHost::IsClosing() const { return m_main.m_bStop.load(); }

CSpotChartPort* CMainSinkHost::SpotChart() { return m_main.m_spotChart.get(); }

void CMainSinkHost::RefreshQuotes() {
  if (m_main.m_spot) m_main.m_spot->RefreshQuotes();
}

void CMainSinkHost::ApplyPendingQuotes() {
  if (!m_main.m_spot) return;
  std::lock_guard<base::CriticalSection> quoteLock(m_main.m_pSession->m_csQuoteApply);
  std::lock_guard<base::CriticalSection> dataLock(m_main.m_pSession->m_csData);
  m_main.m_spot->RefreshQuotes();
}

void CMainSinkHost::ShowLoginInfo() { m_main.ShowLoginInfo(); }

void CMainSinkHost::PostAction(int action) { m_main.PostAction(action); }

void CMainSinkHost::SendQuotePacket(const std::vector<uint8_t>& packet) {
  CClientComm::GetInstance()->SendData(E_LinkId_Quote, packet);
}

void CMainSinkHost::SendChartData(int type, const uint8_t* payload, int length) {
  if (m_main.m_pSlStore != nullptr) m_main.m_pSlStore->SendQuoteRequest(length, static_cast<char>(type), payload);
}

int CMainSinkHost::IssueQuoteEvent(char type, stuLinkEvent* ev) { return m_main.IssueQuoteEvent(type, ev); }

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

int CDuiHandlerMain::IssueQuoteEvent(char type, stuLinkEvent* ev) {
  if (m_slReader == nullptr || ev == nullptr || ev->data == nullptr) return 0;
  const int consumed = m_slReader->OnPacket(reinterpret_cast<const uint8_t*>(ev->data), ev->length);
  // A quote list shown ends a pending time-share request of the spot chart.
  if ((type == 'i' || type == 'I' || type == 'o' || type == 'r') && m_sink != nullptr) m_sink->SetTimeShareFlag(false);
  return consumed;
}
