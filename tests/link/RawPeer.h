#pragma once
// The other end of the engine's connections in tests: a plain blocking
// loopback listener and one accepted connection, with every wait bounded.

#include <string>
#include <vector>

class CRawPeer {
 public:
  // rcvBuf > 0 shrinks the receive buffer of accepted connections, so a
  // sender blocks after a few kilobytes.
  explicit CRawPeer(int rcvBuf = 0);
  ~CRawPeer();
  CRawPeer(const CRawPeer&) = delete;
  CRawPeer& operator=(const CRawPeer&) = delete;

  int Port() const { return m_nPort; }
  // Accepts the next connection (closing the previous one).
  bool Accept(int ms = 10000);
  bool Send(const std::string& bytes);
  // Sends every byte in its own segment.
  bool SendByteByByte(const std::string& bytes);
  // Exactly n bytes, or false after ms without progress.
  bool Recv(size_t n, std::string* out, int ms = 10000);
  // True when the connection was closed by the other side within ms.
  bool WaitClosed(int ms = 10000);
  void CloseConn();

 private:
  int m_nListen = -1;
  int m_nConn = -1;
  int m_nPort = 0;
  int m_nRcvBuf;
};

// A packet: the 5-byte head (body length, type) and the body.
std::string MakePkg(char type, const std::string& body);
std::string MakePkg(char type, size_t bodyLen, char fill);
// The sockets open in this process, as "descriptor:socket:[inode]". Other
// descriptors come and go on their own (a sanitizer's runtime opens files).
std::vector<std::string> OpenSockets();
// A loopback port on which nothing listens.
int UnusedPort();
