// korvane-headless <account> <png folder> [<seconds>]: runs the program
// headless, logs in through its log-in dialog as a person would (the test
// driver types the account, the password and the check code shown, and
// clicks "登录"), saves the log-in dialog and each window that follows as
// PNG pictures, prints their paths, keeps the main window open for the
// seconds given (or until the program is stopped) and closes the program the
// normal way. The password comes from KORVANE_PASSWORD or standard input,
// never the command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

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

// The newest visible window among the names, or null.
CDlgBase* WaitForAny(const CDuiDriver& driver, std::initializer_list<const char*> names, int timeoutMs) {
  CDlgBase* found = nullptr;
  driver.WaitFor(
      [&] {
        // Held while looked at: a window may end on another thread meanwhile.
        for (const auto& d : DuiSystem::GetAllDialogs())
          for (const char* name : names)
            if (d->GetLayoutName() == name && d->IsWindowVisible() && d->IsInModalLoop()) {
              found = d.get();
              return true;
            }
        return false;
      },
      timeoutMs);
  return found;
}

// Leaves the program the way a person would who gives up: boxes answered,
// the open window closed by its close button.
void GiveUp(const CDuiDriver& driver) {
  for (int i = 0; i < 10 && driver.AnswerMessageBox(IDOK, nullptr, 200); ++i) {
  }
  for (const char* name : {"dlg_login", "dlg_login_member", "dlg_riskprompt", "dlg_password"})
    if (CDlgBase* d = driver.FindDialog(name)) driver.Click(d, "button.close");
  for (const char* name : {"dlg_main", "dlg_main_member"})
    if (CDlgBase* d = driver.FindDialog(name)) {
      driver.Click(d, "btn.close");
      driver.AnswerMessageBox(IDYES);
    }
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
  CDlgBase* login = WaitForAny(driver, {"dlg_login", "dlg_login_member"}, 30000);
  if (login == nullptr) {
    std::fprintf(stderr, "korvane-headless: no log-in window\n");
    GiveUp(driver);
    return 1;
  }
  // The dialog is raised to the top as the last step of its set-up.
  if (!driver.WaitFor([&] {
        auto keep = DuiSystem::LockDialog(login);
        return keep != nullptr && keep->IsTopMost();
      })) {
    std::string text;
    driver.AnswerMessageBox(IDOK, &text, 0);
    std::fprintf(stderr, "korvane-headless: %s\n", text.empty() ? "the log-in window did not open" : text.c_str());
    GiveUp(driver);
    return 1;
  }
  driver.TypeText(login, "username", account);
  driver.TypeText(login, "pwd", password);
  std::string code;
  for (int i = 1; i <= 4; ++i) code += driver.GetControlTitle(login, "checkcode" + std::to_string(i));
  driver.TypeText(login, "checkcode", code);
  Save(driver, login, folder, "login");
  driver.Click(login, "button.login");
  const std::string loginLayout = login->GetLayoutName();
  if (!driver.WaitFor([&] { return driver.FindDialog(loginLayout) == nullptr; }, 30000)) {
    std::string text;
    if (driver.AnswerMessageBox(IDOK, &text, 0)) std::fprintf(stderr, "korvane-headless: %s\n", text.c_str());
    std::fprintf(stderr, "korvane-headless: the log-in did not complete\n");
    GiveUp(driver);
    return 1;
  }
  // The windows between the log-in and the main window are accepted as shown.
  for (;;) {
    CDlgBase* next = WaitForAny(driver, {"dlg_riskprompt", "dlg_password", "dlg_main", "dlg_main_member"}, 30000);
    if (next == nullptr) {
      GiveUp(driver);
      return 1;
    }
    const std::string layout = next->GetLayoutName();
    // The main window runs its loop before its set-up is done; the clock is set last.
    if (layout.rfind("dlg_main", 0) == 0) driver.WaitFor([&] { return !driver.GetControlTitle(next, "SysTm").empty(); });
    Save(driver, next, folder, layout);
    if (layout == "dlg_riskprompt") {
      driver.Click(next, "btnok");
    } else if (layout == "dlg_password") {
      std::fprintf(stderr, "korvane-headless: the exchange asks for a new password; not changed here\n");
      GiveUp(driver);
      return 1;
    } else {
      SaveListingArea(driver, next, folder, layout);
      SaveIssueArea(driver, next, folder, layout);
      if (seconds > 0) driver.WaitFor([&] { return driver.FindDialog(layout) == nullptr; }, seconds * 1000);
      driver.Click(next, "btn.close");
      driver.AnswerMessageBox(IDYES);
      driver.WaitFor([&] { return driver.FindDialog(layout) == nullptr; });
      return 0;
    }
    // By name: a window created next may take the freed window's address.
    driver.WaitFor([&] { return driver.FindDialog(layout) == nullptr; });
  }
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
