/*
 * Holds one process-wide count behind a lock, for reading and adjusting.
 */
#include "link/ThreadCount.h"

#include "ThreadCountAdd.h"
#include "link/FTLocks.h"

namespace {
CFTLocked<int> g_threadCount;
}

int ThreadCount() { return g_threadCount.Get(); }

void ThreadCountAdd(int delta) { g_threadCount.Add(delta); }
