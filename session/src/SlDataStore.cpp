#include "session/SlDataStore.h"

#include "session/ClientComm.h"
#include "session/QuoteLogin.h"

void CSlDataStore::SendQuoteRequest(int length, char type, const void* payload) {
  if (MarksQuotePending(type)) m_bQuotePending = true;
  if (m_pComm == nullptr || length < 0) return;
  m_pComm->SendData(E_LinkId_Quote, BuildSlQuoteRequest(type, static_cast<const uint8_t*>(payload),
                                                        static_cast<uint32_t>(length), m_bCompressed));
}

void CSlDataStore::NoteQuoteAnswer(char type) {
  switch (type) {
    case 'i': case 'p': case 't': case 'l': case 's': case 'h':
    case 'I': case 'z': case 'T': case 'L': case 'S': case 'H':
      m_bQuotePending = false;
      break;
    default:
      break;
  }
}
