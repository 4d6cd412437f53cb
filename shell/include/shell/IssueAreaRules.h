// The rules of the issue-market area's commands that need no window: button
// numbers, chart periods and the unlock check.
#pragma once

#include <string>

// The number after a control name's prefix ("SLGPBtn12" -> 12); -1 when the
// rest is not a plain decimal number.
int NameNumber(const std::string& name, const std::string& prefix);
// The K-line period of chart buttons 2..10 (1, 5, 10, 15, 30, 60, 100 day,
// 101 week, 102 month); 0 for any other button.
int SlChartButtonPeriod(int button);
// Whether the typed unlock password, trimmed of spaces, is the log-in
// password: its digest is compared in constant time with the one kept from
// the log-in. The typed text is wiped before this returns.
bool UnlockPasswordMatches(std::string typed, int encryptionMode, const std::string& account,
                           const std::string& loginDigest);
