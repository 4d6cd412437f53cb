// korvane-session-demo: logs in through the real session (hub, links,
// dispatcher) and prints the account, the goods and the live quotes as they
// arrive. The program folder (KORVANE_HOME) holds "client.pem" and
// "config.ini" (the session's settings and the TLS settings), as for the
// program itself. Passwords never come on the command line, where every
// user's process list shows them.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>

#include "ReadSecret.h"
#include "TradeMsgId.h"
#include "base/TickCount.h"
#include "base/Trace.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/LoginProgress.h"
#include "session/PriceFunctions.h"
#include "session/ProgramConfig.h"

namespace {

// Boxes and queued texts go to the terminal.
class ConsoleShell : public CSessionShell {
 public:
  void AddMessageBoxTask(unsigned int, int, int, int, const std::string&, const std::string&, CTaskReceiver*) override {}
  void AddHistoryTask(unsigned int, int, int, int, const std::string&, const std::string&, CTaskReceiver*) override {}
  std::string GetString(const std::string&) override { return std::string(); }
  std::string ExpandSkinText(const std::string& text) override { return text; }
  int MessageBox(const std::string& text, const std::string&, unsigned int, int, int) override {
    std::printf("[box] %s\n", text.c_str());
    std::fflush(stdout);
    return 1;
  }
};

// The main window's part of the quote stream: apply the real-time quotes and
// print the goods they changed.
class PrintingSink : public CPassingEventHandler {
 public:
  explicit PrintingSink(CDataProcess& session) : m_session(session) {}
  int PreQuoteEvent(const stuLinkEvent& ev) override {
    if (ev.kind != EReadMessage || ev.Type() != '2') return 0;
    m_session.ApplyRealQuote(ev.packet.data(), static_cast<int>(ev.packet.size()));
    for (const std::string& code : m_session.TakeQuotedGoods()) {
      std::lock_guard<base::CriticalSection> lock(m_session.m_csData);
      if (const stuCodeInfo* goods = m_session.FindCodeInfo(code))
        std::printf("quote %-8s last %s  high %s  low %s\n", code.c_str(),
                    FormatDecimal(false, goods->dbLast, goods->iMinDecimal).c_str(), goods->strHigh.c_str(),
                    goods->strLow.c_str());
    }
    std::fflush(stdout);
    return 0;
  }

 private:
  CDataProcess& m_session;
};

constexpr uint32_t kAnswersWaitMs = 60000;

int Usage() {
  std::fprintf(stderr,
               "usage: korvane-session-demo <management ip> <port> <account> <quote user> [<seconds>]\n"
               "  The passwords come from KORVANE_PASSWORD and KORVANE_QUOTE_PASSWORD, or else one a\n"
               "  line from standard input (the log-in password first).\n"
               "  KORVANE_HOME names the folder of client.pem and config.ini ([System], [Tls]).\n");
  return 2;
}

void PrintSession(CDataProcess& session) {
  std::lock_guard<base::CriticalSection> lock(session.m_csData);
  std::printf("account  %s (%s), user id %s, rights 0x%x\n", session.m_strAccount.c_str(),
              session.m_strUserName.c_str(), session.m_strUserId.c_str(), session.m_iMarketRight);
  std::printf("funds    balance %.2f\n", session.m_stUserFund.iBalance * 0.01);
  std::map<std::string, const stuCodeInfo*> goods;
  for (const auto& [code, info] : session.m_mapCodeInfo) goods[code] = info.get();
  for (const auto& [code, info] : goods)
    std::printf("goods    %-8s %s  decimals %d  last %s\n", code.c_str(), info->strName.c_str(), info->iMinDecimal,
                info->uLastRaw == 0 ? "-" : FormatDecimal(false, info->dbLast, info->iMinDecimal).c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) return Usage();
  std::string password, quotePassword;
  if (!ReadSecret("KORVANE_PASSWORD", "password", &password) ||
      !ReadSecret("KORVANE_QUOTE_PASSWORD", "quote password", &quotePassword))
    return Usage();
  // The session's traces are for a debugger; KORVANE_TRACE=1 shows them.
  const char* trace = std::getenv("KORVANE_TRACE");
  if (trace == nullptr || std::strcmp(trace, "1") != 0) base::SetTraceSink([](std::string_view) {});
  const int seconds = argc == 6 ? std::atoi(argv[5]) : 0;
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);

  ConsoleShell shell;
  CDataProcess& session = *CDataProcess::GetInstance();
  PrintingSink sink(session);
  session.m_pShell = &shell;
  LoadProgramConfig(session);
  session.m_eventHandler.Set(&sink);
  session.SetQuoteCredentials(argv[4], quotePassword);
  CClientComm* comm = CClientComm::GetInstance();
  // The links and the hand-off threads end before the sink and the shell go.
  auto stopSession = [&] {
    comm->Stop();
    session.m_eventHandler.Set(nullptr);
  };
  comm->m_vecServers.push_back({"demo", argv[1], std::atoi(argv[2]), 0, 0});
  session.SetLoginCredentials(argv[3], password, "", "");
  comm->ConnectServer("demo");

  const uint32_t start = base::GetTickCount();
  int shown = 10;
  for (;;) {
    const stuLoginProgress p = PollLoginProgress(session, shown, start, base::GetTickCount());
    if (p.iProgress >= 0 && p.iProgress != shown && !p.strText.empty()) std::printf("%3d%% %s\n", p.iProgress, p.strText.c_str());
    if (p.iProgress >= 0) shown = p.iProgress;
    for (const std::string& text : session.TakeMessages()) std::printf("[message] %s\n", text.c_str());
    if (p.iAction == LOGIN_ACTION_SUCCESS) break;
    if (p.iAction != LOGIN_ACTION_NONE && p.iAction != LOGIN_ACTION_RESET) {
      std::printf("log-in failed\n");
      stopSession();
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // On a busy link the goods and the funds come well after the log-in is
  // through; the account is printed once both answers are in.
  bool goods = false, funds = false;
  const uint32_t loggedIn = base::GetTickCount();
  while (!(goods && funds) && base::TickDiff(base::GetTickCount(), loggedIn) < kAnswersWaitMs) {
    for (const stuReply& reply : session.TakeReplies()) {
      goods = goods || reply.iMsgId == E_Msg_Goods_Res;
      funds = funds || reply.iMsgId == E_Msg_UserFund_Res || reply.iMsgId == E_Msg_MemberPosition_Res;
    }
    for (const std::string& text : session.TakeMessages()) std::printf("[message] %s\n", text.c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!goods || !funds) std::printf("(no %s answer yet)\n", !goods ? "goods" : "funds");
  PrintSession(session);

  // Live quotes print from the quote thread until the time is up or a signal.
  timespec wait{seconds, 0};
  if (seconds > 0) {
    sigtimedwait(&stop, nullptr, &wait);
  } else {
    int sig = 0;
    sigwait(&stop, &sig);
  }
  stopSession();
  std::printf("done\n");
  return 0;
}
