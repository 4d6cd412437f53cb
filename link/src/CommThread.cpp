#include "link/CommThread.h"

#include <openssl/ssl.h>

#include "link/TlsClientContext.h"

CCommThread::CCommThread(const stuSockTimes& times) : CClientCommThread(times) { Name.Set("CCommThread"); }

CCommThread::~CCommThread() {
  if (m_pSslCtx) SSL_CTX_free(m_pSslCtx);
}

bool CCommThread::InitSsl() {
  stuTlsSettings settings;
  LoadTlsSettings(&settings);
  m_nUseTls = 1;
  if (m_pSslCtx) SSL_CTX_free(m_pSslCtx);
  m_pSslCtx = BuildTlsClientContext(&settings, nullptr);
  return m_pSslCtx != nullptr;
}

void CCommThread::Connect() {
  // The trade link carries the user's password digests and orders: without
  // a complete TLS context it stays down rather than falling back to plain TCP.
  if (m_pSslCtx == nullptr) return;
  ConnectWith(m_pSslCtx);
}

void CCommThread::OnExitThread() {
  // It ends as every client link does, and so with the engine stopped
  // before the context goes: its connect thread may still be making a
  // session from it.
  CClientCommThread::OnExitThread();
  if (m_pSslCtx) SSL_CTX_free(m_pSslCtx);
  m_pSslCtx = nullptr;
}
