// The issue-market share of the main window's quote reader: the quote-link
// packets the spot sink leaves go to the issue-market store on the quote
// hand-off thread. The result tells the session whether its own handling
// of the packet is skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

class CDataProcess;
class CSlDataStore;

class CSlQuoteReader {
 public:
  CSlQuoteReader(CDataProcess& session, CSlDataStore& store) : m_session(session), m_store(store) {}

  // One whole packet of the quote link. 1 consumed, 0 for the session to
  // handle too (goods updates, uncompressed ticks and K-lines, and every
  // type that is not the issue market's).
  int OnPacket(const uint8_t* packet, size_t length);

  // Run when a time-share day packet filled the store's time-share context
  // (the history time-share window opens on it). Set before packets flow.
  std::function<void()> m_onTrendReady;

 private:
  CDataProcess& m_session;
  CSlDataStore& m_store;
};
