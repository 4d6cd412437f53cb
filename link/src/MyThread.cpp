/*
 * Runs one thread per object through a fixed cycle: Start, OnEnterThread, RunOnce while the run
 * flag is set, OnExitThread, Join. Derived classes override the steps and call the base versions,
 * which set and clear the flag. Log and Trace drop messages above the log level and format the
 * rest into single lines for standard error.
 */
#include "link/MyThread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <system_error>

#include "ThreadCountAdd.h"
#include "base/LogSink.h"
#include "link/StringUtil.h"
#include "link/TickTime.h"

namespace {

uint32_t CurrentThreadId() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

// The toolkit threads' log: the standard error stream, one write per line.
const base::LogSink& ThreadLog() {
  // Never deleted, so a thread still logging while the process exits finds it intact.
  static base::LogSink* sink = [] {
    auto* s = new base::LogSink();
    s->SetStdErr();
    return s;
  }();
  return *sink;
}

// Errors (levels below 0) pass every filter as -2.
int FilterLevel(int level) { return level > 0 ? level : (level < 0 ? -2 : 0); }

}  // namespace

// This is the creating thread's id; ThreadMain replaces it with the new thread's own.
CMyThread::CMyThread() : m_threadId(CurrentThreadId()) {}

CMyThread::~CMyThread() = default;

int CMyThread::Start(int stackSize) {
  (void)stackSize;
  // A thread that has finished but was not joined is still joinable, so a restart needs Join
  // first.
  if (m_thread.joinable()) return -1;
  // Counted before it exists: the new thread may start others and announce
  // itself before this one runs again, and must never be missing from the count.
  ThreadCountAdd(1);
  try {
    m_thread = std::thread(&CMyThread::Body, this);
  } catch (const std::system_error&) {
    ThreadCountAdd(-1);
    return -1;
  }
  return 0;
}

void CMyThread::Join() {
  // A thread cannot join itself. Called from its own thread this returns with the thread still
  // joinable and counted, so another thread must join it before the object is destroyed, or
  // std::thread terminates the process.
  if (!m_thread.joinable() || m_thread.get_id() == std::this_thread::get_id()) return;
  m_thread.join();
  ThreadCountAdd(-1);
}

void CMyThread::Body() { ThreadMain(); }

int CMyThread::ThreadMain() {
  m_threadId.Set(CurrentThreadId());
  // A failed entry skips OnExitThread, so an override that returns a negative value must clean up
  // after itself.
  if (OnEnterThread() < 0) {
    Trace(__FILE__, __LINE__, -1, "OnEnterThread[%s] return failed, will exit now.\n",
          Name.Get().c_str());
    return -1;
  }
  while (m_run.Get()) RunOnce();
  OnExitThread();
  return 0;
}

int CMyThread::OnEnterThread() {
  m_run.Set(1);
  return 0;
}

int CMyThread::RunOnce() { return 0; }

void CMyThread::OnExitThread() {
  m_run.Set(0);
  std::string name = Name.Get();
  if (!name.empty()) Trace(__FILE__, __LINE__, 11, "ThreadId[%s] will exit now.\n", name.c_str());
}

void CMyThread::Log(int64_t time, int ms, const char* file, int line, const char* function,
                    int level, int code, const char* format, ...) {
  if (FilterLevel(level) > LogLevel()) return;
  va_list args;
  va_start(args, format);
  WriteLog(time, ms, file, line, function, level, code, format, args);
  va_end(args);
}

void CMyThread::Trace(const char* file, int line, int level, const char* format, ...) {
  if (FilterLevel(level) > LogLevel()) return;
  va_list args;
  va_start(args, format);
  WriteTrace(file, line, level, format, args);
  va_end(args);
}

void CMyThread::WriteTrace(const char* file, int line, int level, const char* format,
                           va_list args) {
  // A positive level is printed as the level with code 0. An error keeps its number as the code:
  // Trace at -1 prints level -2 and code -1.
  if (level > 0)
    WriteLog(0, 0, file, line, "", level, 0, format, args);
  else
    WriteLog(0, 0, file, line, "", level < 0 ? -2 : 0, level, format, args);
}

void CMyThread::WriteLog(int64_t time, int ms, const char* file, int line, const char* function,
                         int level, int code, const char* format, va_list args) {
  {
    CFTAutoLock lock(&m_logLock);
    if (level > LogLevel()) return;
  }
  // Traces pass zeros here, which stand for the current time.
  if (time == 0 || ms == 0) GetTimeMs(&time, &ms);
  std::string name;
  SplitPath(file ? file : "", nullptr, &name);
  name = PadString(name, 12, 2, ' ');
  int year, month, day, hour, minute, second;
  SplitLocalTime(time, &year, &month, &day, &hour, &minute, &second, nullptr);
  std::string stamp = FormatString("%04d%02d%02d %02d%02d%02d.%03d", year, month, day, hour,
                                   minute, second, ms);
  std::string text = FormatString("<%s,%s,%d,%2d,%s>%d: ", stamp.c_str(), name.c_str(), line, level,
                                  function ? function : "", code);
  if (format) text += VFormatString(256, format, args);
  ThreadLog().Write(text);
}

// Only clears the flag: a RunOnce in progress finishes first, and the caller still has to Join.
void CMyThread::Stop() { m_run.Set(0); }
