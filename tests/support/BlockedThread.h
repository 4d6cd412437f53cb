// Whether a thread of this process sleeps in a lock: the kernel's view of the
// system call it waits in. A test that must show a thread cannot pass a lock
// waits for this instead of sleeping and hoping the thread got there.
#pragma once

#include <sys/syscall.h>
#include <sys/types.h>

#include <fstream>
#include <string>

inline bool ThreadWaitsInLock(pid_t tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/syscall");
  long number = -1;
  return in >> number && number == SYS_futex;
}
