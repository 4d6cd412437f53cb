// korvane-headless <account> <png folder> [<seconds>]: runs the program
// headless, logs in through its log-in dialog as a person would (the test
// driver types the account, the password and the check code shown, and
// clicks "登录"), saves the log-in dialog and each window that follows as
// PNG pictures (the unread-notice box too, which it then closes), prints
// their paths, keeps the main window open for the seconds given (or until the
// program is stopped) and closes the program the normal way. The password
// comes from KORVANE_PASSWORD or standard input, never the command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "LogInAsAPerson.h"
#include "ReadSecret.h"
#include "base/Trace.h"
#include "dui/DlgBase.h"
#include "dui/DuiApplication.h"
#include "dui/DuiDriver.h"
#include "dui/DuiSystem.h"
#include "shell/KorvaneApp.h"
#include "shell/StopSignals.h"

namespace {

bool Save(const CDuiDriver& driver, CDlgBase* dlg, const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + name + ".png";
  if (dlg == nullptr || !driver.SaveWindowPng(dlg, path)) {
    std::fprintf(stderr, "korvane-headless: %s could not be saved\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  std::fflush(stdout);
  return true;
}

// With the issue-market right: the issue area with its quote list and the
// buy page holding a goods with its quote and maximum, saved beside the
// main window.
void SaveIssueArea(const CDuiDriver& driver, CDlgBase* main, const std::string& folder, const std::string& layout) {
  CControlBase* change = driver.FindControl(main, "Change_SL");
  if (change == nullptr || !change->GetVisible() || !driver.Click(main, "Change_SL")) return;
  driver.WaitFor([&] {
    CControlBase* area = driver.FindControl(main, "M_SL");
    return area != nullptr && area->GetVisible() && !driver.GetControlTitle(main, "SLFund_txt4").empty() &&
           !driver.GetControlTitle(main, "SLFund_txt8").empty();
  }, 15000);
  // The page's type-ahead follows typing in the window the person works in.
  driver.SetActiveWindow(main);
  driver.WaitFor([&] {
    driver.TypeText(main, "Jy_n1_d1_edt1", "TEA01");
    return !driver.GetControlTitle(main, "Jy_n1_d1_edt2").empty() && !driver.GetControlTitle(main, "Jy_n1_d1_edt4").empty();
  }, 10000);
  // The holdings' market value follows the positions the page asked for, when the account holds any.
  driver.WaitFor([&] {
    const std::string value = driver.GetControlTitle(main, "SLFund_txt10");
    return !value.empty() && value != "0" && value != "---";
  }, 5000);
  Save(driver, main, folder, layout + "-issue");
}

// With the listing-market right: the listing area with its funds and the
// market's listings, saved beside the main window.
void SaveListingArea(const CDuiDriver& driver, CDlgBase* main, const std::string& folder, const std::string& layout) {
  CControlBase* change = driver.FindControl(main, "Change_Gp");
  if (change == nullptr || !change->GetVisible() || !driver.Click(main, "Change_Gp")) return;
  driver.WaitFor([&] {
    CControlBase* area = driver.FindControl(main, "M_GP");
    const std::string funds = driver.GetControlTitle(main, "GP_Fund1_Date");
    return area != nullptr && area->GetVisible() && !funds.empty() && funds != "--";
  }, 15000);
  Save(driver, main, folder, layout + "-listing");
}

int Drive(const std::string& account, const std::string& password, const std::string& folder, int seconds) {
  const CDuiDriver driver(30000);
  CDlgBase* main = LogInToMainWindow(driver, account, password, [&](CDlgBase* dlg, const std::string& name) {
    Save(driver, dlg, folder, name);
  });
  if (main == nullptr) return 1;
  const std::string layout = main->GetLayoutName();
  SaveListingArea(driver, main, folder, layout);
  SaveIssueArea(driver, main, folder, layout);
  if (seconds > 0) driver.WaitFor([&] { return driver.FindDialog(layout) == nullptr; }, seconds * 1000);
  CloseMainWindow(driver, main);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  BlockStopSignals();
  std::string password;
  if ((argc != 3 && argc != 4) || !ReadSecret("KORVANE_PASSWORD", "password", &password)) {
    std::fprintf(stderr,
                 "usage: korvane-headless <account> <png folder> [<seconds>]\n"
                 "  The password comes from KORVANE_PASSWORD, or else a line of standard input.\n");
    return 2;
  }
  const int seconds = argc == 4 ? std::atoi(argv[3]) : 0;
  const char* trace = std::getenv("KORVANE_TRACE");
  if (trace == nullptr || std::strcmp(trace, "1") != 0) base::SetTraceSink([](std::string_view) {});
  setenv("KORVANE_HEADLESS", "1", 1);
  int driven = 1;
  const int result = DuiRunApplication([&] {
    std::thread person([&] { driven = Drive(argv[1], password, argv[2], seconds); });
    CKorvaneApp app;
    app.InitInstance();
    const int code = app.ExitInstance();
    person.join();
    return code;
  });
  return driven != 0 ? driven : result;
}
