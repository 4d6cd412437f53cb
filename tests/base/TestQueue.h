// A CFTMsgQ whose passes a test drives by hand, recording what it is handed.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "link/FTMsgQ.h"

struct HandledMsg {
  int kind, id, value, a, b, c, d;
};

class TestQueue : public CFTMsgQ {
 public:
  // Sets the run flag as the thread's entry would.
  void Enter() { OnEnterThread(); }

  std::vector<HandledMsg> Handled() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_handled;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handled.clear();
  }
  int idlePasses = 0;

 protected:
  void OnMsg(stuQueueMsg* msg) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handled.push_back({msg->kind, msg->id, msg->value, msg->a, msg->b, msg->c, msg->d});
  }
  void OnQueueIdle() override { ++idlePasses; }

 private:
  std::mutex m_mutex;
  std::vector<HandledMsg> m_handled;
};
