/*
 * Turns SIGTERM and SIGINT into a plain callback on a thread of its own. Both signals are blocked
 * first, so they stay pending instead of ending the process, and a signalfd then hands them to a
 * polling loop. An eventfd wakes that loop when the watch is destroyed. BlockStopSignals has to
 * run before other threads start, because a thread inherits the mask of its creator.
 */
#include "shell/StopSignals.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "base/Trace.h"

namespace {

sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

}  // namespace

void BlockStopSignals() {
  const sigset_t set = StopSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

CStopSignalWatch::CStopSignalWatch(std::function<void()> onStop) : m_onStop(std::move(onStop)) {
  const sigset_t set = StopSignals();
  m_signalFd = signalfd(-1, &set, SFD_CLOEXEC);
  m_wakeFd = eventfd(0, EFD_CLOEXEC);
  // With either descriptor missing no thread starts, and the destructor then only closes what was
  // opened.
  if (m_signalFd >= 0 && m_wakeFd >= 0) m_thread = std::thread([this] { Run(); });
}

CStopSignalWatch::~CStopSignalWatch() {
  if (m_thread.joinable()) {
    const uint64_t one = 1;
    // A write cut short by a signal is repeated; without the wake the join below would wait
    // forever.
    while (write(m_wakeFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
    m_thread.join();
  }
  if (m_signalFd >= 0) close(m_signalFd);
  if (m_wakeFd >= 0) close(m_wakeFd);
}

void CStopSignalWatch::Run() {
  for (;;) {
    pollfd fds[2] = {{m_signalFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // The wake is looked at before the signal, so a signal still pending at destruction no longer
    // calls m_onStop.
    if (fds[1].revents != 0) return;
    signalfd_siginfo info{};
    if (read(m_signalFd, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) continue;
    base::OutputDebugString("CKorvaneApp: signal " + std::to_string(info.ssi_signo) +
                            ", the program ends\r\n");
    m_onStop();
  }
}
