// The four-digit check code of the log-in dialog.
#pragma once

#include <string>

class CDuiHandler;

// Four characters, each one of the digits 1 to 9 and 0. The generator is
// seeded once per process, so codes made in the same second still differ.
std::string MakeCheckCode();
// "checkcode1" .. "checkcode4" of the handler's dialog show the characters.
void ShowCheckCode(const std::string& code, CDuiHandler* handler);
// Surrounding blanks and letter case do not count.
bool CheckCodeMatches(const std::string& entered, const std::string& expected);
