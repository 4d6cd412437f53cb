// A toolkit over the test skin in tests/dui/skin, released after each test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>
#include <string>

#include "dui/DuiDriver.h"
#include "dui/DuiKeys.h"
#include "dui/DuiSystem.h"

inline std::string TestSkinFolder() {
  const char* root = std::getenv("KORVANE_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/dui/skin";
}

class DuiFixture : public ::testing::Test {
 protected:
  void SetUp() override { new DuiSystem(nullptr, 0, TestSkinFolder(), 1115, 102, ""); }
  void TearDown() override { DuiSystem::Release(); }
  CDuiDriver driver{20000};
};

// A handler that records what reaches it and can run a reaction per message.
class RecordingHandler : public CDuiHandler {
 public:
  struct Msg {
    std::string name;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::function<LRESULT(const Msg&)> react;
  std::function<void()> onInit;

  void OnInit() override {
    initThread = std::this_thread::get_id();
    inits.fetch_add(1);
    if (onInit) onInit();
  }
  LRESULT OnDuiMessage(UINT, const std::string& name, UINT msg, WPARAM w, LPARAM l) override {
    Msg m{name, msg, w, l};
    {
      std::lock_guard lk(mutex);
      msgs.push_back(m);
      threads.push_back(std::this_thread::get_id());
    }
    return react ? react(m) : 0;
  }
  std::vector<Msg> Messages() {
    std::lock_guard lk(mutex);
    return msgs;
  }
  size_t Count(const std::string& name, UINT msg) {
    std::lock_guard lk(mutex);
    return size_t(std::count_if(msgs.begin(), msgs.end(), [&](const Msg& m) { return m.name == name && m.msg == msg; }));
  }
  std::mutex mutex;
  std::vector<Msg> msgs;
  std::vector<std::thread::id> threads;
  std::atomic<int> inits{0};
  std::thread::id initThread;
};

// Runs a window modally on its own thread for the length of a test.
struct ModalRun {
  ModalRun(CDlgBase* d, CDuiDriver& drv) : dlg(d) {
    result = std::async(std::launch::async, [this] { return dlg->DoModal(); });
    EXPECT_TRUE(drv.WaitForModal(dlg));
  }
  int End(int r = 1) {
    dlg->EndDialog(r);
    return result.get();
  }
  // A failed assertion must not leave the window's thread waiting forever.
  ~ModalRun() {
    if (result.valid()) End();
  }
  CDlgBase* dlg;
  std::future<int> result;
};
