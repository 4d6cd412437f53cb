#include "MainEventSink.h"

#include "link/LinkEvent.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/QuoteBytes.h"
#include "session/SlDataStore.h"
#include "shell/MainHandler.h"
#include "shell/SlChartRequests.h"
#include "shell/spot/TradeChartPort.h"

namespace {
// The history time-share dialog, for a 'u' answer that filled its context.
constexpr int kActionHistoryTimeShare = 45;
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

int CMainSinkHost::IssueQuoteEvent(char type, stuLinkEvent* ev) {
  CSlDataStore* store = m_main.m_pSlStore;
  if (store == nullptr || ev->data == nullptr) return 0;
  const QuoteBytes packet{reinterpret_cast<const uint8_t*>(ev->data), ev->length};
  switch (type) {
    case 'y': return 1;
    case 'u':
      if (store->OnQuotePacket(packet) != 0 && m_main.CheckMenuWindow()) m_main.PostAction(kActionHistoryTimeShare);
      return 1;
    case 'q': case 'l': case 'h':
      store->OnQuotePacket(packet);
      return 0;
    case 'n': case 'z': case 'p': case 'v': case 'T': case 't': case 'S': case 's': case 'o': case 'r':
    case 'I': case 'i': case 'x': case 'm': case 'L': case 'H':
      store->OnQuotePacket(packet);
      // A quote list answer shows the list: a pending time-share answer is void.
      if ((type == 'o' || type == 'r' || type == 'I' || type == 'i') && m_main.m_sink)
        m_main.m_sink->SetTimeShareFlag(false);
      return 1;
    default:
      return 0;
  }
}

void CMainEventSink::OnChartGoods(int period, int mode, const std::string& code, int wanted, int held,
                                  int multiDay) {
  if (m_main.m_pSlStore == nullptr) return;
  SetTimeShareFlag(mode != 0);
  AskSlChart(*m_main.m_pSlStore, m_main.GetControl("SLChart"), {period, mode, code, wanted, held, multiDay});
}

void CMainEventSink::ShowAdjacentGoods(const std::string& code, int direction, int flag) {
  if (m_main.m_pSlStore == nullptr) return;
  SetTimeShareFlag(flag != 0);
  AskAdjacentGoods(*m_main.m_pSlStore, m_main.GetControl("SLChart"), code, direction, flag);
}

void CMainEventSink::OnChartReady() {
  if (m_main.m_pSlStore != nullptr) m_main.m_pSlStore->UpdateSubscription();
}

void CMainEventSink::OnChartSelect(int64_t labelId) {
  if (m_main.m_pSlStore != nullptr) m_main.m_pSlStore->ShowQuoteLabel(labelId);
}
