// The listing dialogs run headless on the carried skin, over the program's
// own session and listing store logged in to the simulated exchange on
// loopback. A dialog runs its modal loop on a thread of the test, as it would
// on the main window's thread; the driver acts as the person at the screen.
// Each test runs in a process of its own, so the singletons start fresh.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dui/DlgBase.h"
#include "dui/DuiDriver.h"
#include "exchange_sim/ExchangeSim.h"
#include "exchange_sim/SimListingMarket.h"
#include "exchange_sim/SimMarket.h"
#include "session/ClientComm.h"
#include "session/StoreRouter.h"

class CLtDataStore;
class CDataProcess;

// The lister (user id 1201) with its goods, listings, counter-offers, one
// delivery it pays for and one address.
extern const char* const kDialogMarket;

class LtDialogTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Logs the lister in and waits until the listing lists are in the store.
  void LogInLister();
  // Runs an opener on a thread of its own and waits for its dialog to be set up.
  CDlgBase* Open(const std::string& layout, std::function<void()> opener);
  // Waits until the opener's thread has returned.
  bool WaitClosed(int timeoutMs = 20000);
  bool AnswerBox(int answer, std::string* text = nullptr);
  // The bodies of the trade frames of that id the exchange received.
  std::vector<std::string> Bodies(int32_t msgId);
  bool WaitForBodies(int32_t msgId, std::size_t count);
  // Every listing request id the exchange received, in order.
  std::vector<int32_t> ListingIds();
  // Renders the window to a PNG in the temporary folder (kept with KORVANE_KEEP_RENDERS).
  void Render(CDlgBase* dlg, const std::string& name);
  template <class M>
  M Parse(const std::string& body) {
    M m;
    EXPECT_TRUE(m.ParsePartialFromString(body));
    return m;
  }

  std::unique_ptr<exsim::ExchangeSim> sim;
  std::unique_ptr<exsim::SimMarket> market;
  std::unique_ptr<exsim::SimListingMarket> listing;
  CDataProcess* session = nullptr;
  CLtDataStore* store = nullptr;
  std::unique_ptr<CStoreRouter> router;
  std::unique_ptr<CClientComm> comm;
  CDuiDriver driver{20000};
  std::thread runner;
  std::atomic<bool> closed{true};
  std::string scratch;
};
