// The trade link: a client link whose every connection is TLS, with the
// client certificate from "client.pem", the server verified against the
// configured CA file. It never connects without its TLS context.
#pragma once

#include "link/ClientCommThread.h"

class CCommThread : public CClientCommThread {
 public:
  explicit CCommThread(const stuSockTimes& times = stuSockTimes());
  ~CCommThread() override;

  // Builds the TLS client context from the configuration; false with no
  // context kept. Once, before the thread starts.
  bool InitSsl();
  int UseTls() const { return m_nUseTls; }

  // Connects only with a TLS context; without one nothing is started.
  void Connect() override;

 protected:
  void OnExitThread() override;

 private:
  int m_nUseTls = 0;
  SSL_CTX* m_pSslCtx = nullptr;
};
