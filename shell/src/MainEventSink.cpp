#include "MainEventSink.h"

#include "session/SlDataStore.h"
#include "shell/MainHandler.h"
#include "shell/SlChartRequests.h"

namespace {
constexpr unsigned kRightButtonUp = 517;
constexpr int64_t kWatchListId = 1;  // the store's "自选商品" label
}  // namespace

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

int CMainEventSink::OnChartMouse(int view, unsigned message, int kind, const void* value) {
  if (message != kRightButtonUp || value == nullptr || m_main.m_pSlStore == nullptr) return 1;
  int64_t pointer;
  if (view == 4) {
    // The quote list hands over the goods under the pointer: its menu removes
    // a goods already in the watch list and adds any other.
    const auto& code = *static_cast<const std::string*>(value);
    pointer = 0;
    for (const stuQuoteLabel& label : m_main.m_pSlStore->QuoteLabels())
      if (label.iLabelId == kWatchListId && label.goods.count(code) != 0) pointer = 1;
  } else {
    pointer = *static_cast<const int64_t*>(value);
  }
  m_main.ShowChartMenu(view, kind, pointer);
  return 1;
}
