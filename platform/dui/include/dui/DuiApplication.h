// The program's entry into the toolkit. The calling thread (the process's
// main thread) becomes the platform thread; the program's start-up runs on a
// thread of its own and creates DuiSystem there, so that thread is the UI
// thread whose modal loops the program runs.
//
// The backend is chosen once: the real display when one is there, headless
// when KORVANE_HEADLESS=1 or no display is. Returns programMain's result
// after the platform thread has closed every native window.
#pragma once

#include <functional>

int DuiRunApplication(const std::function<int()>& programMain);

// True when DuiRunApplication chose (or would choose) the headless backend.
bool DuiIsHeadless();
