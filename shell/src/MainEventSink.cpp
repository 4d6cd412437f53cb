#include "MainEventSink.h"

#include "session/SlDataStore.h"
#include "shell/MainHandler.h"
#include "shell/SlChartRequests.h"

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
