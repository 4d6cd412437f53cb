#pragma once
// The small socket and TLS functions under the socket engine: IPv4 stream
// sockets that never block, waits through poll() (no descriptor limit), and
// one-step TLS calls mapped to "done / try again / failed".

#include <netinet/in.h>
#include <poll.h>

#include <string>
#include <vector>

#include "link/LinkResults.h"

class CFTLock;
typedef struct ssl_st SSL;

// Ignores SIGPIPE (a write to a closed peer must be an error, not a signal)
// and initialises the TLS library. Safe to call more than once.
void StartSocketLibraries();

// Zero-filled IPv4 address; an empty or null ip is the any-address. -1 when
// the text is no dotted IPv4 address, else 0.
int MakeSockAddr(sockaddr_in* addr, int port, const char* ip, int family = AF_INET);
// Port in host order and "%d.%d.%d.%d"; -1 for a null address, else 0.
int ReadSockAddr(const sockaddr_in* addr, int* port, std::string* ip, int* family);

// Every packet leaves at once: requests and answers are small, and a round
// trip must not wait for the acknowledgement of the one before (Nagle).
void SetNoDelay(int sock);
// New non-blocking, close-on-exec IPv4 stream socket with linger {1, 0},
// 64 KiB buffers and no Nagle delay, bound when localIp is longer than 6 characters, connect
// started. On failure the socket is closed and *sock is -1.
E_OpenResult OpenTcpConnection(int* sock, int port, const char* ip, const char* localIp, int localPort);
// After a connecting socket became writable: 0 when the connect succeeded,
// else the socket error (a refused connect shows here, not as a failed wait).
int ConnectResult(int sock);
int SetSocketBlocking(int sock, int blocking);

// Shuts the connection down in both directions (a TLS session first says
// close_notify, under the lock when given) without giving up the descriptor,
// so a thread still using it fails instead of writing into a reused number.
void ShutdownSocketAndTls(int sock, SSL* ssl, CFTLock* tlsLock);
// Frees the TLS session and closes the socket; both become none, so a second
// call does nothing.
void CloseSocketAndTls(int* sock, SSL** ssl);

// 1 when the socket became readable / writable within ms (negative: no limit).
int WaitReadable(int sock, int ms);
int WaitWritable(int sock, int ms);
// One wait on many sockets; the result is the number of entries with events.
int SelectSockets(std::vector<pollfd>& fds, int ms);

void GetSocketNames(int sock, std::string* localIp, uint16_t* localPort, std::string* peerIp,
                    uint16_t* peerPort);

// Result of a TLS call: the bytes (0 when negative) without error; 0 for
// "try again"; -1 for everything else, a clean close included.
int MapTlsResult(SSL* ssl, int result, int* tlsErr);
// got = the bytes read. MoreData only with TLS, when more data, decrypted
// or read ahead, waits in the session.
E_RecvResult SocketRecv(int sock, SSL* ssl, CFTLock* tlsLock, char* buf, int size, int* got, int* tlsErr);
// Bytes written, 0 when nothing could be written now, -1 on error.
int SocketSend(int sock, SSL* ssl, CFTLock* tlsLock, const char* buf, int size, int* tlsErr);
// One handshake step.
E_TlsStep TlsConnectStep(SSL* ssl, int* tlsErr);
E_TlsStep TlsAcceptStep(SSL* ssl, int* tlsErr);
