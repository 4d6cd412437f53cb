/*
 * Cuts a received byte stream into whole packets. The caller reads up to RecvRoom bytes at
 * RecvPtr, reports them with Commit, then calls CutPackets, which hands over each complete packet.
 * m_pCur is the buffer in use: the built-in one, or a heap one while a packet too big for it
 * arrives.
 */
#include "link/PacketCutter.h"

CFTPacketCutter::CFTPacketCutter() : m_builtIn(kBuiltInSize), m_pCur(&m_builtIn) {}

CFTPacketCutter::~CFTPacketCutter() { DropLarge(); }

char* CFTPacketCutter::RecvPtr() { return m_pCur->Data() + m_pCur->Size(); }

int CFTPacketCutter::RecvRoom() { return m_pCur->FreeSpace(); }

void CFTPacketCutter::Commit(int n) { m_pCur->Commit(n); }

int CFTPacketCutter::Pending() const { return m_pCur->Size(); }

void CFTPacketCutter::DropLarge() {
  if (m_pLarge != nullptr) FreeByteBuf(m_pLarge);
  m_pLarge = nullptr;
  m_nLargeCap = 0;
  m_pCur = &m_builtIn;
}

CFTPacketCutter::E_CutResult CFTPacketCutter::Fail(E_CutResult r) {
  DropLarge();
  m_builtIn.Reset();
  return r;
}

CFTPacketCutter::E_CutResult CFTPacketCutter::CutPackets(const PkgLenFn& pkgLen, int maxPkgLen,
                                                         const TakeFn& take) {
  int n = pkgLen(m_pCur->Data(), m_pCur->Size());
  while (n > 0) {
    // The limit is exclusive: a packet of exactly maxPkgLen is refused.
    if (n >= maxPkgLen) return Fail(CUT_TOO_BIG);
    if (n > m_pCur->Size()) {
      // The large buffer was sized for the length first read, so a longer one cannot fit.
      if (m_pCur == m_pLarge) return n > m_nLargeCap ? Fail(CUT_LENGTH_GREW) : CUT_OK;
      if (n > kBuiltInSize) {
        m_pLarge = new CFTByteBuf(n);
        m_nLargeCap = n;
        m_pLarge->Append(m_builtIn.Data(), m_builtIn.Size());
        m_builtIn.Reset();
        m_pCur = m_pLarge;
      } else {
        // The packet fits once its start is at the front.
        m_builtIn.Compact();
      }
      return CUT_OK;
    }
    take(m_pCur->Data(), n);
    m_pCur->Consume(n);
    if (m_pCur == m_pLarge) {
      m_builtIn.Reset();
      // Leftover bytes must be copied before DropLarge frees them.
      m_builtIn.Append(m_pLarge->Data(), m_pLarge->Size());
      DropLarge();
      return CUT_OK;
    }
    n = pkgLen(m_builtIn.Data(), m_builtIn.Size());
  }
  if (n != 0) return Fail(CUT_PROTOCOL);
  // Once per read rather than after every packet: the bytes left move to the
  // front once, and the next read has all the room behind them.
  m_builtIn.Compact();
  return CUT_OK;
}
