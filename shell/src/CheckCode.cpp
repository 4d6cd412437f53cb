/*
 * Makes a four-digit check code, spreads it over the controls checkcode1 to checkcode4 and
 * compares the typed text with it.
 */
#include "shell/CheckCode.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <random>

#include "base/Trim.h"
#include "dui/ControlBase.h"
#include "dui/DuiHandler.h"
#include "dui/DuiObject.h"

std::string MakeCheckCode() {
  static std::mutex mutex;
  static std::minstd_rand engine{std::random_device{}()};
  static const char kDigits[] = "1234567890";
  // Each draw advances the one static engine shared by all callers, so the four draws stay under
  // the lock.
  std::lock_guard<std::mutex> lock(mutex);
  std::string code;
  for (int i = 0; i < 4; ++i) code += kDigits[engine() % 10];
  return code;
}

void ShowCheckCode(const std::string& code, CDuiHandler* handler) {
  for (size_t i = 0; i < 4 && i < code.size(); ++i)
    if (auto* c = dynamic_cast<CControlBaseFont*>(handler->GetControl("checkcode" + std::to_string(i + 1))))
      c->SetTitle(code.substr(i, 1));
}

bool CheckCodeMatches(const std::string& entered, const std::string& expected) {
  auto norm = [](std::string s) {
    // Trimming and upper-casing both sides lets " 7301 " match "7301".
    s = std::string(base::Trim(s));
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
  };
  return norm(entered) == norm(expected);
}
