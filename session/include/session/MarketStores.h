// What the trade session hands to the listing-market and issue-market stores.
// The stores implement it; while none is installed their frames go nowhere.
#pragma once

#include <cstddef>
#include <cstdint>

struct stuHisReport;

class CMarketStores {
 public:
  virtual ~CMarketStores() = default;
  // Frames of the ids 100001..199998 (listing market) with error code 0.
  virtual void OnListingTradeMessage(const uint8_t* packet, std::size_t length) = 0;
  // Frames of 200001..299998, 500001..599998, 50018, 50020, 50022 with error code 0.
  virtual void OnIssueTradeMessage(const uint8_t* packet, std::size_t length) = 0;
  // The issue-market store's quote-only flag.
  virtual bool IsQuoteMode() = 0;
  virtual void SetQuoteMode(bool on) = 0;
  // The issue market's board request after the quote log-in answer '8'.
  virtual void RequestBoard() = 0;
  // Hands the customer report to the open report dialog, if any.
  virtual void ShowReport(const stuHisReport& report) = 0;
};
