#include "LogInAsAPerson.h"

#include <cstdio>

#include "dui/DuiSystem.h"

CDlgBase* WaitForAnyWindow(const CDuiDriver& driver, std::initializer_list<const char*> names, int timeoutMs) {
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

namespace {

// Leaves the program the way a person would who gives up: boxes answered,
// the open window closed by its close button.
void GiveUp(const CDuiDriver& driver) {
  for (int i = 0; i < 10 && driver.AnswerMessageBox(IDOK, nullptr, 200); ++i) {
  }
  for (const char* name : {"dlg_login", "dlg_login_member", "dlg_riskprompt", "dlg_password"})
    if (CDlgBase* d = driver.FindDialog(name)) driver.Click(d, "button.close");
  for (const char* name : {"dlg_main", "dlg_main_member"})
    if (CDlgBase* d = driver.FindDialog(name)) CloseMainWindow(driver, d);
}

}  // namespace

void CloseMainWindow(const CDuiDriver& driver, CDlgBase* main) {
  // By name: a window created next may take the freed window's address.
  const std::string layout = main->GetLayoutName();
  driver.Click(main, "btn.close");
  driver.AnswerMessageBox(IDYES);
  driver.WaitFor([&] { return driver.FindDialog(layout) == nullptr; });
}

CDlgBase* LogInToMainWindow(const CDuiDriver& driver, const std::string& account, const std::string& password,
                            const std::function<void(CDlgBase*, const std::string&)>& shown) {
  CDlgBase* login = WaitForAnyWindow(driver, {"dlg_login", "dlg_login_member"}, 30000);
  if (login == nullptr) {
    std::fprintf(stderr, "no log-in window\n");
    GiveUp(driver);
    return nullptr;
  }
  // The dialog is raised to the top as the last step of its set-up.
  if (!driver.WaitFor([&] {
        auto keep = DuiSystem::LockDialog(login);
        return keep != nullptr && keep->IsTopMost();
      })) {
    std::string text;
    driver.AnswerMessageBox(IDOK, &text, 0);
    std::fprintf(stderr, "%s\n", text.empty() ? "the log-in window did not open" : text.c_str());
    GiveUp(driver);
    return nullptr;
  }
  driver.TypeText(login, "username", account);
  driver.TypeText(login, "pwd", password);
  std::string code;
  for (int i = 1; i <= 4; ++i) code += driver.GetControlTitle(login, "checkcode" + std::to_string(i));
  driver.TypeText(login, "checkcode", code);
  shown(login, "login");
  driver.Click(login, "button.login");
  const std::string loginLayout = login->GetLayoutName();
  if (!driver.WaitFor([&] { return driver.FindDialog(loginLayout) == nullptr; }, 30000)) {
    std::string text;
    if (driver.AnswerMessageBox(IDOK, &text, 0)) std::fprintf(stderr, "%s\n", text.c_str());
    std::fprintf(stderr, "the log-in did not complete\n");
    GiveUp(driver);
    return nullptr;
  }
  // The windows between the log-in and the main window are accepted as shown.
  for (;;) {
    CDlgBase* next = WaitForAnyWindow(driver, {"dlg_riskprompt", "dlg_password", "dlg_main", "dlg_main_member"}, 30000);
    if (next == nullptr) {
      GiveUp(driver);
      return nullptr;
    }
    const std::string layout = next->GetLayoutName();
    // The main window runs its loop before its set-up is done; the clock is set last.
    if (layout.rfind("dlg_main", 0) == 0) driver.WaitFor([&] { return !driver.GetControlTitle(next, "SysTm").empty(); });
    shown(next, layout);
    if (layout.rfind("dlg_main", 0) == 0) {
      // An unread notice is told in a box over the main window, which a
      // person reads and closes first.
      if (CDlgBase* notice = WaitForAnyWindow(driver, {"dlg_msgbox1"}, 5000)) {
        shown(notice, layout + "-notice");
        driver.AnswerMessageBox(IDOK);
        driver.WaitFor([&] { return driver.FindDialog("dlg_msgbox1") == nullptr; });
      }
      return next;
    }
    if (layout == "dlg_riskprompt") {
      driver.Click(next, "btnok");
    } else {
      std::fprintf(stderr, "the exchange asks for a new password; not changed here\n");
      GiveUp(driver);
      return nullptr;
    }
    // By name: a window created next may take the freed window's address.
    driver.WaitFor([&] { return driver.FindDialog(layout) == nullptr; });
  }
}
