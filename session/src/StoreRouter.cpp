/*
 * Passes market calls on to whichever store is installed: listing trade messages and reports go to
 * m_listing, while issue trade messages, quote mode and board requests go to m_issue. With a null
 * store the call does nothing, except for quote mode, which then lives in the router's own
 * m_quoteMode.
 */
#include "session/StoreRouter.h"

#include "session/HisReport.h"
#include "session/LtDataStore.h"
#include "session/sl/Registration.h"

void CStoreRouter::OnListingTradeMessage(const uint8_t* packet, std::size_t length) {
  if (m_listing != nullptr) m_listing->OnTradeMessage(packet, length);
}

void CStoreRouter::OnIssueTradeMessage(const uint8_t* packet, std::size_t length) {
  // The account opening's answers go to the wizard whether or not an issue store is installed.
  if (CRegistrationDesk::Instance().OnTradeMessage(packet, length)) return;
  if (m_issue != nullptr) m_issue->OnIssueTradeMessage(packet, length);
}

bool CStoreRouter::IsQuoteMode() { return m_issue != nullptr ? m_issue->IsQuoteMode() : m_quoteMode.load(); }

// Only one copy is written: a mode kept in m_quoteMode is not handed to an issue store that
// appears later.
void CStoreRouter::SetQuoteMode(bool on) {
  if (m_issue != nullptr)
    m_issue->SetQuoteMode(on);
  else
    m_quoteMode = on;
}

void CStoreRouter::RequestBoard() {
  if (m_issue != nullptr) m_issue->RequestBoard();
}

void CStoreRouter::ShowReport(const stuHisReport& report) {
  if (m_listing != nullptr)
    m_listing->PostToDialog("dlg_ReportShow", [report](CLtDialog& d) { d.ShowReport(report); });
}
