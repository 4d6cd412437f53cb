// The market stores the program installs in the session: the listing store
// and the issue-market store behind the session's one seam.
#pragma once

#include "session/MarketStores.h"
#include "session/SlDataStore.h"
#include "session/StoreRouter.h"

class CClientComm;
class CClientConfig;

// The issue-market store as the session's seam sees it.
class CSlStoreSeam : public CMarketStores {
 public:
  explicit CSlStoreSeam(CSlDataStore& store) : m_store(store) {}
  void OnListingTradeMessage(const uint8_t*, std::size_t) override {}
  void OnIssueTradeMessage(const uint8_t* packet, std::size_t length) override { m_store.OnTradeMessage(packet, length); }
  bool IsQuoteMode() override { return m_store.m_bQuoteMode; }
  void SetQuoteMode(bool on) override { m_store.m_bQuoteMode = on; }
  void RequestBoard() override { m_store.RequestBoard(); }
  void ShowReport(const stuHisReport&) override {}

 private:
  CSlDataStore& m_store;
};

class CKorvaneStores {
 public:
  CKorvaneStores();
  // The links and the settings the issue-market store sends and reads through.
  void Connect(CClientComm* comm, std::shared_ptr<CClientConfig> config);
  CMarketStores* Seam() { return &m_router; }
  CSlDataStore& Issue() { return m_issue; }

 private:
  CSlDataStore m_issue;
  CSlStoreSeam m_issueSeam{m_issue};
  CStoreRouter m_router;
};
