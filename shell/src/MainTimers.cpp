// The main window's configuration reader and its periodic work: which timers
// a log-in's rights start and what each tick does.
#include "base/TickCount.h"
#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "session/ClientConfig.h"
#include "session/DataProcess.h"
#include "session/MarketStores.h"
#include "session/SlDataStore.h"
#include "shell/MainActionWorker.h"
#include "shell/MainHandler.h"
#include "shell/MainLayout.h"
#include "shell/MainIssueArea.h"
#include "shell/MainListingArea.h"
#include "shell/MainQuickOrder.h"

namespace {

constexpr UINT kMemberMs = 300, kListingMs = 10000, kSlPageMs = 200, kSlRefreshMs = 5000, kIdleMs = 5000,
               kStoreMs = 2000;
// Tied to kIdleMs: 60000 / 5000 = 12. Changing the tick length without this number shifts the lock
// time.
constexpr uint64_t kIdleTicksPerMinute = 12;  // 5-second ticks

}  // namespace

// The comparison is strict: with 5 minutes the limit is 60 ticks, so tick 60 does not lock and
// tick 61 does. Zero or negative minutes switch the lock off, and testing that first keeps a
// negative value out of the unsigned cast.
bool IdleLockDue(uint64_t idleTicks, int lockMinutes) {
  return lockMinutes > 0 && idleTicks > static_cast<uint64_t>(lockMinutes) * kIdleTicksPerMinute;
}

// Cuts the text at its last colon, then removes the tag wherever it occurs: "提示:Done:12" becomes
// "提示:Done" and then "Done". A colon at the very start does not cut, as nothing would remain.
std::string QuickOrderResultText(const std::string& answer) {
  std::string text = answer;
  const std::size_t colon = text.rfind(':');
  if (colon != std::string::npos && colon != 0) text.erase(colon);
  for (std::size_t at; (at = text.find("提示:")) != std::string::npos;) text.erase(at, std::string("提示:").size());
  return text;
}

// The worker and the layout must exist before this call, as both are used without a check; the SL
// store may be absent.
void CDuiHandlerMain::LoadConfig() {
  auto config = m_pSession->m_pConfig ? m_pSession->m_pConfig : CClientConfig::OpenDefault();
  const stuSystemConfig system = config->LoadSystem();
  m_pSession->LoadConfig(system);
  // An empty type becomes "1", the value for which StartTimers leaves the member timer off.
  m_config.strType = system.strType.empty() ? "1" : system.strType;
  m_config.iX = system.iX;
  m_config.iY = system.iY;
  m_config.iDX = system.iDX;
  m_config.iDY = system.iDY;
  m_config.iDispGoods = system.iDispGoods;
  m_config.iDispFundsPos = system.iDispFundsPos;
  m_config.iDispBigBoard = system.iDispBigBoard;
  m_config.iDispBigBoardCode = system.iDispBigBoardCode;
  m_config.iQuoteGoods = system.iQuoteGoods;
  m_config.iQuoteListKind = std::atoi(DuiSystem::GetString("OTCQuoteLstType").c_str());
  m_pSession->SetWarnFolder(DuiSystem::GetExePath());
  m_pSession->SetClientType(m_config.strType);
  m_strClientType = m_config.strType;
  m_worker->SetUnlinkWait(system.iUnLinkWaitTm);
  m_layout->SetDefaultSplit(system.iDX, system.iDY);
  if (m_pSlStore != nullptr) m_pSlStore->LoadOrderSettings();
}

// LoadConfig has to come first, because an empty client type differs from "1" and would start the
// member timer. The rights are bits and add up: with both GP and SL the listing timer and the SL
// timers run, but a quote-only log-in gets no idle timer.
void CDuiHandlerMain::StartTimers(int rights, bool quoteOnly) {
  if (m_strClientType != "1") m_uMemberTimer = DuiSystem::AddTimer(kMemberMs, "");
  if (rights & MARKET_RIGHT_GP) m_uListingTimer = DuiSystem::AddTimer(kListingMs, "");
  if (rights & MARKET_RIGHT_SL) {
    m_uSlPageTimer = DuiSystem::AddTimer(kSlPageMs, "");
    m_uSlRefreshTimer = DuiSystem::AddTimer(kSlRefreshMs, "");
    if (!quoteOnly) m_uIdleTimer = DuiSystem::AddTimer(kIdleMs, "");
  }
  m_uStoreTimer = DuiSystem::AddTimer(kStoreMs, "");
}

void CDuiHandlerMain::OnTimer(UINT uTimerID, const std::string&) {
  // A stopped timer's field holds 0, so an id of 0 would match it in the chain below.
  if (uTimerID == 0 || m_bStop) return;
  if (uTimerID == m_uClockTimer) {
    // The running clock keeps a blank in front of the time.
    UpdateClock(" %H:%M:%S");
  } else if (uTimerID == m_uStoreTimer) {
    if (m_pSlStore != nullptr) m_pSlStore->RefreshDirtyLists(0);
  } else if (uTimerID == m_uSlRefreshTimer) {
    if (m_pSlStore != nullptr) m_pSlStore->RefreshDirtyLists(1);
  } else if (uTimerID == m_uIdleTimer) {
    m_issue->OnIdleLockTick();
  } else if (uTimerID == m_uSlPageTimer) {
    m_issue->OnSlPageTick();
  } else if (uTimerID == m_uListingTimer) {
    m_listing->OnListingTick();
  } else if (uTimerID == m_uRefreshTimer) {
    CheckForcedLogout();
  } else if (uTimerID == m_uMemberTimer) {
    m_quickOrder->OnMemberTick();
  }
}

// Restarts the SL timers for the rights and quote mode now in force; without the SL right nothing
// is touched.
void CDuiHandlerMain::ShowLoginInfo() {
  if ((m_pSession->UserCopy().iMarketRight & MARKET_RIGHT_SL) == 0) return;
  const bool quoteOnly = m_pSession->m_pStores != nullptr && m_pSession->m_pStores->IsQuoteMode();
  CControlBase* chartButton = GetControl("SLGPBtn13");
  CControlBase* funds = GetControl("textbtn.menufunds");
  if (chartButton != nullptr && funds != nullptr) {
    chartButton->SetVisible(quoteOnly ? FALSE : TRUE);
    funds->SetDisable(quoteOnly ? TRUE : FALSE);
  }
  // Taking the id and clearing the field is one atomic step, so an id is removed once. This must
  // precede the AddTimer calls, which overwrite the fields and would leave the old timers running
  // with no id to stop them.
  for (auto* timer : {&m_uSlPageTimer, &m_uSlRefreshTimer, &m_uIdleTimer})
    if (UINT id = timer->exchange(0)) DuiSystem::RemoveTimer(id);
  m_uSlPageTimer = DuiSystem::AddTimer(kSlPageMs, "");
  m_uSlRefreshTimer = DuiSystem::AddTimer(kSlRefreshMs, "");
  if (!quoteOnly) m_uIdleTimer = DuiSystem::AddTimer(kIdleMs, "");
  if (auto* status = dynamic_cast<CControlBaseFont*>(GetControl("text13"))) status->SetTitle(StatusText());
}
