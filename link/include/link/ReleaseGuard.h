// Releases a packet buffer on every path that does not hand it on.
#pragma once

#include "link/FTByteBuf.h"

struct stuReleaseGuard {
  int owns = 0;
  CFTByteBuf* buf = nullptr;
  PFN_ReleaseBuf release = nullptr;

  stuReleaseGuard(int ownsBuf, CFTByteBuf* b, PFN_ReleaseBuf r) : owns(ownsBuf), buf(b), release(r) {}
  ~stuReleaseGuard() { Reset(); }

  stuReleaseGuard(const stuReleaseGuard&) = delete;
  stuReleaseGuard& operator=(const stuReleaseGuard&) = delete;

  // Calls the release function when all three are set, then clears them.
  void Reset() {
    if (owns && buf && release) release(buf);
    owns = 0;
    buf = nullptr;
    release = nullptr;
  }
};
