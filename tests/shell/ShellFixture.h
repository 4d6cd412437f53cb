// The program's start-up run in-process against the simulated exchange on
// loopback, with a program folder of the test's own and the test driver
// acting as the person at the screen. Each test runs in a process of its own,
// so the session and hub singletons start fresh.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "dui/DlgBase.h"
#include "dui/DuiDriver.h"
#include "exchange_sim/ExchangeSim.h"
#include "exchange_sim/SimMarket.h"
#include "shell/KorvaneApp.h"

// A client with spot rights, a member, two goods and a fund.
extern const char* const kShellMarket;

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the simulator; the scenario text is added to the PKI's.
  void StartExchange(const std::string& scenarioExtra = "", const std::string& marketText = kShellMarket);
  // Writes config.ini: the TLS settings, the quote log-in, the simulator as
  // the one server (unless noServer) and the extra lines of section System.
  void WriteConfig(const std::string& systemLines = "", bool noServer = false);
  // Runs CKorvaneApp::InitInstance and ExitInstance on a thread of their own.
  void StartApp();
  // Waits for the application thread to end; false after the time-out.
  bool WaitForAppEnd(int timeoutMs = 30000);

  // The log-in dialog once its set-up is done (it is raised to the top last).
  CDlgBase* WaitForLoginReady(const std::string& layout = "dlg_login");
  // Types account, password and the check code shown, then clicks "登录".
  void TypeLogin(CDlgBase* login, const std::string& account, const std::string& password);
  std::string ShownCheckCode(CDlgBase* login);
  // A full log-in up to the window that follows the log-in dialog.
  CDlgBase* LogInTo(const std::string& next, const std::string& account = "trader",
                    const std::string& password = "secret");
  // A full log-in up to the main window, once its set-up has filled the
  // status clock (the window runs its loop before that); null if it never does.
  CDlgBase* LogInToMain(const std::string& account = "trader", const std::string& password = "secret");
  // The newest open window of that layout, held alive, or null.
  static std::shared_ptr<CDlgBase> Newest(const std::string& layout);
  // The newest window of that layout once it runs its modal loop, its set-up done.
  CDlgBase* WaitForWindow(const std::string& layout, int timeoutMs = 30000);
  bool WaitForWindowGone(const std::string& layout, int timeoutMs = 30000);
  // Answers the message box and waits until it is gone, so the window under
  // it takes input again.
  bool AnswerBox(int answer, std::string* text = nullptr, int timeoutMs = 30000);
  // Answers the box that waits and waits for that box to end; another box may
  // follow at once (the next confirmation, or the exchange's answer).
  bool AnswerThisBox(int answer, std::string* text = nullptr);
  // Closes the main window the normal way (btn.close, then yes).
  void CloseMain(CDlgBase* main);
  // Saves the window as a PNG; kept with KORVANE_KEEP_RENDERS for a person to look at.
  void Render(CDlgBase* dlg, const std::string& name);
  // A control's text colour as the skin writes it ("RRGGBB"), or "(missing)".
  std::string TextColor(CDlgBase* dlg, const std::string& control);
  // A control's place as its skin writes it, or "(missing)".
  std::string Pos(CDlgBase* dlg, const std::string& name);
  // True for a control that exists and is visible.
  bool Shown(CDlgBase* dlg, const std::string& name);

  std::string ReadConfig(const std::string& section, const std::string& key);
  // The trade frames of one message id the simulator received, bodies only.
  std::vector<std::string> TradeBodies(int32_t msgId);

  // A screen of this size from the log-in window on (0: the headless default,
  // 1920 x 1080), so that the main window opens on it.
  int screenWidth = 0, screenHeight = 0;

  std::string home;     // the program folder
  std::string scratch;  // runtime and state folders
  std::unique_ptr<exsim::ExchangeSim> sim;
  std::unique_ptr<exsim::SimMarket> market;
  CDuiDriver driver{30000};
  std::thread appThread;
  std::atomic<bool> appDone{false};
  std::atomic<int> appResult{-1};
};
