// The stores as the main window installs them for the issue market: its
// trade answers go to the issue-market store.
#pragma once

#include <cstddef>
#include <cstdint>

#include "SessionE2e.h"
#include "session/SlDataStore.h"

class SlStores : public E2eStores {
 public:
  explicit SlStores(CSlDataStore& store) : m_store(store) {}
  void OnIssueTradeMessage(const uint8_t* packet, std::size_t length) override {
    m_store.OnTradeMessage(packet, length);
  }

 private:
  CSlDataStore& m_store;
};
