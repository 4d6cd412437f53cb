// The account dialogs opened directly, as the main window's funds menu and
// the log-in dialog open them, on a thread of their own, against the
// simulated exchange after a real log-in through the session; the test
// driver acts as the person at the screen.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SessionE2e.h"
#include "dui/DlgBase.h"
#include "dui/DuiDriver.h"

// A client with spot rights and three bank channels of the spot market:
// 'G' asks for the bank balance, 'Y' for an SMS code, 'A' for neither.
extern const char* const kAccountMarket;

inline constexpr const char* kFundPassword = "Fund#Pw7731";
inline constexpr const char* kLoginPassword = "secret";

class AccountE2e : public SessionE2e {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Simulator, client, log-in as "trader"; returns once the spot channels arrived.
  void LogInTrader(const std::string& marketText = kAccountMarket);
  // Runs the opener on a thread of its own (the main window's action
  // thread) and returns its dialog once it runs its modal loop and its set-up
  // is done: the loop starts before the handler's OnInit has run, so each
  // dialog names a control its set-up fills last.
  CDlgBase* Open(std::function<int()> opener, const std::string& layout, const std::string& filledLast);
  // Waits for the opener to return; false after the time-out.
  bool WaitClosed(int timeoutMs = 20000);
  bool IsOpen() const { return !openerDone; }
  // Answers the box, waiting until it is gone; its text into text.
  bool AnswerBox(std::string* text = nullptr);
  // The trade frames of one message id the simulator received, bodies only.
  std::vector<std::string> TradeBodies(int32_t msgId);
  // Those bodies once there are count of them (the dialog may close
  // before the frame reaches the simulator).
  std::vector<std::string> WaitForBodies(int32_t msgId, size_t count = 1);
  // The sizes of those frames, heads included.
  std::vector<size_t> TradeSizes(int32_t msgId);
  // Takes the link down as a loss would, and waits until the session knows.
  void DropTradeLink();
  // Renders the window to $KORVANE_ACCOUNT_PNG/<name>.png when that is set.
  void Render(CDlgBase* dlg, const std::string& name);
  std::string Traces();

  CDuiDriver driver{20000};
  std::string scratch;
  std::thread opener;
  std::atomic<bool> openerDone{true};
  std::atomic<int> openerResult{-1};

 private:
  std::mutex m_traceMutex;
  std::string m_traces;
};
