// A toolkit on the real display (an Xvfb server started by
// run-under-xvfb.sh): each test gets a fresh toolkit over the skin in
// tests/display/skin; the display backend and its platform thread live for
// the whole run (DisplayMain.cpp). Input comes from the X server (xdotool),
// as a person gives it, or is synthesized through the backend.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ControlTable.h"
#include "dui/DuiDriver.h"
#include "dui/DuiKeys.h"
#include "dui/DuiSystem.h"
#include "dui/SdlBackend.h"

std::string DisplaySkinFolder();
// Runs xdotool with the arguments; true when it succeeded.
bool Xdo(const std::string& args);
// What xdotool printed, or empty when it failed.
std::string XdoOutput(const std::string& args);
// The screen's pixels inside the rectangle, from the X server.
std::shared_ptr<gfx::Image> GrabScreen(const CRect& rc);
// Pixels of the screen rectangle that differ from the bitmap (RGB; both are opaque).
int CountDifferentPixels(const gfx::Image& screen, const gfx::Bitmap& expected);

// Records the messages that reach it.
class RecordingHandler : public CDuiHandler {
 public:
  struct Msg {
    std::string name;
    UINT msg;
    WPARAM wParam;
  };
  std::function<LRESULT(const Msg&)> react;
  LRESULT OnDuiMessage(UINT, const std::string& name, UINT msg, WPARAM w, LPARAM) override {
    Msg m{name, msg, w};
    {
      std::lock_guard lk(mutex);
      msgs.push_back(m);
    }
    return react ? react(m) : 0;
  }
  size_t Count(const std::string& name, UINT msg) {
    std::lock_guard lk(mutex);
    size_t n = 0;
    for (auto& m : msgs) n += m.name == name && m.msg == msg;
    return n;
  }
  bool Has(const std::string& name, UINT msg, WPARAM w) {
    std::lock_guard lk(mutex);
    for (auto& m : msgs)
      if (m.name == name && m.msg == msg && m.wParam == w) return true;
    return false;
  }

 private:
  std::mutex mutex;
  std::vector<Msg> msgs;
};

class DisplayTest : public ::testing::Test {
 public:
  // Clicks (or double-clicks) a point of the dialog's client area with the X pointer.
  bool ClickAt(CDlgBase* dlg, int x, int y, int button = 1, int repeat = 1);

 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the layout's dialog, runs it modally on a thread of its own and
  // waits until its window is painted on screen.
  CDlgBase* OpenModal(const std::string& layout, CDlgBase* parent = nullptr);
  int ResultOf(CDlgBase* dlg);
  bool ClickControl(CDlgBase* dlg, const std::string& name, int button = 1);
  // Waits until the backend has presented a frame after the current one.
  bool WaitForFrame();

  std::shared_ptr<CSdlBackend> backend;
  CDuiDriver driver{15000};
  std::vector<std::pair<CDlgBase*, std::future<int>>> runs;
};
