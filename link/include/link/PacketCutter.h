#pragma once
// Cuts a received byte stream into whole packets. Small packets are cut from
// a 2048-byte built-in buffer with one copy each; a longer packet is
// collected in a buffer of exactly its length, so no buffer grows in steps.

#include <functional>

#include "link/mytoolkit.h"

class CFTPacketCutter {
 public:
  static constexpr int kBuiltInSize = 2048;

  // Length of the first whole packet in the bytes (head included), 0 when
  // more bytes are needed to tell, negative when they cannot be a packet.
  using PkgLenFn = std::function<int(const char* data, int len)>;

  enum E_CutResult {
    CUT_OK = 0,
    CUT_TOO_BIG = -1,      // a length not below the maximum packet length
    CUT_PROTOCOL = -2,     // a negative length
    CUT_LENGTH_GREW = -3,  // the length grew past the buffer it had sized
  };

  CFTPacketCutter();
  ~CFTPacketCutter();
  CFTPacketCutter(const CFTPacketCutter&) = delete;
  CFTPacketCutter& operator=(const CFTPacketCutter&) = delete;

  // Where the next read goes: RecvRoom() bytes at RecvPtr(), then Commit(n).
  char* RecvPtr();
  int RecvRoom();
  void Commit(int n);

  // Where a whole packet goes: its bytes, valid for the call only.
  using TakeFn = std::function<void(const char* data, int len)>;

  // Hands every whole packet to take, in order, and keeps the rest for the
  // next call. On a fatal result both buffers are emptied; packets cut
  // before the fault have been handed over.
  E_CutResult CutPackets(const PkgLenFn& pkgLen, int maxPkgLen, const TakeFn& take);

  // Bytes kept for the next call.
  int Pending() const;
  bool InLargeBuffer() const { return m_pCur == m_pLarge && m_pLarge != nullptr; }

 private:
  void DropLarge();
  E_CutResult Fail(E_CutResult r);

  CFTByteBuf m_builtIn;
  CFTByteBuf* m_pLarge = nullptr;
  int m_nLargeCap = 0;
  CFTByteBuf* m_pCur;
};
