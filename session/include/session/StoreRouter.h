// The session's seam to the market stores: listing frames and the customer
// report go to the listing store, everything of the issue market to the issue
// store when one is installed.
#pragma once

#include <atomic>

#include "session/MarketStores.h"

class CLtDataStore;

class CStoreRouter : public CMarketStores {
 public:
  CStoreRouter(CLtDataStore* listing, CMarketStores* issue) : m_listing(listing), m_issue(issue) {}
  void OnListingTradeMessage(const uint8_t* packet, std::size_t length) override;
  void OnIssueTradeMessage(const uint8_t* packet, std::size_t length) override;
  bool IsQuoteMode() override;
  void SetQuoteMode(bool on) override;
  void RequestBoard() override;
  // Hands the report to the open report window "dlg_ReportShow", if any.
  void ShowReport(const stuHisReport& report) override;

 private:
  CLtDataStore* m_listing;
  CMarketStores* m_issue;
  std::atomic<bool> m_quoteMode{false};  // kept here while no issue store is installed
};
