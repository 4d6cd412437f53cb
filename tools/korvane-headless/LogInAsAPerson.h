// A person at the keyboard, played by the test driver: logs in through the
// log-in dialog (account, password and the check code shown, then "登录"),
// accepts the windows that follow (the unread-notice box over the main
// window too) and reaches the main window. Shared by the
// programs that run Korvane as a user would.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "dui/DlgBase.h"
#include "dui/DuiDriver.h"

// The newest visible window among the names that runs its loop, or null.
CDlgBase* WaitForAnyWindow(const CDuiDriver& driver, std::initializer_list<const char*> names, int timeoutMs);

// Logs in and returns the main window once its set-up is done; `shown` hears of
// the log-in dialog filled in ("login") and each window after it, by layout
// name, before it is answered. Null (with the program left as a person who
// gives up would leave it) when the log-in fails.
CDlgBase* LogInToMainWindow(const CDuiDriver& driver, const std::string& account, const std::string& password,
                            const std::function<void(CDlgBase*, const std::string&)>& shown);

// Closes the main window by its close button, confirms and waits until it is gone.
void CloseMainWindow(const CDuiDriver& driver, CDlgBase* main);
