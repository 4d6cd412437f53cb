#pragma once
// A socket interface for tests: frames with the 5-byte head, records every
// event it receives, and lets a test wait for them.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "link/FTBaseSockIf.h"

struct stuTestEvent {
  int kind;         // the engine message that carried it (SOCKMSG_...)
  std::string key;
  int reason = 0;
  int direction = 0;
  int sock = -1;
  std::string data;  // packet bytes
};

// Every interval short, so a link's whole life takes milliseconds.
stuSockTimes FastTimes();

class CTestSockIf : public CFTBaseSockIf {
 public:
  explicit CTestSockIf(const stuSockTimes& times = FastTimes(), int deliveryMode = 1, int heartbeatFlag = 0);
  // Ends the thread the way a link does: a quit message, then a join.
  ~CTestSockIf() override;
  void Shutdown();
  // Starts the thread and waits until it takes requests.
  bool Run();

  std::string Connect(int port, int delaySeconds = 0);
  int Send(const std::string& key, const std::string& bytes, int priority = 3);

  // Waits until pred holds over the events so far; false after ms.
  bool WaitFor(const std::function<bool(const std::vector<stuTestEvent>&)>& pred, int ms = 10000);
  bool WaitCount(int kind, const std::string& key, int n, int ms = 10000);
  int Count(int kind, const std::string& key);
  std::vector<stuTestEvent> Events();
  std::vector<std::string> Packets(const std::string& key);

  int VGetOnePkgLen(const char* data, int len, const stuLinkInfo* link) override;
  CFTByteBuf* MakeHeartbeat(const stuLinkInfo* link, PFN_ReleaseBuf* release) override;
  void OnLinkDown(const stuLinkInfo* link, int reason) override;
  void OnRecvPkg(const stuLinkInfo* link, CFTByteBuf* pkg, int* keep) override;
  void OnConnectFail(const stuLinkInfo* link) override;
  void OnConnected(const stuLinkInfo* link) override;
  void OnAccepted(const stuLinkInfo* link, const stuLinkInfo* listener) override;

 private:
  void Record(stuTestEvent ev);

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<stuTestEvent> m_events;
  bool m_bJoined = false;
};
