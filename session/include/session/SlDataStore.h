// The issue-market store: what the issue market keeps of the quote link.
// Its generic quote sender renames request types in compressed mode and
// marks a request as pending until the quote reader sees its answer.
#pragma once

#include <atomic>
#include <cstdint>

class CClientComm;

class CSlDataStore {
 public:
  // Sends {length, type, payload} on the quote link; in compressed mode the
  // type goes out as its compressed letter. 'h', 'i', 'l', 'p', 's' and 't'
  // mark a quote request as pending. Nothing is sent without a hub.
  void SendQuoteRequest(int length, char type, const void* payload);
  // The quote reader saw a packet of this type: an answer to a request
  // clears the pending mark.
  void NoteQuoteAnswer(char type);

  CClientComm* m_pComm = nullptr;
  std::atomic<bool> m_bCompressed{false};   // skin value "SLZip"
  std::atomic<bool> m_bQuotePending{false};  // real-time lists wait while set
};
