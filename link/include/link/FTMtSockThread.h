#pragma once
// The common base of the socket engine's threads: each serves one interface
// and writes its trace lines through the interface's logger.

#include <cstdarg>

#include "link/FTMsgQ.h"

class CFTBaseSockIf;
class CFTMtSockImpl;

// Every trace of the engine names its source module.
#define SOCK_TRACE(thread, level, ...) (thread)->Trace("ftmtsockimpl.cpp", __LINE__, level, __VA_ARGS__)

class CFTMtSockThread : public CFTMsgQ {
 public:
  explicit CFTMtSockThread(CFTBaseSockIf* owner) : m_pOwner(owner) {}

  CFTBaseSockIf* Owner() const { return m_pOwner; }
  // The engine of the interface this thread serves.
  CFTMtSockImpl* Engine() const;

  void WriteTrace(const char* file, int line, int level, const char* format, va_list args) override
      __attribute__((format(printf, 5, 0)));

 protected:
  CFTBaseSockIf* const m_pOwner;
};
