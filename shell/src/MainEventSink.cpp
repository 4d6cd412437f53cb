/*
 * Answers the events of the "SLChart" control with the main window's store, order pages and menus.
 * Chart requests and label choices go on to the store, while keys are filtered by focus and mouse
 * events by view and message. A click in the quote list can fill the order page on screen, and a
 * double click can end in a history request sent through OnChartData. The handlers keep no state
 * of their own: they work on the window's, and do nothing while its store is null.
 */
#include "MainEventSink.h"

#include "account/KeyboardWizard.h"
#include "base/Gbk.h"
#include "charts/ChartRequests.h"
#include "dui/DlgBase.h"
#include "pages/JyNode3.h"
#include "pages/JyNode5.h"
#include "pages/JyOrderNode.h"
#include "session/DataProcess.h"
#include "session/PriceFunctions.h"
#include "session/SlDataStore.h"
#include "shell/MainActions.h"
#include "shell/MainHandler.h"
#include "shell/NavMap.h"
#include "shell/SlChartRequests.h"
#include "shell/SlChartView.h"

namespace {
constexpr unsigned kLeftButtonDown = 513, kDoubleClick = 515, kRightButtonUp = 517;
constexpr unsigned kF10 = 121;
constexpr int64_t kFullDateTime = 10000000000000;  // yyyymmddHHMMSS numbers are above it
constexpr int64_t kWatchListId = 1;  // the store's "自选商品" label
}  // namespace

void CMainEventSink::OnChartGoods(int period, int mode, const std::string& code, int wanted, int held,
                                  int multiDay) {
  if (m_main.m_pSlStore == nullptr) return;
  // Set before the request is made; any nonzero mode turns the flag on.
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

// Returns 1 only for F10, even when CheckMenuWindow refuses the page. A letter or digit returns 0
// although it opens the search, and so does a key that comes while the focus is elsewhere.
int CMainEventSink::OnChartChar(unsigned key, unsigned, unsigned) {
  CControlBase* control = m_main.GetControl("SLChart");
  if (control == nullptr || m_main.m_pSlStore == nullptr) return 0;
  CDlgBase* dlg = control->GetOwnerDialog();
  const bool focused = dlg != nullptr && dlg->GetFocusControl().get() == control;
  if (!focused) return 0;
  if (key == kF10) {
    if (m_main.CheckMenuWindow()) m_main.PostAction(kActionSymbolPage);
    return 1;
  }
  if (!(key >= '0' && key <= '9') && !(key >= 'A' && key <= 'Z')) return 0;
  // The chart may go with its window while the search lives on: it is
  // looked up again when a goods is opened.
  std::weak_ptr<CControlBase> chart = control->weak_from_this();
  ShowKeyboardWizard(
      *m_main.m_pSlStore,
      [chart](const std::string& code) {
        if (auto held = chart.lock()) SlChartShowGoods(held.get(), code);
      },
      std::string(1, static_cast<char>(key)));
  return 0;
}

// What value points to depends on view and message, and the casts rely on it: a code string for
// view 4, an unsigned bar time for a double click in view 3, a signed 64-bit number for a right
// click outside view 4.
int CMainEventSink::OnChartMouse(int view, unsigned message, int kind, const void* value) {
  if (value == nullptr || m_main.m_pSlStore == nullptr) return 1;
  if (message == kLeftButtonDown && view == 4 && kind == 0)
    PutCodeOnOrderPage(*static_cast<const std::string*>(value));
  else if (message == kDoubleClick && view == 3)
    AskHistoryTimeShare(*static_cast<const uint64_t*>(value));
  if (message != kRightButtonUp) return 1;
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

void CMainEventSink::PutCodeOnOrderPage(const std::string& code) {
  int page;
  {
    // The lock covers only the read of the page code; the order pages are filled from the local
    // copy after it is released.
    std::lock_guard<std::recursive_mutex> guard(m_main.m_slSwitchMutex);
    page = m_main.m_nav.GetPageCode();
  }
  if (page == NAV_PAGE_BUY) CJyNode1::GetInstance()->SetCodePrice(code, "");
  if (page == NAV_PAGE_SELL) CJyNode2::GetInstance()->SetCodePrice(code, "");
  if (page == NAV_PAGE_TWOWAY) CJyNode3::GetInstance()->SetCodePrice(code, "");
  if (page == NAV_PAGE_PREORDER) CJyNode5::GetInstance()->SetCodePrice(code, "");
}

// Sends nothing when the switch is off, or when there is no chart view or no current code.
void CMainEventSink::AskHistoryTimeShare(uint64_t barTime) {
  if (m_main.m_pSession->SwitchesCopy().iShowHisTDate == 0) return;
  auto chart = MakeSlChartView(m_main.GetControl("SLChart"));
  const std::string code = chart ? chart->GetCurrentCode() : std::string();
  if (code.empty()) return;
  int64_t seconds = 0;
  // Only a full date and time is converted: 20240315093000 is above the limit, while 20240315
  // leaves seconds at 0, as does a failed conversion. The request is sent either way.
  if (barTime > static_cast<uint64_t>(kFullDateTime))
    if (const auto t = DateNumberToTime(static_cast<int64_t>(barTime))) seconds = static_cast<int64_t>(*t);
  const auto request = ChartRequest::HistoryTimeShare(base::Utf8ToGbk(code), seconds);
  OnChartData('u', request.data(), static_cast<int>(request.size()));
}
