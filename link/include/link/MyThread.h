// The base of every toolkit thread: a run flag, a name, a leveled logger and
// three hooks (enter, one pass of the loop, exit). The owner starts the thread
// and joins it before deleting the object; the destructor never stops it, and
// deleting a started thread that was not joined ends the process.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <thread>

#include "link/FTLocks.h"

class CMyThread {
 public:
  CMyThread();
  virtual ~CMyThread();

  CMyThread(const CMyThread&) = delete;
  CMyThread& operator=(const CMyThread&) = delete;

  // Starts the thread running ThreadMain. 0 on success, -1 when no thread was
  // created (also when one is already kept). The stack size is the platform's.
  int Start(int stackSize = 0);
  // Waits without limit for the thread to end; returns at once when none is
  // kept or when called from the thread itself.
  void Join();

  int IsRunning() const { return m_run.Get(); }
  // Id of the constructing thread until the thread runs, then of the running thread.
  uint32_t ThreadId() const { return m_threadId.Get(); }
  int LogLevel() const { return m_logLevel.Get(); }

  CFTLocked<std::string> Name;

 protected:
  virtual int ThreadMain();
  // Sets the run flag; a negative result ends the thread before the loop.
  virtual int OnEnterThread();
  // One pass of the loop, repeated while the run flag is set.
  virtual int RunOnce();
  // Clears the run flag.
  virtual void OnExitThread();

 public:
  // Full form: filtered on the level, then written with every value unchanged.
  virtual void Log(int64_t time, int ms, const char* file, int line, const char* function,
                   int level, int code, const char* format, ...)
      __attribute__((format(printf, 9, 10)));
  // Short form: written when the level passes the object's log level.
  virtual void Trace(const char* file, int line, int level, const char* format, ...)
      __attribute__((format(printf, 5, 6)));
  // Writes one line "<time,file,line,level,function>code: message" to standard error.
  virtual void WriteLog(int64_t time, int ms, const char* file, int line, const char* function,
                        int level, int code, const char* format, va_list args)
      __attribute__((format(printf, 9, 0)));
  // Adapts the short form: a level of 0 or below becomes the code, the level -2 or 0.
  virtual void WriteTrace(const char* file, int line, int level, const char* format, va_list args)
      __attribute__((format(printf, 5, 0)));
  // Clears the run flag; the current pass finishes.
  virtual void Stop();

 protected:
  CFTLocked<int> m_run;

 private:
  void Body();

  CFTLocked<uint32_t> m_threadId;
  CFTLock m_logLock;
  CFTLocked<int> m_logLevel;
  std::thread m_thread;
};
