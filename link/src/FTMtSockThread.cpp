/*
 * Forwards the engine lookup and the trace output of socket threads to the interface owning them.
 */
#include "link/FTMtSockThread.h"

#include "link/FTBaseSockIf.h"

CFTMtSockImpl* CFTMtSockThread::Engine() const { return m_pOwner->Engine(); }

void CFTMtSockThread::WriteTrace(const char* file, int line, int level, const char* format,
                                 va_list args) {
  m_pOwner->WriteTrace(file, line, level, format, args);
}
