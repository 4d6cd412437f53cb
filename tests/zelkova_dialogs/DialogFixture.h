// The formula library's dialogs as the program runs them: a UI thread that
// made the toolkit and runs the program's main dialog, registered as the
// parent; the test's own thread stands for the main window's action worker.
// The store is a scratch copy of the shipped one.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "dui/DuiDriver.h"
#include "zelkova/FormulaFace.h"

namespace zdlg {

class DialogFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The newest visible window of the library's layout, or null.
  CDlgBase* Wait(const std::string& layout) { return driver.WaitForDialog(layout); }
  // The editor opened from this thread, as the action worker opens it.
  CDlgBase* OpenEditor(const char* name);
  // Answers the visible message box and waits until it is gone.
  bool Answer(int answer, std::string* text = nullptr);
  // Saves the window under the build's render folder for a person to look at.
  void Render(CDlgBase* dlg, const std::string& file);
  // The GBK text of a UTF-8 literal, and back.
  static std::string Gbk(const std::string& utf8);
  static std::string Utf8(const std::string& gbk);
  // Fields of an indicator formula of the store, read under the library lock.
  static std::string ParamText(const char* name);
  static std::string Body(const char* name);

  // Generous: the chart thread of some tests keeps every core busy.
  CDuiDriver driver{60000};
  SDefineReturn ret{-1, -1};
  std::filesystem::path folder;

 private:
  std::thread m_ui;
  std::promise<CDlgBase*> m_main;
  CDlgBase* m_mainDlg = nullptr;
};

// Ends the library's modal windows a failed assertion left open, so that the
// thread running them finishes; declared after the future it guards.
struct LeftoverGuard {
  ~LeftoverGuard();
};

// Runs a call on a thread of its own, as the worker runs the modal dialogs.
template <class F>
auto Async(F&& f) {
  return std::async(std::launch::async, std::forward<F>(f));
}

}  // namespace zdlg
